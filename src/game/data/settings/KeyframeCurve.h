#pragma once

#include <vector>

namespace Torvane::Data {

// A curve given by keyframes, linear between them and flat beyond the first and the last.
class KeyframeCurve {
public:
    struct Keyframe {
        float time = 0.0F;
        float value = 0.0F;

        template <class Self, class Visit>
        static void JsonFields(Self& self, Visit&& visit) {
            visit("time", self.time);
            visit("value", self.value);
        }
    };

    KeyframeCurve() = default;
    explicit KeyframeCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys.
    float Evaluate(float t) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("keys", self.m_keys);
    }

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Torvane::Data
