#include "game/analytics/AdsLogger.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Torvane::Analytics {

std::string AdsLogger::Format(std::string_view message) {
    return fmt::format("[{0}] {1}", TAG, message);
}

// The ad subsystem's output is off: the lines are formatted by callers that want them, never written.
void AdsLogger::Log(std::string_view /*message*/) {}
void AdsLogger::LogWarning(std::string_view /*message*/) {}
void AdsLogger::LogError(std::string_view /*message*/) {}

bool AdsLogger::logEnabled() {
    return Platform::Log::IsOutputEnabled();
}

} // namespace Torvane::Analytics
