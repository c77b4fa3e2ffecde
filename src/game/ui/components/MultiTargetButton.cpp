/*
 * Spreads the button's state changes over lists of images and labels. The constructor subscribes
 * ApplyState to the state event; each call drops the fades of the previous state and starts new
 * ones from the tint or alpha reached so far. The running fades are held in m_fades so that the
 * next change can find them.
 */
#include "game/ui/components/MultiTargetButton.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

namespace Torvane::Utility::UI {

MultiTargetButton::MultiTargetButton() {
    SetTintsTarget(false);
    m_stateChanged = ev_OnStateChanged.Subscribe(
        [this](Platform::SelectionState state, bool instant) { ApplyState(state, instant); });
}

void MultiTargetButton::ApplyState(Platform::SelectionState state, bool instant) {
    // An old fade left running would keep writing to the same image or label and compete with the
    // new one.
    for (const auto& fade : m_fades)
        if (fade) fade->Kill();
    m_fades.clear();
    // ColorBlock::For gives white for a state it does not know.
    const Platform::Color color = Colors().For(state);
    const double duration = Colors().fadeDuration;
    auto& tweens = GetRuntime().Tweens();
    for (const auto& handle : targetImageList) {
        auto* image = handle.Get();
        if (image == nullptr) continue;
        if (instant) {
            // Since the old fades are already gone, nothing overwrites this tint afterwards.
            image->SetStateTint(color);
            continue;
        }
        // The fade holds a handle, not the raw pointer, because the image may go away before the
        // fade ends. White is then only a placeholder, as the setter writes nothing.
        auto weak = handle;
        auto fade = tweens.To<Platform::Color>(
            Platform::Owner(image->GetGameObject()),
            [weak] {
                const auto* target = weak.Get();
                return target != nullptr ? target->StateTint() : Platform::Color::White();
            },
            [weak](const Platform::Color& value) {
                if (auto* target = weak.Get()) target->SetStateTint(value);
            },
            color, duration);
        fade->SetEase(Platform::Ease::Linear).SetUpdate(true);
        m_fades.push_back(fade);
    }
    const float alpha = state == Platform::SelectionState::Disabled ? DISABLED_TEXT_ALPHA : 1.0f;
    for (const auto& handle : targetTextList) {
        auto* label = handle.Get();
        if (label == nullptr) continue;
        auto fade = FadeGraphic(*label, alpha, duration);
        fade->SetEase(Platform::Ease::Linear).SetUpdate(true);
        m_fades.push_back(fade);
    }
}

} // namespace Torvane::Utility::UI
