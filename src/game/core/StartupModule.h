#pragma once

#include "platform/core/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Torvane::Core {

// How the loader treats a start-up module that is slow or fails.
enum class ModuleKind : std::uint8_t {
    // Engine tables and the player's data: never skipped; a failure (or no end within the core limit) stops
    // the start-up with an error on the loading screen, so the game never runs on missing data.
    Core = 0,
    // Waits on the network: skipped once the shared time-out is used up; a failure is logged and reported.
    NetworkWaiting = 1,
};

// One step of the start-up: a name for the log and the task that initialises it.
struct StartupModule {
    std::string name;
    ModuleKind kind = ModuleKind::Core;
    std::function<Platform::Task<>()> initialize;
};

// Why the start-up stopped.
struct ModuleFailure {
    std::string module;
    std::string reason;
};

} // namespace Torvane::Core
