#pragma once

#include "platform/core/Color.h"
#include "platform/core/Tween.h"
#include "platform/core/Vector.h"

#include <memory>

namespace Torvane::Platform {
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {

// World space for interface nodes: the main camera's world at the node's pivot, or screen pixels with y up
// when no camera is enabled. Depth is always 0.
Platform::Vector3 UiWorldPosition(const Platform::RectTransform& rect);
void SetUiWorldPosition(Platform::RectTransform& rect, Platform::Vector3 world);

// A sequence on a plain time line (linear easing of its own), so that its parts start at the times they
// are placed at; the tweening facility's default easing would bend a sequence's time as well.
Platform::SequencePtr TimelineSequence(Platform::GameObject& target);

// A graphic's alpha from its value when the tween starts to `to`; the graphic's object is the target.
std::shared_ptr<Platform::ValueTween<float>> FadeGraphic(Platform::Graphic& graphic, float to,
                                                         double duration);
// A canvas group's alpha from its value when the tween starts to `to`; the group's object is the target.
std::shared_ptr<Platform::ValueTween<float>> FadeCanvasGroup(Platform::CanvasGroup& group, float to,
                                                             double duration);
// A node's anchored position from where it is when the tween starts to `to`, with a hop of `height` on the
// way (none for a straight move).
std::shared_ptr<Platform::ValueTween<float>> MoveAnchored(Platform::RectTransform& rect, Platform::Vector2 to,
                                                          double duration, float height = 0.0f);
// A node's world position (see UiWorldPosition) from where it is when the tween starts to `to`.
std::shared_ptr<Platform::ValueTween<Platform::Vector3>> MoveUiWorld(Platform::RectTransform& rect,
                                                                     Platform::Vector3 to, double duration);
// The object's local scale to (s, s, s).
std::shared_ptr<Platform::ValueTween<Platform::Vector3>> ScaleUniform(Platform::GameObject& object,
                                                                      float scale, double duration);

} // namespace Torvane::Utility::UI
