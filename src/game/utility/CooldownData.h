#pragma once

#include <string>

#include "game/utility/DateTimeUtility.h"

namespace Torvane::Utility::TimeOfDay {

// A stored cool-down: when it started (UTC, FORMAT_DATE) and how long it lasts (FORMAT_TIMESPAN).
struct CooldownData {
    std::string fromDateString;
    std::string duration;

    CooldownData() = default;
    // Starts now (UTC).
    explicit CooldownData(TimeSpan span);
    CooldownData(DateTime start, TimeSpan span);

    // Zero length, started when first asked for: valid and already expired.
    static const CooldownData& ZERO();

    bool IsValid() const;
    TimeSpan GetDuration() const;
    TimeSpan GetRemainingTime() const { return GetRemainingTime(DateTimeUtility::UtcNow()); }
    TimeSpan GetRemainingTime(DateTime now) const;
    bool HasExpired() const { return HasExpired(DateTimeUtility::UtcNow()); }
    bool HasExpired(DateTime now) const;
    bool HasExpired(TimeSpan& remaining) const { return HasExpired(DateTimeUtility::UtcNow(), remaining); }
    bool HasExpired(DateTime now, TimeSpan& remaining) const;

    bool operator==(const CooldownData&) const = default;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("fromDateString", self.fromDateString);
        visit("duration", self.duration);
    }
};

} // namespace Torvane::Utility::TimeOfDay
