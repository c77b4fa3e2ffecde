/*
 * Supplies the rounding, limiting and arithmetic of masked integers. Operators unmask both
 * operands, compute in 64 bits, saturate and mask the result with a new offset.
 */
#include "game/data/security/SafeInt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Torvane::Data::Security {

namespace {

constexpr std::int64_t I32_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I32_MAX = std::numeric_limits<std::int32_t>::max();

// Brings a 64-bit result into range: 2147483647 + 1 becomes 2147483647.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp(v, I32_MIN, I32_MAX));
}

std::int32_t RoundToInt(float real) {
    if (std::isnan(real)) return 0;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(static_cast<double>(real)); // default mode: ties to even
    // The limits are tested before the cast, because casting an out-of-range double to int32 is
    // undefined.
    if (rounded <= static_cast<double>(I32_MIN)) return static_cast<std::int32_t>(I32_MIN);
    if (rounded >= static_cast<double>(I32_MAX)) return static_cast<std::int32_t>(I32_MAX);
    return static_cast<std::int32_t>(rounded);
}

} // namespace

SafeInt::SafeInt(std::int32_t real) : MaskedPair(Mask{real, MaskOffsets::NextIntOffset()}) {}

SafeInt::SafeInt(float real) : SafeInt(RoundToInt(real)) {}

SafeInt SafeInt::FromStored(std::int32_t offset, std::int32_t value) {
    return SafeInt(offset, value);
}

SafeInt SafeInt::Clamped(std::int32_t low, std::int32_t high) const {
    const std::int32_t real = GetValue();
    if (real >= low && real <= high) return *this;
    // std::clamp requires low <= high.
    return SafeInt(std::clamp(real, low, high));
}

SafeInt operator+(const SafeInt& a, const SafeInt& b) {
    return SafeInt(Saturate(std::int64_t{a.GetValue()} + std::int64_t{b.GetValue()}));
}

SafeInt operator-(const SafeInt& a, const SafeInt& b) {
    return SafeInt(Saturate(std::int64_t{a.GetValue()} - std::int64_t{b.GetValue()}));
}

SafeInt operator*(const SafeInt& a, const SafeInt& b) {
    return SafeInt(Saturate(std::int64_t{a.GetValue()} * std::int64_t{b.GetValue()}));
}

SafeInt operator/(const SafeInt& a, const SafeInt& b) {
    const std::int64_t divisor = b.GetValue();
    if (divisor == 0) return SafeInt(0);
    // In 64 bits the lowest int32 divided by -1 is 2147483648, which saturates to 2147483647; in
    // 32 bits it would overflow.
    return SafeInt(Saturate(std::int64_t{a.GetValue()} / divisor));
}

} // namespace Torvane::Data::Security
