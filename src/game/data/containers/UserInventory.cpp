/*
 * Stores a new hint count within its bounds and tells listeners how far it moved, and puts back
 * the starting inventory without raising that event.
 */
#include "game/data/containers/UserInventory.h"

#include <algorithm>

namespace Torvane::Data {

void UserInventory::Hints(const Security::SafeInt& value) {
    const std::int32_t old = m_hints.GetValue();
    const std::int32_t stored = std::clamp(value.GetValue(), 0, MAX_HINTS);
    m_hints = Security::SafeInt(stored);
    // The difference uses the clamped value: asking for -3 while 5 hints are held stores 0 and
    // raises -5.
    const std::int64_t change = std::int64_t{stored} - std::int64_t{old};
    OnHintsUpdated.Raise(static_cast<std::int32_t>(std::clamp<std::int64_t>(change, INT32_MIN, INT32_MAX)));
}

void UserInventory::ResetInventory() {
    m_hints = Security::SafeInt(RESET_HINTS);
    m_adsRemoved = Security::SafeBool(false);
}

} // namespace Torvane::Data
