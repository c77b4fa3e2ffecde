#include "game/data/settings/KeyframeCurve.h"

namespace Torvane::Data {

float KeyframeCurve::Evaluate(float t) const {
    // Settings curves hold a handful of keys and are read rarely (once per race); no cache is kept.
    std::vector<Platform::Keyframe> keys;
    keys.reserve(m_keys.size());
    for (const Keyframe& k : m_keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return Platform::AnimationCurve(keys).Evaluate(t);
}

} // namespace Torvane::Data
