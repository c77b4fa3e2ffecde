#pragma once

#include "platform/core/Vector.h"
#include "platform/render/Geometry.h"

#include <optional>

namespace Torvane::Platform {

// How a rectangle sits in its parent's rectangle. Anchors are fractions of the parent; the anchored position
// is the pivot's offset from the anchors' reference point; the size delta is what the rectangle adds to the
// distance between its anchors. All in canvas units, y up.
struct RectLayoutSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
};

struct RectPlacement {
    // Where the pivot lands in the parent's own space.
    Vector2 pivotPosition;
    // The rectangle in its own space, the pivot at the origin.
    Rect localRect;
};

RectPlacement PlaceRect(const Rect& parentRect, const RectLayoutSpec& spec);

// Edge offsets from the anchors (lower-left and upper-right corners).
Vector2 OffsetMin(const RectLayoutSpec& spec);
Vector2 OffsetMax(const RectLayoutSpec& spec);
void SetOffsetMin(RectLayoutSpec& spec, Vector2 offsetMin);
void SetOffsetMax(RectLayoutSpec& spec, Vector2 offsetMax);
// Fill the parent: anchors 0..1, all edges 0, pivot in the middle.
void Stretch(RectLayoutSpec& spec);

// Scale from design units to pixels: a blend, in log space, of width and height ratios; 0 follows the width,
// 1 the height. A zero-size screen gives 0.
float CanvasScaleFactor(int screenWidth, int screenHeight, Vector2 designSize, float matchWidthOrHeight);

struct AnchorPair {
    Vector2 min;
    Vector2 max;
};
// Anchors that fit a panel to a safe area given in pixels with the origin at the bottom left. An axis that
// does not conform takes the full screen. Nothing when the screen has no size or a value is negative or NaN.
std::optional<AnchorPair> SafeAreaAnchors(const Rect& safeArea, int screenWidth, int screenHeight,
                                          bool conformX, bool conformY);

} // namespace Torvane::Platform
