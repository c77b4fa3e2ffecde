/*
 * Keeps the group tree as a map from each name to its parent's name and level, and works out a
 * gain on request by walking up to the root. Parameters are a second map, from exposed name to
 * group. Groups are never removed and a parent must exist before its child, so a parameter's group
 * is always found and the walk always ends.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Torvane::Platform {

AudioMixer::AudioMixer() {
    // Master keeps an empty parent name, which is how GroupGain recognises the root.
    m_groups.emplace(std::string(MASTER), Group{});
}

Result<void> AudioMixer::AddGroup(std::string_view name, std::string_view parent) {
    if (name.empty() || HasGroup(name)) return Error{fmt::format("mixer group '{}' is taken or empty", name)};
    if (!HasGroup(parent)) return Error{fmt::format("mixer group '{}' has no parent '{}'", name, parent)};
    m_groups.emplace(std::string(name), Group{std::string(parent), 0.0f});
    return Success();
}

bool AudioMixer::HasGroup(std::string_view name) const {
    return m_groups.find(name) != m_groups.end();
}

Result<void> AudioMixer::ExposeParameter(std::string_view parameter, std::string_view group) {
    if (parameter.empty() || !HasGroup(group))
        return Error{fmt::format("mixer parameter '{}' cannot expose group '{}'", parameter, group)};
    // Exposing a name again points it at the new group; several names may share one group.
    m_parameters.insert_or_assign(std::string(parameter), std::string(group));
    return Success();
}

Result<void> AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const auto it = m_parameters.find(parameter);
    if (it == m_parameters.end()) return Error{fmt::format("unknown mixer parameter '{}'", parameter)};
    // std::clamp would let NaN through, since comparisons with it are false, so NaN is turned into
    // silence.
    const float value = std::isnan(decibels) ? MIN_DB : std::clamp(decibels, MIN_DB, MAX_DB);
    m_groups.find(it->second)->second.decibels = value;
    if (m_onChange) m_onChange();
    return Success();
}

Result<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const auto it = m_parameters.find(parameter);
    if (it == m_parameters.end()) return Error{fmt::format("unknown mixer parameter '{}'", parameter)};
    return m_groups.find(it->second)->second.decibels;
}

float AudioMixer::GroupGain(std::string_view group) const {
    float gain = 1.0f;
    for (auto it = m_groups.find(group); it != m_groups.end(); it = m_groups.find(it->second.parent)) {
        // Multiplying gains equals adding decibels: -20 dB under a -20 dB parent gives 0.1 * 0.1 =
        // 0.01, or -40 dB.
        gain *= DecibelsToGain(it->second.decibels);
        if (it->second.parent.empty()) return gain;
    }
    return 0.0f;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Every 20 dB is a factor of ten: -20 gives 0.1, 0 gives 1 and 20 gives 10. The lowest level
    // gives exact zero instead of 0.0001.
    return decibels <= MIN_DB ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

} // namespace Torvane::Platform
