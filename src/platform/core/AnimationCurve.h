#pragma once

#include <span>
#include <vector>

namespace Torvane::Platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve through keyframes with cubic Hermite segments; before the first and after the last key it holds
// the end values. An empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;
    // Keeps the keys sorted by time; a key at an existing time replaces it. Returns its index.
    std::size_t AddKey(Keyframe key);
    std::span<const Keyframe> Keys() const { return m_keys; }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Torvane::Platform
