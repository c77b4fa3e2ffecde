#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/security/MaskOffsets.h"

namespace Torvane::Data::Security {

// A flag kept as {offset, value = offset + 0 or 1}; any positive difference reads as true.
class SafeBool : public MaskedPair {
public:
    SafeBool() = default;
    SafeBool(bool real); // NOLINT(google-explicit-constructor)

    static SafeBool FromStored(std::int32_t offset, std::int32_t value);

    bool GetValue() const { return Real() > 0; }
    operator bool() const { return GetValue(); } // NOLINT(google-explicit-constructor)

    std::string ToString() const { return GetValue() ? "True" : "False"; }
    bool Equals(const SafeBool& other) const { return GetValue() == other.GetValue(); }
    std::size_t GetHashCode() const { return GetValue() ? 1U : 0U; }

private:
    using MaskedPair::MaskedPair;
};

} // namespace Torvane::Data::Security
