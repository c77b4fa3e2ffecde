#pragma once

#include "platform/core/Log.h"

#include <exception>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace Torvane::Platform {

// Runs a callback from the frame loop; an exception is logged with its context (and the callee's name, as in
// "[Runtime] Update of 'board'") and goes no further, so no failure of game code stops the frame. The text
// is only built on failure. Returns false when the callback threw.
template <class F>
bool Guarded(std::string_view context, std::string_view name, F&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Log::Error(name.empty() ? fmt::format("{} failed: {}", context, e.what())
                                : fmt::format("{} '{}' failed: {}", context, name, e.what()));
    } catch (...) {
        Log::Error(name.empty() ? fmt::format("{} failed with an unknown error", context)
                                : fmt::format("{} '{}' failed with an unknown error", context, name));
    }
    return false;
}

// The same without a callee name.
template <class F>
bool Guarded(std::string_view context, F&& callback) {
    return Guarded(context, std::string_view(), std::forward<F>(callback));
}

} // namespace Torvane::Platform
