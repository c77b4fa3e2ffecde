#pragma once

#include <cstdint>
#include <string>

#include "game/data/security/MaskOffsets.h"

namespace Torvane::Data::Security {

// An int32 kept as {offset, value = real + offset} with a fresh offset on every assignment.
class SafeInt : public MaskedPair {
public:
    SafeInt() = default;
    SafeInt(std::int32_t real); // NOLINT(google-explicit-constructor): used like a plain int
    // Rounded to the nearest integer, ties to even; saturates at the int32 limits (NaN gives 0).
    SafeInt(float real); // NOLINT(google-explicit-constructor)

    // The stored pair as found in a save file.
    static SafeInt FromStored(std::int32_t offset, std::int32_t value);

    std::int32_t GetValue() const { return Real(); }
    operator std::int32_t() const { return GetValue(); } // NOLINT(google-explicit-constructor)

    // Arithmetic on the real values saturates at the int32 limits rather than wrapping: a count near the
    // maximum must not turn negative. Division rounds toward zero; a zero divisor gives 0.
    friend SafeInt operator+(const SafeInt& a, const SafeInt& b);
    friend SafeInt operator-(const SafeInt& a, const SafeInt& b);
    friend SafeInt operator*(const SafeInt& a, const SafeInt& b);
    friend SafeInt operator/(const SafeInt& a, const SafeInt& b);

    std::string ToString() const { return std::to_string(GetValue()); }

    // This number when its real value lies in [low, high] (the same pair), else the nearest bound freshly
    // masked. A field with a valid range reads through it after a load.
    SafeInt Clamped(std::int32_t low, std::int32_t high) const;

private:
    using MaskedPair::MaskedPair;
};

} // namespace Torvane::Data::Security
