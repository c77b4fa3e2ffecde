#pragma once

#include <vector>

#include "platform/core/AnimationCurve.h"

namespace Torvane::Data {

// A settings curve: its keyframes as stored in a settings file, evaluated as the platform's Hermite curve.
class KeyframeCurve {
public:
    struct Keyframe {
        float time = 0.0F;
        float value = 0.0F;
        float inTangent = 0.0F;
        float outTangent = 0.0F;

        template <class Self, class Visit>
        static void JsonFields(Self& self, Visit&& visit) {
            visit("time", self.time);
            visit("value", self.value);
            visit("inTangent", self.inTangent);
            visit("outTangent", self.outTangent);
        }
    };

    KeyframeCurve() = default;
    explicit KeyframeCurve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {}

    // 0 for a curve without keys; the end values beyond the first and the last key.
    float Evaluate(float t) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("keys", self.m_keys);
    }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Torvane::Data
