#pragma once

#include <string>
#include <string_view>

namespace Torvane::Analytics {

// The ad subsystem's logger. Lines read "[Ads] message"; the ad output is off in this build, so nothing is
// written (Format shows what would be). Any thread.
class AdsLogger {
public:
    static constexpr std::string_view TAG = "Ads";

    static std::string Format(std::string_view message);
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    // Follows the platform log's output switch; setting it does nothing.
    static bool logEnabled();
};

} // namespace Torvane::Analytics
