/*
 * Positions a rectangle by distances from its parent's edges, writing them into the min offset
 * (left, bottom) and max offset (right, top).
 */
#include "game/ui/layout/RectTransformExtensions.h"

#include "platform/core/GameObject.h"

namespace Torvane::Utility {

void RectTransformExtensions::SetLeft(Platform::RectTransform& rect, float left) {
    auto offset = rect.OffsetMin();
    offset.x = left;
    rect.SetOffsetMin(offset);
}

void RectTransformExtensions::SetRight(Platform::RectTransform& rect, float right) {
    auto offset = rect.OffsetMax();
    // The max offset points outward, so an inset is stored negated: right = 20 gives x = -20, and
    // SetTop does the same for y.
    offset.x = -right;
    rect.SetOffsetMax(offset);
}

void RectTransformExtensions::SetTop(Platform::RectTransform& rect, float top) {
    auto offset = rect.OffsetMax();
    offset.y = -top;
    rect.SetOffsetMax(offset);
}

void RectTransformExtensions::SetBottom(Platform::RectTransform& rect, float bottom) {
    auto offset = rect.OffsetMin();
    offset.y = bottom;
    rect.SetOffsetMin(offset);
}

void RectTransformExtensions::StretchWithZPos(Platform::RectTransform& rect, float zPos) {
    auto& transform = rect.GetGameObject().GetTransform();
    auto position = transform.LocalPosition();
    position.z = zPos;
    transform.SetLocalPosition(position);
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    // Offsets are measured from the anchors, so they are zeroed last, once the anchors sit on the
    // parent's corners.
    rect.SetOffsetMin({0.0f, 0.0f});
    rect.SetOffsetMax({0.0f, 0.0f});
}

} // namespace Torvane::Utility
