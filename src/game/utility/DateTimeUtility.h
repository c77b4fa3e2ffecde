#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Torvane::Utility::TimeOfDay {

// Dates are counted in milliseconds like the stored texts need (they carry whole seconds only).
using TimeSpan = std::chrono::milliseconds;
using DateTime = std::chrono::sys_time<TimeSpan>;

// The stored date and span texts of every save file and preference, always in the invariant culture.
class DateTimeUtility {
public:
    static constexpr std::string_view FORMAT_DATE = "dd/MM/yyyy HH:mm:ss";
    static constexpr std::string_view FORMAT_DATE_DAY_ONLY = "dd/MM/yyyy";
    static constexpr std::string_view FORMAT_TIMESPAN = "dd\\:hh\\:mm\\:ss";
    static constexpr int MAX_DAYS_DURATION = 36500;

    // 01/01/0001 00:00:00, what every empty or unreadable date text reads as.
    static DateTime MinValue();

    // Supports the tokens dd, MM, yyyy, HH, mm, ss and literal characters (a backslash quotes the next one).
    static std::string SerializeDateTime(DateTime dt, std::string_view format = FORMAT_DATE);
    static std::string SerializeTimeSpan(TimeSpan ts);

    // Exact parses: any text that does not match the format digit for digit gives MinValue() / a zero span.
    static DateTime ParseDateTime(std::string_view value, std::string_view format = FORMAT_DATE);
    static TimeSpan ParseTimeSpan(std::string_view value);

    // The clock every stored UTC date is taken from; tests replace it with a manual one.
    using NowFunction = DateTime (*)();
    static DateTime UtcNow();
    static void SetUtcNowSource(NowFunction source);
    static void ResetUtcNowSource();

    static int DayOfMonth(DateTime dt);
    static double TotalHours(TimeSpan ts);
};

} // namespace Torvane::Utility::TimeOfDay
