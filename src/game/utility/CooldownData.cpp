/*
 * Keeps a cool-down as two texts, its start and its length, and works out from them how much time
 * is left. The constructors write the texts and the queries parse them again, so nothing is cached
 * between calls. A start that is empty or unreadable counts as already over, with no time
 * remaining.
 */
#include "game/utility/CooldownData.h"

namespace Torvane::Utility::TimeOfDay {

CooldownData::CooldownData(TimeSpan span) : CooldownData(DateTimeUtility::UtcNow(), span) {}

// Both texts carry whole seconds: a start of 10:00:00.900 is stored as 10:00:00, so a 60 second
// cool-down ends at 10:01:00.000.
CooldownData::CooldownData(DateTime start, TimeSpan span)
    : fromDateString(DateTimeUtility::SerializeDateTime(start, DateTimeUtility::FORMAT_DATE)),
      duration(DateTimeUtility::SerializeTimeSpan(span)) {}

const CooldownData& CooldownData::ZERO() {
    static const CooldownData zero{TimeSpan::zero()};
    return zero;
}

bool CooldownData::IsValid() const {
    return !fromDateString.empty() &&
           DateTimeUtility::ParseDateTime(fromDateString, DateTimeUtility::FORMAT_DATE) >
               DateTimeUtility::MinValue();
}

TimeSpan CooldownData::GetDuration() const {
    return DateTimeUtility::ParseTimeSpan(duration);
}

TimeSpan CooldownData::GetRemainingTime(DateTime now) const {
    if (!IsValid()) return TimeSpan::zero();
    const DateTime end =
        DateTimeUtility::ParseDateTime(fromDateString, DateTimeUtility::FORMAT_DATE) + GetDuration();
    const TimeSpan remaining = end - now;
    return remaining > TimeSpan::zero() ? remaining : TimeSpan::zero();
}

bool CooldownData::HasExpired(DateTime now) const {
    TimeSpan remaining{};
    return HasExpired(now, remaining);
}

bool CooldownData::HasExpired(DateTime now, TimeSpan& remaining) const {
    if (!IsValid()) {
        remaining = TimeSpan::zero();
        return true;
    }
    remaining = GetRemainingTime(now);
    return remaining <= TimeSpan::zero();
}

} // namespace Torvane::Utility::TimeOfDay
