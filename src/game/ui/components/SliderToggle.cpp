/*
 * Keeps an on/off value and shows it by a background sprite and a handle that slides or jumps.
 * Clicks and outside callers both go through SetValue, which stores the value before touching the
 * visuals.
 */
#include "game/ui/components/SliderToggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

namespace Torvane::Utility::UI {

void SliderToggle::Start() {
    if (auto* button = m_button.Get())
        m_click = button->ev_OnClick.Subscribe([this] {
            // The callback is off here because the next line raises the event itself; passing true
            // would raise it twice per click.
            SetValue(!m_isOn, true, false);
            OnValueChanged.Raise(m_isOn);
        });
}

void SliderToggle::SetValue(bool value, bool playAnimation, bool forceCallback) {
    // The visuals are not touched either, so the handle and background must already match m_isOn
    // at the start.
    if (m_isOn == value) return;
    m_isOn = value;
    if (forceCallback) OnValueChanged.Raise(value);
    if (auto* background = m_background.Get())
        background->SetSprite(value ? m_spriteBackgroundOn : m_spriteBackgroundOff);
    auto* handle = m_handle.Get();
    if (handle == nullptr) return;
    // A slide still running would pull the handle back towards its old end, even after a direct
    // placement.
    if (m_slide) m_slide->Kill();
    m_slide.reset();
    const float x = value ? m_target_pos : m_initial_pos;
    if (!playAnimation) {
        handle->SetAnchoredPosition({x, handle->AnchoredPosition().y});
        return;
    }
    auto weak = m_handle;
    m_slide = GetRuntime().Tweens().To<float>(
        Platform::Owner(handle->GetGameObject()),
        [weak] {
            const auto* rect = weak.Get();
            return rect != nullptr ? rect->AnchoredPosition().x : 0.0f;
        },
        [weak](const float& at) {
            if (auto* rect = weak.Get()) rect->SetAnchoredPosition({at, rect->AnchoredPosition().y});
        },
        x, m_anim_duration);
    m_slide->SetEase(Platform::Ease::Linear);
}

} // namespace Torvane::Utility::UI
