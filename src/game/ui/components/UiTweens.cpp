/*
 * Builds tweens for interface nodes and converts between a node's pivot on screen and world space.
 * The fades and moves capture a handle and look the node up again at each step, so one that is
 * destroyed midway is skipped rather than touched. The node's own object is the owner of its
 * tweens.
 */
#include "game/ui/components/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/world/Camera2D.h"

#include <optional>

namespace Torvane::Utility::UI {

using Platform::Vector2;
using Platform::Vector3;

Vector3 UiWorldPosition(const Platform::RectTransform& rect) {
    const Vector2 screen = rect.PivotScreenPosition();
    if (const auto* camera = Platform::Camera2D::Main()) {
        const Vector2 world =
            camera->ScreenToWorldPoint(screen, Platform::Screen::Width(), Platform::Screen::Height());
        return {world.x, world.y, 0.0f};
    }
    // Screen y counts downwards and world y upwards, so the axis is flipped: on a screen 1000
    // pixels high, a pivot at y 200 becomes 800.
    return {screen.x, static_cast<float>(Platform::Screen::Height()) - screen.y, 0.0f};
}

// Has to stay the inverse of UiWorldPosition, because MoveUiWorld reads through one and writes
// through the other; a mismatch would make the node jump on the first step. The depth of `world`
// is ignored.
void SetUiWorldPosition(Platform::RectTransform& rect, Vector3 world) {
    Vector2 screen{world.x, static_cast<float>(Platform::Screen::Height()) - world.y};
    if (const auto* camera = Platform::Camera2D::Main())
        screen = camera->WorldToScreenPoint({world.x, world.y}, Platform::Screen::Width(),
                                            Platform::Screen::Height());
    rect.SetPivotScreenPosition(screen);
}

Platform::SequencePtr TimelineSequence(Platform::GameObject& target) {
    auto sequence = target.GetRuntime().Tweens().CreateSequence(Platform::Owner(target));
    sequence->SetEase(Platform::Ease::Linear);
    return sequence;
}

std::shared_ptr<Platform::ValueTween<float>> FadeGraphic(Platform::Graphic& graphic, float to,
                                                         double duration) {
    auto handle = Platform::Handle<Platform::Graphic>::From(graphic);
    return graphic.GetRuntime().Tweens().To<float>(
        Platform::Owner(graphic.GetGameObject()),
        [handle] {
            // A graphic that is gone reads as 0, which does no harm because the setter then writes
            // nothing.
            const auto* g = handle.Get();
            return g ? g->Alpha() : 0.0f;
        },
        [handle](const float& alpha) {
            if (auto* g = handle.Get()) g->SetAlpha(alpha);
        },
        to, duration);
}

std::shared_ptr<Platform::ValueTween<float>> FadeCanvasGroup(Platform::CanvasGroup& group, float to,
                                                             double duration) {
    const auto handle = Platform::Handle<Platform::CanvasGroup>::From(group);
    return group.GetRuntime().Tweens().To<float>(
        Platform::Owner(group.GetGameObject()),
        [handle] {
            const Platform::CanvasGroup* live = handle.Get();
            return live != nullptr ? live->Alpha() : 0.0f;
        },
        [handle](const float& alpha) {
            if (Platform::CanvasGroup* live = handle.Get()) live->SetAlpha(alpha);
        },
        to, duration);
}

std::shared_ptr<Platform::ValueTween<float>> MoveAnchored(Platform::RectTransform& rect, Vector2 to,
                                                          double duration, float height) {
    const auto handle = Platform::Handle<Platform::RectTransform>::From(rect);
    // The start is read when the tween first applies, once (a yoyo comes back to it).
    auto from = std::make_shared<std::optional<Vector2>>();
    // The tween runs a progress from 0 to 1 instead of the position itself, since the hop is
    // computed from the progress.
    return rect.GetRuntime().Tweens().To<float>(
        Platform::Owner(rect.GetGameObject()), 0.0f, 1.0f, duration,
        [handle, from, to, height](const float& t) {
            Platform::RectTransform* live = handle.Get();
            if (live == nullptr) return;
            // The start sits behind a shared pointer because a plain captured optional would be
            // const in this lambda, and copies of the lambda would each record their own start.
            if (!from->has_value()) *from = live->AnchoredPosition();
            const Vector2 start = **from;
            // The hop is a parabola, 0 at both ends and `height` at t = 0.5. With a height of 100,
            // t = 0.25 adds 100 * 4 * 0.25 * 0.75 = 75. An easing that takes t past 1 makes the
            // hop negative.
            live->SetAnchoredPosition({start.x + (to.x - start.x) * t,
                                       start.y + (to.y - start.y) * t + height * 4.0f * t * (1.0f - t)});
        });
}

std::shared_ptr<Platform::ValueTween<Vector3>> MoveUiWorld(Platform::RectTransform& rect, Vector3 to,
                                                           double duration) {
    auto handle = Platform::Handle<Platform::RectTransform>::From(rect);
    // Each step converts through the camera of that moment, so the node keeps to its path in the
    // world even if the camera moves meanwhile.
    return rect.GetRuntime().Tweens().To<Vector3>(
        Platform::Owner(rect.GetGameObject()),
        [handle] {
            const auto* r = handle.Get();
            return r ? UiWorldPosition(*r) : Vector3{};
        },
        [handle](const Vector3& position) {
            if (auto* r = handle.Get()) SetUiWorldPosition(*r, position);
        },
        to, duration);
}

std::shared_ptr<Platform::ValueTween<Vector3>> ScaleUniform(Platform::GameObject& object, float scale,
                                                            double duration) {
    return object.GetRuntime().Tweens().Scale(object, {scale, scale, scale}, duration);
}

} // namespace Torvane::Utility::UI
