/*
 * Slides a fill rectangle to show progress, either at once or with a tween that starts from its
 * current place.
 */
#include "game/ui/layout/ProgressBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

#include <algorithm>

namespace Torvane::Utility::UI {

void ProgressBar::OnEnable() {
    // The width is measured once, from the fill's parent. While it is still 0, the next enable
    // measures again.
    if (m_width > 0.0f) return;
    auto* fill = m_fill.Get();
    if (!fill) return;
    if (auto* parent = fill->ParentRect()) m_width = parent->GetRect().width;
    fill->SetSizeWithCurrentAnchors(0, m_width);
    MoveToPosition(0.0f, false);
}

void ProgressBar::Move(float percent, bool animate, std::function<void()> onComplete) {
    // With a width of 400, a share of 0.25 moves the fill to x = 100, and 1.7 is clamped to 400.
    MoveToPosition(std::clamp(percent, 0.0f, 1.0f) * m_width, animate, std::move(onComplete));
}

void ProgressBar::MoveToPosition(float position, bool animate, std::function<void()> onComplete) {
    KillAnimation();
    auto* fill = m_fill.Get();
    if (!fill) return;
    if (!animate) {
        auto anchored = fill->AnchoredPosition();
        anchored.x = position;
        fill->SetAnchoredPosition(anchored);
        // Without animation the action runs before this method returns; with a missing fill it
        // does not run at all.
        if (onComplete) onComplete();
        return;
    }
    Platform::Handle<Platform::RectTransform> handle = m_fill;
    // The start is read from the fill itself, so a move that interrupts another carries on from
    // where that one stopped.
    auto tween = GetGameObject().GetRuntime().Tweens().To<float>(
        Platform::Owner(fill->GetGameObject()),
        [handle] {
            const auto* rect = handle.Get();
            return rect ? rect->AnchoredPosition().x : 0.0f;
        },
        [handle](const float& x) {
            if (auto* rect = handle.Get()) {
                auto anchored = rect->AnchoredPosition();
                anchored.x = x;
                rect->SetAnchoredPosition(anchored);
            }
        },
        position, m_anim_time);
    tween->SetEase(m_anim_ease);
    if (onComplete) tween->OnComplete(std::move(onComplete));
    m_anim = tween;
}

void ProgressBar::KillAnimation() {
    if (m_anim) m_anim->Kill(false);
    m_anim.reset();
}

} // namespace Torvane::Utility::UI
