/*
 * Converts dates and spans to their stored texts and back, and supplies the current time. Writing
 * and reading a date both go through WalkFormat with the same format string, so the two directions
 * agree on tokens and literals. A text that fails to parse turns into MinValue() or a zero span
 * instead of an error. The clock is one function pointer shared by the whole process.
 */
#include "game/utility/DateTimeUtility.h"

#include <atomic>
#include <cmath>

#include <fmt/format.h>

namespace Torvane::Utility::TimeOfDay {

namespace {

using namespace std::chrono;

DateTime SystemNow() {
    return time_point_cast<TimeSpan>(system_clock::now());
}

// Atomic so that one thread can swap the clock while another reads it. It never holds null, which
// lets UtcNow call it unchecked.
std::atomic<DateTimeUtility::NowFunction> g_nowSource{&SystemNow};

struct Fields {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads exactly `count` decimal digits; no signs, no spaces.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
    // pos and out change only on success, so a failed read leaves both as they were.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

// Walks a format string; calls onToken(tokenChar, width) for the tokens and onLiteral(char) for the rest.
template <class OnToken, class OnLiteral>
bool WalkFormat(std::string_view format, OnToken&& onToken, OnLiteral&& onLiteral) {
    // A run of one token letter is reported once with its length: "dd/MM" gives token d of width
    // 2, literal '/', then token M of width 2. A callback that answers false ends the walk, and
    // the walk then answers false too.
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\\' && i + 1 < format.size()) {
            if (!onLiteral(format[i + 1])) return false;
            i += 2;
            continue;
        }
        // Lower-case h is not a token, so FORMAT_TIMESPAN cannot be walked here; the span
        // functions fix that layout in their own code.
        if (c == 'd' || c == 'M' || c == 'y' || c == 'H' || c == 'm' || c == 's') {
            std::size_t width = 1;
            while (i + width < format.size() && format[i + width] == c) ++width;
            if (!onToken(c, width)) return false;
            i += width;
            continue;
        }
        if (!onLiteral(c)) return false;
        ++i;
    }
    return true;
}

} // namespace

DateTime DateTimeUtility::MinValue() {
    return DateTime{sys_days{year{1} / January / 1}};
}

std::string DateTimeUtility::SerializeDateTime(DateTime dt, std::string_view format) {
    // floor rather than a truncating cast keeps dates before 1970 right: one second before the
    // epoch is 31/12/1969 with 23:59:59 left over, not 01/01/1970 with minus one second.
    const auto days = floor<std::chrono::days>(dt);
    const year_month_day ymd{days};
    const hh_mm_ss<TimeSpan> time{dt - days};
    std::string out;
    WalkFormat(
        format,
        [&](char token, std::size_t width) {
            int value = 0;
            switch (token) {
            case 'd': value = static_cast<int>(static_cast<unsigned>(ymd.day())); break;
            case 'M': value = static_cast<int>(static_cast<unsigned>(ymd.month())); break;
            case 'y': value = static_cast<int>(ymd.year()); break;
            case 'H': value = static_cast<int>(time.hours().count()); break;
            case 'm': value = static_cast<int>(time.minutes().count()); break;
            default: value = static_cast<int>(time.seconds().count()); break;
            }
            // The token's width is the minimum, padded with zeros: year 5 under yyyy becomes
            // "0005".
            out += fmt::format("{:0{}d}", value, width);
            return true;
        },
        [&](char c) {
            out += c;
            return true;
        });
    return out;
}

std::string DateTimeUtility::SerializeTimeSpan(TimeSpan ts) {
    // Like the original custom span format, the text carries no sign; days widen past two digits.
    const auto total = duration_cast<seconds>(ts < TimeSpan::zero() ? -ts : ts).count();
    // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, written "01:02:03:04".
    const auto days = total / 86400;
    const auto hours = (total / 3600) % 24;
    const auto minutes = (total / 60) % 60;
    const auto secs = total % 60;
    return fmt::format("{:02d}:{:02d}:{:02d}:{:02d}", days, hours, minutes, secs);
}

DateTime DateTimeUtility::ParseDateTime(std::string_view value, std::string_view format) {
    if (value.empty()) return MinValue();
    Fields f;
    // Tokens the format lacks keep these values. A zero day or month would fail the calendar
    // check, while a day-only format rightly reads as midnight.
    f.day = 1;
    f.month = 1;
    f.year = 1;
    std::size_t pos = 0;
    const bool matched = WalkFormat(
        format,
        [&](char token, std::size_t width) {
            int* target = nullptr;
            switch (token) {
            case 'd': target = &f.day; break;
            case 'M': target = &f.month; break;
            case 'y': target = &f.year; break;
            case 'H': target = &f.hour; break;
            case 'm': target = &f.minute; break;
            default: target = &f.second; break;
            }
            return ReadDigits(value, pos, width, *target);
        },
        [&](char c) {
            if (pos >= value.size() || value[pos] != c) return false;
            ++pos;
            return true;
        });
    // The whole text has to be used up, so trailing characters make it unreadable.
    if (!matched || pos != value.size()) return MinValue();
    const year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)},
                             day{static_cast<unsigned>(f.day)}};
    // ok() knows month lengths and leap years: 29/02/2023 is refused, 29/02/2024 passes.
    if (f.year < 1 || !ymd.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return MinValue();
    return DateTime{sys_days{ymd}} + hours{f.hour} + minutes{f.minute} + seconds{f.second};
}

TimeSpan DateTimeUtility::ParseTimeSpan(std::string_view value) {
    // Days take two digits or more (spans up to MAX_DAYS_DURATION are written with more), the rest exactly
    // two.
    std::size_t dayDigits = 0;
    while (dayDigits < value.size() && value[dayDigits] >= '0' && value[dayDigits] <= '9') ++dayDigits;
    // Eight digits at most keep the day count within int.
    if (dayDigits < 2 || dayDigits > 8) return TimeSpan::zero();
    std::size_t pos = 0;
    int days = 0;
    int hrs = 0;
    int mins = 0;
    int secs = 0;
    auto colon = [&]() {
        if (pos >= value.size() || value[pos] != ':') return false;
        ++pos;
        return true;
    };
    // The && chain also fixes the reading order, since each step moves the shared pos:
    // "400:05:06:07" takes three day digits, then a colon and two digits three times.
    const bool ok = ReadDigits(value, pos, dayDigits, days) && colon() && ReadDigits(value, pos, 2, hrs) &&
                    colon() && ReadDigits(value, pos, 2, mins) && colon() &&
                    ReadDigits(value, pos, 2, secs) && pos == value.size();
    if (!ok || hrs > 23 || mins > 59 || secs > 59) return TimeSpan::zero();
    return std::chrono::days{days} + hours{hrs} + minutes{mins} + seconds{secs};
}

DateTime DateTimeUtility::UtcNow() {
    return g_nowSource.load()();
}

void DateTimeUtility::SetUtcNowSource(NowFunction source) {
    g_nowSource.store(source ? source : &SystemNow);
}

void DateTimeUtility::ResetUtcNowSource() {
    g_nowSource.store(&SystemNow);
}

int DateTimeUtility::DayOfMonth(DateTime dt) {
    return static_cast<int>(static_cast<unsigned>(year_month_day{floor<std::chrono::days>(dt)}.day()));
}

double DateTimeUtility::TotalHours(TimeSpan ts) {
    // Keeps the fraction: 90 minutes give 1.5.
    return duration<double, std::ratio<3600>>(ts).count();
}

} // namespace Torvane::Utility::TimeOfDay
