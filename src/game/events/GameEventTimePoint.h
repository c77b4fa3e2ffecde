#pragma once

#include <cstdint>

#include "game/utility/DateTimeUtility.h"

namespace Torvane::GameEvents {

// A weekly moment: day of the week (Sunday 0 to Saturday 6), hour and minute, in local time.
struct GameEventTimePoint {
    std::int32_t m_day = 0;
    std::int32_t m_hour = 0;
    std::int32_t m_minute = 0;

    bool IsValid() const {
        return m_day >= 0 && m_day <= 6 && m_hour >= 0 && m_hour <= 23 && m_minute >= 0 && m_minute <= 59;
    }
    // Minutes from Sunday 00:00, to compare two points of one week.
    int MinuteOfWeek() const { return (m_day * 24 + m_hour) * 60 + m_minute; }

    // The day of `now` at this point's hour and minute, moved a day at a time (forwards when `nextDate`,
    // else backwards) until it falls on this point's weekday; so within seven days of `now`'s day, that day
    // included. A point that is not valid answers `now`'s day unmoved.
    Utility::TimeOfDay::DateTime GetDate(Utility::TimeOfDay::DateTime now, bool nextDate) const;

    // Sunday 0 to Saturday 6.
    static int DayOfWeek(Utility::TimeOfDay::DateTime date);

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_day", self.m_day);
        visit("m_hour", self.m_hour);
        visit("m_minute", self.m_minute);
    }
};

} // namespace Torvane::GameEvents
