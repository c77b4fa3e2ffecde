#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"

namespace Torvane::Utility::UI {

// The press feedback of the button on its object: a quick shrink on pointer-down, back on pointer-up.
class ButtonAnimation final : public Platform::Component, public Platform::IPointerHandler {
public:
    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr double PRESS_TIME = 0.06;

    // The pressed look now and the released look after `delay` seconds.
    void PlayAnimation(float delay);

    // Shows the pressed look only while the button is interactable.
    void OnPointerDown(const Platform::PointerEventData& event) override;
    void OnPointerUp(const Platform::PointerEventData& event) override;

protected:
    void Start() override;

private:
    void Pressed();
    void Released();
    void ScaleTo(float scale);

    Platform::Handle<Platform::Button> btn;
    Platform::TweenPtr m_scaleTween;
};

} // namespace Torvane::Utility::UI
