#include "game/data/settings/KeyframeCurve.h"

#include <algorithm>

namespace Torvane::Data {

KeyframeCurve::KeyframeCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {}

float KeyframeCurve::Evaluate(float t) const {
    if (m_keys.empty()) return 0.0F;
    const auto earlier = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    // Keys read from a file may come in any order; the settings files keep them sorted.
    std::vector<Keyframe> sorted;
    if (!std::is_sorted(m_keys.begin(), m_keys.end(), earlier)) {
        sorted = m_keys;
        std::stable_sort(sorted.begin(), sorted.end(), earlier);
    }
    const std::vector<Keyframe>& keys = sorted.empty() ? m_keys : sorted;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0F ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

} // namespace Torvane::Data
