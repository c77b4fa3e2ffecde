#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Torvane::Data::Security {

// Fresh masking offsets. The ranges are fixed positive integers well inside 32 bits; stored files read right
// whatever range wrote them, since reading only subtracts.
struct MaskOffsets {
    static constexpr std::int32_t INT_MIN_OFFSET = 1000;
    static constexpr std::int32_t INT_MAX_OFFSET = 49999;
    static constexpr std::int32_t BOOL_MIN_OFFSET = 1000;
    static constexpr std::int32_t BOOL_MAX_OFFSET = 99999;

    static std::int32_t NextIntOffset();
    static std::int32_t NextBoolOffset();
};

// Wrap-around arithmetic in unsigned 32 bits, so that masking a value near the limits is never undefined.
constexpr std::int32_t MaskAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t MaskSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The stored pair {offset, value} of the integer-backed masked types.
class MaskedPair {
public:
    std::int32_t Offset() const { return m_offset; }
    std::int32_t StoredValue() const { return m_value; }
    // Both halves to 0: the real value reads 0 (false).
    void Dispose() {
        m_offset = 0;
        m_value = 0;
    }

    // A stored pair is read whole or not at all: with one half missing or unreadable the difference means
    // nothing, so the pair keeps its current value.
    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        if constexpr (std::is_const_v<std::remove_reference_t<Self>>) {
            visit("offset", self.m_offset);
            visit("value", self.m_value);
        } else {
            // Read wide, so that a missing half (left at the marker) and an out-of-range one both show.
            constexpr std::int64_t missing = std::numeric_limits<std::int64_t>::min();
            std::int64_t offset = missing;
            std::int64_t value = missing;
            visit("offset", offset);
            visit("value", value);
            if (offset == missing && value == missing) return;
            if (!FitsInt32(offset) || !FitsInt32(value)) {
                WarnIncompletePair();
                return;
            }
            self.m_offset = static_cast<std::int32_t>(offset);
            self.m_value = static_cast<std::int32_t>(value);
        }
    }

protected:
    static constexpr bool FitsInt32(std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
    static void WarnIncompletePair();

    MaskedPair() = default;
    MaskedPair(std::int32_t offset, std::int32_t value) : m_offset(offset), m_value(value) {}
    struct Mask {
        std::int32_t real;
        std::int32_t offset;
    };
    explicit MaskedPair(Mask mask) : m_offset(mask.offset), m_value(MaskAdd(mask.real, mask.offset)) {}
    std::int32_t Real() const { return MaskSub(m_value, m_offset); }

private:
    std::int32_t m_offset = 0;
    std::int32_t m_value = 0;
};

} // namespace Torvane::Data::Security
