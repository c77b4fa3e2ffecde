#pragma once

#include "platform/ui/RectTransform.h"

namespace Torvane::Utility {

// Edge setters of a rectangle; the other coordinate of the offset stays.
struct RectTransformExtensions {
    static void SetLeft(Platform::RectTransform& rect, float left);
    static void SetRight(Platform::RectTransform& rect, float right);
    static void SetTop(Platform::RectTransform& rect, float top);
    static void SetBottom(Platform::RectTransform& rect, float bottom);
    // Fills the parent: edges 0, anchors (0, 0) to (1, 1), pivot centred, scale 1, local z := zPos.
    static void Stretch(Platform::RectTransform& rect) { StretchWithZPos(rect, 0.0f); }
    static void StretchWithZPos(Platform::RectTransform& rect, float zPos);
};

} // namespace Torvane::Utility
