#include "game/events/GameEventTimePoint.h"

#include <chrono>

namespace Torvane::GameEvents {

using namespace std::chrono;
using Utility::TimeOfDay::DateTime;

int GameEventTimePoint::DayOfWeek(DateTime date) {
    return static_cast<int>(weekday{floor<days>(date)}.c_encoding());
}

DateTime GameEventTimePoint::GetDate(DateTime now, bool nextDate) const {
    const auto day = floor<days>(now);
    if (!IsValid()) return DateTime{day};
    DateTime date = DateTime{day} + hours{m_hour} + minutes{m_minute};
    // At most six steps: a valid weekday is always reached within a week.
    for (int step = 0; step < 7 && DayOfWeek(date) != m_day; ++step) date += nextDate ? days{1} : -days{1};
    return date;
}

} // namespace Torvane::GameEvents
