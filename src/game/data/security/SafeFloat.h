#pragma once

#include <cstdint>

namespace Torvane::Data::Security {

// A float kept as {offset, value = real + offset} with a fresh offset on every assignment.
class SafeFloat {
public:
    SafeFloat() = default;
    SafeFloat(float real); // NOLINT(google-explicit-constructor)
    SafeFloat(std::int32_t real)
        : SafeFloat(static_cast<float>(real)) {} // NOLINT(google-explicit-constructor)

    static SafeFloat FromStored(float offset, float value);

    float GetValue() const { return m_value - m_offset; }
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

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("offset", self.m_offset);
        visit("value", self.m_value);
    }

private:
    float m_offset = 0.0F;
    float m_value = 0.0F;
};

} // namespace Torvane::Data::Security
