#pragma once

#include "platform/core/Task.h"

namespace Torvane::Core {

// The first start-up module: the rules engine's attack and board tables, the AI's tables and the opening
// book, each step after a 1 ms delay so that the loading screen keeps drawing. An error in a step fails the
// task. Main thread only.
class CoreModule {
public:
    static Platform::Task<> Initialize();
};

} // namespace Torvane::Core
