#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/HeadlessHarness.h"

namespace Torvane::Testing {

// Steps frames until the condition holds. Game time stays on the manual clock; only the loopback
// network needs real time, so each frame gives it a millisecond and the bound is real time too.
inline bool StepUntil(Platform::HeadlessHarness& harness, const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        harness.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Torvane::Testing
