/*
 * Builds small scenes in a headless runtime, draws them through the scene drawer and checks the
 * resulting pixels and draw counts. World sprites are placed by the camera, while canvas elements
 * are placed by anchors in design units, so the tests convert both to pixels before sampling. Flat
 * areas are compared exactly; text and particles are counted by colour range. The fixture supplies
 * the runtime, renderer and drawer, and a test must have its objects in place before it calls
 * DrawFrame.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/world/Camera2D.h"
#include "platform/world/ParticleBurst.h"
#include "platform/world/SpriteRenderer.h"

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

// A third of 1242x2688 on both sides, so three design units make one pixel.
constexpr int WIDTH = 414;
constexpr int HEIGHT = 896;

// Pixels are 0xRRGGBBAA; the shift drops the lower channels, and the mask in the other two helpers
// removes the higher ones.
int Red(std::uint32_t p) {
    return static_cast<int>(p >> 24);
}
int Green(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int Blue(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}

class SceneScreenshotTest : public ::testing::Test {
protected:
    // Drawing sets the static Screen size, which would otherwise carry over into the next test.
    ~SceneScreenshotTest() override { Screen::Reset(); }

    // Both anchors are the same point, so the size delta is the element's full size and the
    // position is an offset from that point. With separated anchors, the delta would be added to
    // the distance between them.
    GameObject& Node(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
        GameObject& o = harness.ActiveScene().CreateObject(name, &parent);
        RectTransform& rt = EnsureRectTransform(o);
        rt.SetAnchors(anchor, anchor);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o;
    }

    // Counts pixels of a screen rectangle that satisfy a test.
    template <class F>
    int CountPixels(int x0, int y0, int x1, int y1, F&& test) const {
        // The upper bounds are exclusive, and the caller must keep the rectangle inside the image.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(renderer->PixelAt(x, y)) ? 1 : 0;
        return n;
    }

    HeadlessHarness harness;
    // Null if creation fails, so each test asserts it before drawing; a test may also replace it
    // with another size.
    std::unique_ptr<HeadlessRenderer> renderer = HeadlessRenderer::Create(WIDTH, HEIGHT).ValueOr(nullptr);
    SceneDrawer drawer;
};

TEST_F(SceneScreenshotTest, SmallSceneIsDrawnWhereItBelongsAndSavedAsPng) {
    ASSERT_TRUE(renderer);
    Scene& scene = harness.ActiveScene();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    Camera2D& camera = cameraObject.AddComponent<Camera2D>();
    // This is half the view height: 5 shows 10 world units from top to bottom.
    camera.SetOrthographicSize(5.0f);
    camera.SetBackgroundColor({0.1f, 0.1f, 0.3f, 1.0f});

    // A red one-unit sprite at the world origin and a nearer, half-transparent blue one over its right half.
    GameObject& red = scene.CreateObject("red");
    red.AddComponent<SpriteRenderer>().SetSprite(Sprite::FromTexture(Texture::Solid(100, 100, 0xFF0000FF)));
    GameObject& blue = scene.CreateObject("blue");
    blue.GetTransform().SetPosition({0.5f, 0.0f, -1.0f});
    auto& blueRenderer = blue.AddComponent<SpriteRenderer>();
    blueRenderer.SetSprite(Sprite::FromTexture(Texture::Solid(50, 100, 0x0000FFFF)));
    blueRenderer.SetAlphaParameter(1.0f);

    GameObject& canvasObject = scene.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    Image& header = Node("header", canvasObject, {0, 1}, {0, 0}, {0, 0}).AddComponent<Image>();
    RectTransform& headerRect = *header.GetGameObject().GetComponent<RectTransform>();
    // Anchors at x 0 and 1 stretch the header across the canvas, so a width delta of 0 means full
    // width. The pivot on the top edge makes its 300 units extend downwards.
    headerRect.SetAnchors({0, 1}, {1, 1});
    headerRect.SetPivot({0.5f, 1});
    headerRect.SetSizeDelta({0, 300});
    header.SetColor({0, 0.8f, 0, 1});
    Label& title =
        Node("title", header.GetGameObject(), {0.5f, 0.5f}, {0, 0}, {1200, 200}).AddComponent<Label>();
    title.SetFontSize(110);
    title.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    title.SetText("Win <style=\"gold_text\">3 hints</style>");
    // A mirrored footer image: the white half of its texture must show on the right.
    auto halves = Texture::Solid(2, 1, 0xFFFFFFFF);
    // Byte 4 is the red channel of the second texel, which turns from white to cyan. Unmirrored,
    // the white texel would be on the left.
    static_cast<std::uint8_t*>(halves->Surface()->pixels)[4] = 0;
    Image& footer = Node("footer", canvasObject, {0.5f, 0}, {0, 200}, {800, 200}).AddComponent<Image>();
    Sprite halvesSprite = Sprite::FromTexture(halves);
    halvesSprite.region = {0, 0, 2, 1};
    footer.SetSprite(halvesSprite);
    footer.GetTransform().SetLocalEulerAngles({0, 180, 0});

    GameObject& burstObject = scene.CreateObject("burst");
    ParticleBurst& burst = burstObject.AddComponent<ParticleBurst>();
    burst.SetColor({1, 1, 0, 1});
    burst.Play({-1.5f, -3.0f, 0.0f});
    harness.Step();
    // Stops here if the burst ended within one step, as there would be no yellow pixels to count
    // below.
    ASSERT_TRUE(burst.IsPlaying());

    const DrawStats stats = drawer.DrawFrame(*renderer, harness.GetRuntime());
    // Red, blue and the burst make three sprites; header, title and footer make three graphics.
    EXPECT_EQ(stats.sprites, 3);
    EXPECT_EQ(stats.graphics, 3);
    EXPECT_EQ(Screen::Width(), WIDTH);

    // One world unit is 896 / 10 pixels; the red sprite spans x 162..252, y 403..493.
    const int unit = HEIGHT / 10;
    EXPECT_EQ(renderer->PixelAt(WIDTH / 2 - unit / 4, HEIGHT / 2), 0xFF0000FFu);
    EXPECT_EQ(renderer->PixelAt(WIDTH / 2 + unit / 4, HEIGHT / 2), 0x0000FFFFu) << "nearer sprite on top";
    // 0.3 * 255 = 76.5, which rounds to 77; likewise the header's green 0.8 * 255 = 204 is 0xCC.
    EXPECT_EQ(Blue(renderer->PixelAt(5, HEIGHT / 2)), 77) << "camera background";
    // The header fills the top 300 design units (100 pixels) in green, the label's white and gold inside.
    EXPECT_EQ(renderer->PixelAt(3, 3), 0x00CC00FFu);
    EXPECT_EQ(renderer->PixelAt(3, 105), renderer->PixelAt(5, HEIGHT / 2));
    // Glyph edges blend with the green behind them, so near-white and near-gold pixels are counted
    // by range instead of matched exactly.
    const int white = CountPixels(0, 0, WIDTH / 2, 100, [](auto p) { return Red(p) > 230 && Blue(p) > 230; });
    const int gold = CountPixels(WIDTH / 2, 0, WIDTH, 100, [](auto p) {
        return Red(p) > 230 && Green(p) > 170 && Green(p) < 215 && Blue(p) < 90;
    });
    EXPECT_GT(white, 50);
    EXPECT_GT(gold, 50);
    // The footer spans x 84..330 and y 766..827; mirrored, its white half is on the right.
    const std::uint32_t left = renderer->PixelAt(120, 796);
    const std::uint32_t right = renderer->PixelAt(290, 796);
    EXPECT_EQ(right, 0xFFFFFFFFu);
    EXPECT_EQ(Red(left), 0);
    // The burst around world (-1.5, -3) is yellow.
    const Vector2 burstPixel = camera.WorldToScreenPoint({-1.5f, -3}, WIDTH, HEIGHT);
    // The centre comes to about (72, 716), so the 120-pixel box stays inside the image.
    const int bx = static_cast<int>(burstPixel.x);
    const int by = static_cast<int>(burstPixel.y);
    EXPECT_GT(CountPixels(bx - 60, by - 60, bx + 60, by + 60,
                          [](auto p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) < 50; }),
              0);

    const auto path = std::filesystem::current_path() / "scene_screenshot.png";
    ASSERT_TRUE(renderer->SavePng(path.string()));
    const auto loaded = Texture::LoadPng(path.string()).ValueOr(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->PixelAt(3, 3), 0x00CC00FFu);
}

TEST_F(SceneScreenshotTest, LabelDrawsAtTheDesignResolutionAfterBeingMeasured) {
    // At this size one design unit is one pixel.
    renderer = HeadlessRenderer::Create(1242, 2688).ValueOr(nullptr);
    ASSERT_TRUE(renderer);
    GameObject& canvasObject = harness.ActiveScene().CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    Label& label = Node("label", canvasObject, {0.5f, 0.5f}, {}, {1000, 200}).AddComponent<Label>();
    label.SetFontSize(100);
    label.SetText("Checkmate");
    // Lays the text out before any frame is drawn, so DrawFrame meets a label that has already
    // been measured.
    label.ForceLayout();
    const DrawStats stats = drawer.DrawFrame(*renderer, harness.GetRuntime());
    // The whole word is drawn as one quad, not one for each letter.
    EXPECT_EQ(stats.quads, 1);
    // The label's box is centred: (1242 - 1000) / 2 = 121 and (2688 - 200) / 2 = 1244.
    EXPECT_GT(CountPixels(121, 1244, 1121, 1444, [](auto p) { return Red(p) > 200; }), 500);
}

TEST_F(SceneScreenshotTest, ZeroSizeOutputAndMissingCameraDrawSafely) {
    ASSERT_TRUE(renderer);
    GameObject& canvasObject = harness.ActiveScene().CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    // Larger than the canvas in both directions, so even the corner pixel is covered.
    Image& full = Node("full", canvasObject, {0.5f, 0.5f}, {}, {5000, 5000}).AddComponent<Image>();
    full.SetColor({1, 0, 0, 1});
    const DrawStats stats = drawer.DrawFrame(*renderer, harness.GetRuntime());
    EXPECT_EQ(stats.sprites, 0);
    EXPECT_EQ(renderer->PixelAt(10, 10), 0xFF0000FFu);
    full.SetAlpha(0.0f);
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    // With no camera the background is opaque black, and the red of the previous frame must be
    // gone.
    EXPECT_EQ(renderer->PixelAt(10, 10), 0x000000FFu);
}

} // namespace
} // namespace Torvane::Platform
