/*
 * Checks the 2D geometry helpers with points worked out by hand: building a map from position,
 * Euler angles and scale, inverting it, and carrying a rectangle through it. Float results pass
 * through a shared helper with a 1e-4 tolerance, because rotations by sine and cosine rarely land
 * on exact values.
 */
#include "platform/render/Geometry.h"

#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Affine2DTest, TransformsMapPointsAsTheHierarchyExpects) {
    struct Case {
        const char* name;
        Vector3 position, euler, scale;
        Vector2 in, out;
    };
    const Case cases[] = {
        {"identity", {}, {}, {1, 1, 1}, {3, 4}, {3, 4}},
        {"translate then scale", {10, 20, 0}, {}, {2, 3, 1}, {1, 1}, {12, 23}},
        {"quarter turn is counter-clockwise", {}, {0, 0, 90}, {1, 1, 1}, {1, 0}, {0, 1}},
        {"half turn about the vertical axis mirrors x", {5, 0, 0}, {0, -180, 0}, {1, 1, 1}, {2, 7}, {3, 7}},
        {"half turn about the horizontal axis mirrors y", {}, {180, 0, 0}, {1, 1, 1}, {2, 7}, {2, -7}},
        {"mirror after spin", {}, {0, 180, 90}, {1, 1, 1}, {1, 0}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Affine2D::FromTransform(c.position, c.euler, c.scale).Apply(c.in), c.out);
    }
}

TEST(Affine2DTest, InverseUndoesAndDegenerateMapHitsNothing) {
    const Affine2D m = Affine2D::FromTransform({7, -3, 0}, {0, 180, 30}, {2, 0.5f, 1});
    ExpectNear(m.Inverse().Apply(m.Apply({4, 9})), {4, 9});
    ExpectNear((m * m.Inverse()).Apply({-2, 5}), {-2, 5});
    // A zero x scale gives determinant 0 * 1 = 0, so no true inverse exists and the result must
    // itself be collapsed.
    const Affine2D flat = Affine2D::Scaling({0, 1});
    EXPECT_EQ(flat.Inverse().Determinant(), 0.0f);
}

TEST(RectTest, CornersAndBoundsFollowTheMap) {
    const Rect r{0, 0, 2, 1};
    const auto corners = TransformedCorners(Affine2D::Rotation(90), r);
    // A quarter turn sends (x, y) to (-y, x), so (2, 1) lands on (-1, 2).
    ExpectNear(corners[0], {0, 0});
    ExpectNear(corners[1], {0, 2});
    ExpectNear(corners[2], {-1, 2});
    const Rect b = BoundsOf(corners);
    EXPECT_NEAR(b.x, -1, 1e-4f);
    EXPECT_NEAR(b.width, 1, 1e-4f);
    EXPECT_NEAR(b.height, 2, 1e-4f);
    EXPECT_TRUE(r.Contains({1.5f, 0.5f}));
    // The right edge x = 0 + 2 is outside.
    EXPECT_FALSE(r.Contains({2.0f, 0.5f}));
}

} // namespace
} // namespace Torvane::Platform
