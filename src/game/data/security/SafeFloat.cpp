/*
 * Builds masked floats, either from a real number or from a stored pair.
 */
#include "game/data/security/SafeFloat.h"

#include "game/data/security/MaskOffsets.h"

namespace Torvane::Data::Security {

// m_offset is declared before m_value, so it is ready for the sum.
SafeFloat::SafeFloat(float real)
    : m_offset(static_cast<float>(MaskOffsets::NextIntOffset())),
      m_value(Json::ClampFinite<float>(Json::ClampFinite<float>(real) + m_offset)) {}

SafeFloat SafeFloat::FromStored(float offset, float value) {
    SafeFloat s;
    s.m_offset = offset;
    s.m_value = value;
    return s;
}

} // namespace Torvane::Data::Security
