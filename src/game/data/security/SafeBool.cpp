/*
 * Builds masked flags: with offset 5000, true is stored as 5001 and false as 5000.
 */
#include "game/data/security/SafeBool.h"

namespace Torvane::Data::Security {

SafeBool::SafeBool(bool real) : MaskedPair(Mask{real ? 1 : 0, MaskOffsets::NextBoolOffset()}) {}

SafeBool SafeBool::FromStored(std::int32_t offset, std::int32_t value) {
    return SafeBool(offset, value);
}

} // namespace Torvane::Data::Security
