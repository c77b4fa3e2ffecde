/*
 * Opening and closing both run through SlideTo, which owns the one running tween, while IsOpen
 * turns away repeated requests so that a change raises OnValueChanged once.
 */
#include "game/ui/components/TrayController.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/core/TweenManager.h"

namespace Torvane::Utility::UI {

void TrayController::Awake() {
    Origin = GetTransform().Position();
}

void TrayController::OpenTray(bool playAnimation) {
    if (IsOpen) return;
    // With no live target the tray stays where it is, yet still counts as open.
    if (auto* target = m_target.Get()) SlideTo(target->GetTransform().Position(), playAnimation);
    IsOpen = true;
    OnValueChanged.Raise(true);
}

void TrayController::CloseTray(bool playAnimation) {
    if (!IsOpen) return;
    SlideTo(Origin, playAnimation);
    IsOpen = false;
    OnValueChanged.Raise(false);
}

void TrayController::ToggleTray(bool playAnimation) {
    if (IsOpen)
        CloseTray(playAnimation);
    else
        OpenTray(playAnimation);
}

void TrayController::SlideTo(Platform::Vector3 world, bool playAnimation) {
    // The earlier slide is killed first, or two tweens would pull the tray to different ends when
    // it is toggled midway.
    if (m_slide) m_slide->Kill();
    m_slide.reset();
    if (!playAnimation) {
        GetTransform().SetPosition(world);
        return;
    }
    m_slide = GetRuntime().Tweens().Move(GetGameObject(), world, m_duration);
    auto self = Platform::Handle<TrayController>::From(*this);
    m_slide->SetEase(m_ease).OnUpdate([self] {
        if (auto* tray = self.Get()) tray->OnAnimationUpdate.Raise();
    });
}

} // namespace Torvane::Utility::UI
