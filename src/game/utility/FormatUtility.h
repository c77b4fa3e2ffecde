#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/utility/DateTimeUtility.h"

namespace Torvane::Utility {

class FormatUtility {
public:
    // Fixed point with six decimals and a '.' separator, whatever the device's culture (revenue values).
    static std::string FormatNumber(double number);

    // Resolves a localisation key ("days_short", ...) to its text; the localisation manager supplies it.
    using TextLookup = std::function<std::string(std::string_view key)>;

    // The two largest units of a span: "2d 5h", "5h 3m" or "7m 9s" with the localised short unit words.
    static std::string FormatRemainingTime(TimeOfDay::TimeSpan span, const TextLookup& text);
};

} // namespace Torvane::Utility
