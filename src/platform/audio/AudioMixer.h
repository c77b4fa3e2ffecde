#pragma once

#include "platform/core/Result.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Torvane::Platform {

// A tree of mixer groups under "Master", each with an attenuation in decibels, and named parameters that
// expose a group's attenuation to the game ("Volume_Sfx" -> group "Sfx"). A group's gain is its own times
// its parent's; -80 dB and below is silence.
class AudioMixer {
public:
    static constexpr std::string_view MASTER = "Master";
    static constexpr float MIN_DB = -80.0f;
    static constexpr float MAX_DB = 20.0f;

    AudioMixer();

    // Adds a group under an existing one; an error when the parent is unknown or the name is taken.
    Result<void> AddGroup(std::string_view name, std::string_view parent = MASTER);
    bool HasGroup(std::string_view name) const;
    Result<void> ExposeParameter(std::string_view parameter, std::string_view group);

    // Sets an exposed parameter, clamped to [-80, 20] dB; an error for an unknown name.
    Result<void> SetFloat(std::string_view parameter, float decibels);
    Result<float> GetFloat(std::string_view parameter) const;

    // The linear gain of a group with all its parents applied; 0 for an unknown group.
    float GroupGain(std::string_view group) const;

    static float DecibelsToGain(float decibels);

    // Called after every change of a parameter (the engine brings its sources' gains up to date).
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    struct Group {
        std::string parent;
        float decibels = 0.0f;
    };

    std::map<std::string, Group, std::less<>> m_groups;
    std::map<std::string, std::string, std::less<>> m_parameters;
    std::function<void()> m_onChange;
};

} // namespace Torvane::Platform
