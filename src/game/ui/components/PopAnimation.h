#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace Torvane::Utility::UI {

// A one-shot scale pop of its object, at most once per minimum interval of game time.
class PopAnimation final : public Platform::Component {
public:
    static constexpr std::string_view ANIMATION_ID_FORMAT = "popAnimation_{0}";
    static constexpr float POP_SCALE = 1.12f;

    double m_duration = 0.7;
    double m_minPlayInterval = 1.0;

    void Play();
    // Leaves the object at the scale it has reached.
    void Stop();

    const std::string& AnimationId() const { return animationID; }

protected:
    void Awake() override;

private:
    std::string animationID;
    double lastPlayTime = 0.0;
};

} // namespace Torvane::Utility::UI
