#pragma once

#include <cstdint>

#include "game/data/json/StoredList.h"
#include "game/data/security/SafeBool.h"
#include "game/data/security/SafeInt.h"
#include "platform/core/Event.h"

namespace Torvane::Data {

// The hint count and the ads-removed flag, both masked in memory and in the file.
class UserInventory {
public:
    static constexpr std::int32_t MAX_HINTS = 2147483646;
    static constexpr std::int32_t RESET_HINTS = 5;

    // Raised with the change actually made to the count.
    Platform::Event<std::int32_t> OnHintsUpdated;

    // Always within [0, MAX_HINTS]: a stored count outside it reads as the nearest bound.
    const Security::SafeInt& Hints() const { return m_hints; }
    // Stores the value clamped to [0, MAX_HINTS] with a fresh mask. Callers save the user record.
    void Hints(const Security::SafeInt& value);

    bool adsRemoved() const { return m_adsRemoved.GetValue(); }
    void adsRemoved(bool value) { m_adsRemoved = Security::SafeBool(value); }

    void ResetInventory();

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_hints", self.m_hints);
        visit("m_adsRemoved", self.m_adsRemoved);
        if constexpr (Json::IsReading<Self>) self.m_hints = self.m_hints.Clamped(0, MAX_HINTS);
    }

private:
    Security::SafeInt m_hints{RESET_HINTS};
    Security::SafeBool m_adsRemoved{false};
};

} // namespace Torvane::Data
