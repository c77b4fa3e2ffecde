#pragma once

#include "platform/core/Log.h"

#include <exception>
#include <string_view>

#include <fmt/format.h>

namespace Torvane::Platform {

// Runs a callback from the frame loop; an exception is logged with its context and goes no further, so no
// failure of game code stops the frame. Returns false when the callback threw.
template <class F>
bool Guarded(std::string_view context, F&& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("{} failed: {}", context, e.what()));
    } catch (...) {
        Log::Error(fmt::format("{} failed with an unknown error", context));
    }
    return false;
}

} // namespace Torvane::Platform
