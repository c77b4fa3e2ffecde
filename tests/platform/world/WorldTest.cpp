/*
 * Checks camera mapping, colliders, sprites and particle bursts against numbers worked out by
 * hand. Tests that need scene objects own a HeadlessHarness and create them in its active scene.
 * Geometry and colour are read straight after the setters; only the burst test lets time pass,
 * through RunFor.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"
#include "platform/world/ParticleBurst.h"
#include "platform/world/SpriteRenderer.h"

#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

TEST(WorldTest, CameraMapsWorldAndScreenBothWays) {
    HeadlessHarness harness;
    GameObject& o = harness.ActiveScene().CreateObject("camera");
    o.GetTransform().SetPosition({2, 1, -10});
    Camera2D& camera = o.AddComponent<Camera2D>();
    camera.SetOrthographicSize(4);
    EXPECT_EQ(Camera2D::Main(), &camera);
    struct Case {
        Vector2 world, screen;
    };
    // 800 pixels high for 8 units: 100 pixels a unit, the camera's position at the centre.
    for (const Case c : {Case{{2, 1}, {300, 400}}, Case{{3, 3}, {400, 200}}, Case{{-1, -3}, {0, 800}}}) {
        // For world (3, 3), one unit right and two up from the camera gives 300 + 100 and 400 -
        // 200, as screen y grows downwards.
        const Vector2 s = camera.WorldToScreenPoint(c.world, 600, 800);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        const Vector2 w = camera.ScreenToWorldPoint(c.screen, 600, 800);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
    }
    // With its one camera disabled the scene has no main camera, so callers of Main must expect
    // null.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera2D::Main(), nullptr);
}

TEST(WorldTest, CollidersFollowTheirTransforms) {
    HeadlessHarness harness;
    GameObject& parent = harness.ActiveScene().CreateObject("board");
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = harness.ActiveScene().CreateObject("square", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    BoxCollider2D& box = child.AddComponent<BoxCollider2D>();
    // The parent's scale doubles position, size and offset: the box is centred at (2, 0.5) and
    // covers x 1 to 3 and y 0 to 1.
    box.SetSize({1, 0.5f});
    box.SetOffset({0, 0.25f});
    EXPECT_TRUE(box.ContainsWorldPoint({2, 0.1f}));
    EXPECT_TRUE(box.ContainsWorldPoint({2.9f, 0.9f}));
    EXPECT_FALSE(box.ContainsWorldPoint({2, -0.1f}));
    // The turn is about the child's position (2, 0) and moves the box's centre to (1.5, 0), so it
    // now covers x 1 to 2 and y -1 to 1.
    child.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter: the offset now points left, the box is tall.
    EXPECT_TRUE(box.ContainsWorldPoint({1.5f, 0.9f}));
    EXPECT_FALSE(box.ContainsWorldPoint({2.9f, 0.1f}));
}

TEST(WorldTest, SpriteSizeAndAlphaParameter) {
    // The last argument is pixels per unit: 200 by 100 pixels become 2 by 1 units, with bounds
    // centred on the origin.
    const Sprite s = Sprite::FromTexture(Texture::Solid(200, 100, 0xFFFFFFFF), 100);
    EXPECT_EQ(s.SizeInUnits(), (Vector2{2, 1}));
    EXPECT_EQ(s.LocalBounds(), (Rect{-1, -0.5f, 2, 1}));
    EXPECT_TRUE(Sprite::FromTexture(nullptr).IsEmpty());
    HeadlessHarness harness;
    auto& renderer = harness.ActiveScene().CreateObject("piece").AddComponent<SpriteRenderer>();
    renderer.SetColor({1, 1, 1, 0.8f});
    // Multiplies the colour's own alpha: 0.8 * 0.75 = 0.6.
    renderer.SetAlphaParameter(0.75f);
    EXPECT_FLOAT_EQ(renderer.DrawColor().a, 0.6f);
}

TEST(WorldTest, BurstPlaysAtAPointAndEndsAfterItsLifetime) {
    HeadlessHarness harness;
    ParticleBurst& burst = harness.ActiveScene().CreateObject("vfx").AddComponent<ParticleBurst>();
    burst.SetCount(8);
    burst.SetLifetime(0.5f);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play({1, 2, 0});
    EXPECT_TRUE(burst.IsPlaying());
    // Asserted, because the next line indexes the first particle.
    ASSERT_EQ(burst.Particles().size(), 8u);
    EXPECT_EQ(burst.Particles()[0].position, (Vector2{1, 2}));
    harness.RunFor(0.25);
    EXPECT_TRUE(burst.IsPlaying());
    EXPECT_NE(burst.Particles()[0].position, (Vector2{1, 2}));
    // 0.25 + 0.3 = 0.55 seconds, past the lifetime of 0.5.
    harness.RunFor(0.3);
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    burst.Stop();
    EXPECT_TRUE(burst.IsPlaying()) << "particles in flight finish";
    burst.Clear();
    EXPECT_FALSE(burst.IsPlaying());
}

} // namespace
} // namespace Torvane::Platform
