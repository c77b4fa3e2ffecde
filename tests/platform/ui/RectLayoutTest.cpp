/*
 * Checks the arithmetic that places UI rectangles: anchors and pivots within a parent, single edge
 * offsets, the canvas scale for a window size, and the anchors for a safe area. The functions work
 * on plain values and need no scene, so inputs and expected numbers stand side by side. y points
 * upwards, so an anchor with y = 1 lies on the parent's top edge.
 */
#include "platform/ui/RectLayout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(RectLayoutTest, AnchorsPivotsAndStretchPlaceTheRect) {
    const Rect parent{-500, -1000, 1000, 2000};
    struct Case {
        const char* name;
        RectLayoutSpec spec;
        Vector2 pivotPosition;
        Rect localRect;
    };
    // A spec lists lower anchor, upper anchor, pivot, position and size, and the size is added to
    // the span between the anchors. With margins, 1000 by 2000 less 40 and 80 leaves 960 by 1920.
    // In the top-left case the anchor point (-500, 1000) plus (20, -30) gives the pivot (-480,
    // 970), and localRect is measured from that pivot.
    const Case cases[] = {
        {"centred",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         {0, 0},
         {-100, -50, 200, 100}},
        {"top-left corner, pivot top-left",
         {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}},
         {-480, 970},
         {0, -100, 200, 100}},
        {"bottom-right, pivot bottom-right",
         {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50}},
         {500, -1000},
         {-50, 0, 50, 50}},
        {"stretch with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}},
         {0, 0},
         {-480, -960, 960, 1920}},
        {"stretch across the top band",
         {{0, 0.9f}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}},
         {0, 1000},
         {-500, -200, 1000, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RectPlacement p = PlaceRect(parent, c.spec);
        ExpectNear(p.pivotPosition, c.pivotPosition);
        ExpectNear(p.localRect.Min(), c.localRect.Min());
        ExpectNear(p.localRect.Size(), c.localRect.Size());
    }
}

TEST(RectLayoutTest, EdgeSettersMoveOneEdgeOnly) {
    // The pivot is off centre on purpose: moving one edge changes both size and position by shares
    // that depend on the pivot, and a pivot of 0.5 would hide swapped shares.
    RectLayoutSpec s{{0, 0}, {1, 1}, {0.3f, 0.7f}, {5, 5}, {-10, -20}};
    const Vector2 maxBefore = OffsetMax(s);
    SetOffsetMin(s, {12, OffsetMin(s).y});
    EXPECT_NEAR(OffsetMin(s).x, 12, 1e-4f);
    ExpectNear(OffsetMax(s), maxBefore);
    const Vector2 minBefore = OffsetMin(s);
    SetOffsetMax(s, {OffsetMax(s).x, -7});
    EXPECT_NEAR(OffsetMax(s).y, -7, 1e-4f);
    ExpectNear(OffsetMin(s), minBefore);
    // Stretch must also reset the pivot: the old one would lie at (90, 420) in a 300 by 600
    // parent, not at (150, 300).
    Stretch(s);
    const RectPlacement p = PlaceRect({0, 0, 300, 600}, s);
    ExpectNear(p.pivotPosition, {150, 300});
    ExpectNear(p.localRect.Size(), {300, 600});
}

TEST(RectLayoutTest, DesignResolutionScalesToTheWindow) {
    const Vector2 design{1242, 2688};
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    // A match of 1 follows the height and 0 the width, so 1080 by 2400 gives 0.893 or 0.870. At
    // 0.5 the result is the geometric mean of both ratios, here about 0.971. A window without
    // width gives 0 even when only the height counts.
    const Case cases[] = {
        {1242, 2688, 1.0f, 1.0f},
        {621, 1344, 1.0f, 0.5f},
        {1080, 2400, 1.0f, 2400.0f / 2688.0f},
        {1080, 2400, 0.0f, 1080.0f / 1242.0f},
        {1536, 2048, 0.5f, std::sqrt((1536.0f / 1242.0f) * (2048.0f / 2688.0f))},
        {0, 800, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        EXPECT_NEAR(CanvasScaleFactor(c.width, c.height, design, c.match), c.scale, 1e-4f);
    }
}

TEST(RectLayoutTest, SafeAreaGivesAnchorsOrNothing) {
    const auto full = SafeAreaAnchors({0, 0, 1080, 2400}, 1080, 2400, true, true);
    ASSERT_TRUE(full);
    ExpectNear(full->min, {0, 0});
    ExpectNear(full->max, {1, 1});
    // The area starts at 100 and is 2200 high, so its upper edge is at 2300 and the anchors are
    // 100 / 2400 and 2300 / 2400.
    const auto notch = SafeAreaAnchors({0, 100, 1080, 2200}, 1080, 2400, true, true);
    ASSERT_TRUE(notch);
    EXPECT_NEAR(notch->min.y, 100.0f / 2400.0f, 1e-5f);
    EXPECT_NEAR(notch->max.y, 2300.0f / 2400.0f, 1e-5f);
    // An axis that is switched off keeps the full range from 0 to 1, whatever the area says.
    const auto ignoreY = SafeAreaAnchors({0, 100, 1080, 2200}, 1080, 2400, true, false);
    ASSERT_TRUE(ignoreY);
    ExpectNear(ignoreY->max, {1, 1});
    // A screen without size, an area that starts outside the screen and a NaN give no anchors at
    // all, so neither a division by zero nor a NaN reaches the layout.
    EXPECT_FALSE(SafeAreaAnchors({0, 0, 10, 10}, 0, 0, true, true));
    EXPECT_FALSE(SafeAreaAnchors({-5, 0, 10, 10}, 100, 100, true, true));
    EXPECT_FALSE(SafeAreaAnchors({std::nanf(""), 0, 10, 10}, 100, 100, true, true));
}

} // namespace
} // namespace Torvane::Platform
