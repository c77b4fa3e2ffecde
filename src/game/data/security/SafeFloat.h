#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "game/data/json/FiniteNumber.h"

namespace Torvane::Data::Security {

// A float kept as {offset, value = real + offset} with a fresh offset on every assignment. The number stays
// finite (see Json::ClampFinite): an infinite result is kept as the largest float of its sign and NaN as 0,
// so that it is never written as null and lost.
class SafeFloat {
public:
    SafeFloat() = default;
    SafeFloat(float real); // NOLINT(google-explicit-constructor)
    SafeFloat(std::int32_t real)
        : SafeFloat(static_cast<float>(real)) {} // NOLINT(google-explicit-constructor)

    static SafeFloat FromStored(float offset, float value);

    float GetValue() const { return Json::ClampFinite<float>(m_value - m_offset); }
    operator float() const { return GetValue(); } // NOLINT(google-explicit-constructor)

    friend SafeFloat operator+(const SafeFloat& a, const SafeFloat& b) {
        return {a.GetValue() + b.GetValue()};
    }
    friend SafeFloat operator-(const SafeFloat& a, const SafeFloat& b) {
        return {a.GetValue() - b.GetValue()};
    }
    friend SafeFloat operator*(const SafeFloat& a, const SafeFloat& b) {
        return {a.GetValue() * b.GetValue()};
    }
    friend SafeFloat operator/(const SafeFloat& a, const SafeFloat& b) {
        return {a.GetValue() / b.GetValue()};
    }

    void Dispose() {
        m_offset = 0.0F;
        m_value = 0.0F;
    }

    // Both halves are written finite; a stored pair is read whole or not at all (one half missing or not a
    // number keeps the current value), each half clamped to a finite float.
    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        if constexpr (std::is_const_v<std::remove_reference_t<Self>>) {
            visit("offset", Json::ClampFinite<float>(self.m_offset));
            visit("value", Json::ClampFinite<float>(self.m_value));
        } else {
            double offset = NAN;
            double value = NAN;
            visit("offset", offset);
            visit("value", value);
            if (std::isnan(offset) || std::isnan(value)) return;
            self.m_offset = Json::ClampFinite<float>(offset);
            self.m_value = Json::ClampFinite<float>(value);
        }
    }

private:
    float m_offset = 0.0F;
    float m_value = 0.0F;
};

} // namespace Torvane::Data::Security
