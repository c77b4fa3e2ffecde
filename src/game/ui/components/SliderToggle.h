#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Sprite.h"

namespace Torvane::Utility::UI {

// An on/off switch whose handle slides between two anchored x positions. A click flips it and raises
// OnValueChanged once; values set from stored preferences go through SetValue without the callback.
class SliderToggle final : public Platform::Component {
public:
    bool m_isOn = false;
    Platform::Handle<Platform::Button> m_button;
    Platform::Handle<Platform::RectTransform> m_handle;
    Platform::Handle<Platform::Image> m_background;
    Platform::Sprite m_spriteBackgroundOn;
    Platform::Sprite m_spriteBackgroundOff;
    float m_target_pos = 198.0f;
    float m_initial_pos = 71.2f;
    double m_anim_duration = 0.1;

    Platform::Event<bool> OnValueChanged;

    bool IsOn() const { return m_isOn; }
    // Nothing when the value is unchanged.
    void SetValue(bool value, bool playAnimation, bool forceCallback);

protected:
    void Start() override;

private:
    Platform::EventSubscription m_click;
    Platform::TweenPtr m_slide;
};

} // namespace Torvane::Utility::UI
