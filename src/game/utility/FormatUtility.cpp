/*
 * Turns numbers and time spans into text. A span is cut to whole seconds and split into units, and
 * the caller's lookup supplies the unit words.
 */
#include "game/utility/FormatUtility.h"

#include <fmt/format.h>

namespace Torvane::Utility {

std::string FormatUtility::FormatNumber(double number) {
    return fmt::format("{:.6f}", number);
}

std::string FormatUtility::FormatRemainingTime(TimeOfDay::TimeSpan span, const TextLookup& text) {
    using namespace std::chrono;
    const auto totalSeconds = duration_cast<seconds>(span).count();
    const auto days = totalSeconds / 86400;
    const auto hours = (totalSeconds / 3600) % 24;
    const auto minutes = (totalSeconds / 60) % 60;
    const auto secs = totalSeconds % 60;
    // Smaller units are dropped, not rounded: 183900 seconds are 2 days, 3 hours and 5 minutes,
    // and only the days and hours are shown.
    if (days > 0) return fmt::format("{}{} {}{}", days, text("days_short"), hours, text("hours_short"));
    if (hours > 0)
        return fmt::format("{}{} {}{}", hours, text("hours_short"), minutes, text("minutes_short"));
    return fmt::format("{}{} {}{}", minutes, text("minutes_short"), secs, text("seconds_short"));
}

} // namespace Torvane::Utility
