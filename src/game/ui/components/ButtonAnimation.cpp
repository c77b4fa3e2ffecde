/*
 * Shrinks and restores the button's object on pointer events or on request. Both looks go through
 * ScaleTo, which holds the one running tween.
 */
#include "game/ui/components/ButtonAnimation.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Torvane::Utility::UI {

void ButtonAnimation::Start() {
    if (auto* button = GetGameObject().GetComponent<Platform::Button>())
        btn = Platform::Handle<Platform::Button>::From(*button);
}

void ButtonAnimation::PlayAnimation(float delay) {
    Pressed();
    // The callback holds a bare this, so the delayed call is registered with this component as its
    // owner.
    GetRuntime().Routines().DelayedCall(
        delay, [this] { Released(); }, Platform::Owner(*this));
}

void ButtonAnimation::OnPointerDown(const Platform::PointerEventData& /*event*/) {
    const auto* button = btn.Get();
    // Without a Button component btn stays empty and a press shows nothing.
    if (button && button->IsInteractable()) Pressed();
}

void ButtonAnimation::OnPointerUp(const Platform::PointerEventData& /*event*/) {
    // Not tied to IsInteractable: a button disabled while held down must still return to full
    // size.
    Released();
}

void ButtonAnimation::Pressed() {
    ScaleTo(PRESSED_SCALE);
}

void ButtonAnimation::Released() {
    ScaleTo(1.0f);
}

void ButtonAnimation::ScaleTo(float scale) {
    // A new look replaces the one under way instead of fighting it.
    if (m_scaleTween) m_scaleTween->Kill(false);
    m_scaleTween = ScaleUniform(GetGameObject(), scale, PRESS_TIME);
    m_scaleTween->SetEase(Platform::Ease::OutQuad);
}

} // namespace Torvane::Utility::UI
