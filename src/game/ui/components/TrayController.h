#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/core/Vector.h"

namespace Torvane::Utility::UI {

// A tray that slides between where it woke (closed) and a target object's position (open). The state and
// OnValueChanged change at once, before an animated slide ends.
class TrayController final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> m_target;
    double m_duration = 0.6;
    Platform::Ease m_ease = Platform::Ease::OutQuad;

    Platform::Vector3 Origin{};
    bool IsOpen = false;

    Platform::Event<bool> OnValueChanged;
    Platform::Event<> OnAnimationUpdate;

    void OpenTray(bool playAnimation);
    void CloseTray(bool playAnimation);
    void ToggleTray(bool playAnimation);

protected:
    void Awake() override;

private:
    void SlideTo(Platform::Vector3 world, bool playAnimation);

    Platform::TweenPtr m_slide;
};

} // namespace Torvane::Utility::UI
