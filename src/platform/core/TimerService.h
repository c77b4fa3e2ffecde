#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Torvane::Platform {

class Runtime;
struct TimerEntry;

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::weak_ptr<TimerEntry> entry) : m_entry(std::move(entry)) {}
    void Cancel() const;
    bool IsActive() const;

private:
    std::weak_ptr<TimerEntry> m_entry;
};

// Delayed and repeating calls bound to an owner, fired in the Timers phase. A timer stops for good when
// it is cancelled or its owner is destroyed; an inactive owner keeps its timers. A call fires at most
// once per frame, never in the frame the timer was made.
class TimerService {
public:
    explicit TimerService(Runtime& runtime);
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;
    ~TimerService();

    TimerHandle Invoke(Owner owner, double delay, std::function<void()> action, bool unscaled = false);
    TimerHandle InvokeRepeating(Owner owner, double delay, double interval, std::function<void()> action,
                                bool unscaled = false);
    std::size_t CancelAll(const Object& owner);
    std::size_t ActiveCount() const;

    // Frame-loop hooks.
    void RunFramePhase();
    void Shutdown();

private:
    TimerHandle Add(Owner owner, double delay, double interval, bool repeating, std::function<void()> action,
                    bool unscaled);
    double Now(bool unscaled) const;

    Runtime& m_runtime;
    std::vector<std::shared_ptr<TimerEntry>> m_entries;
    bool m_shutDown = false;
};

} // namespace Torvane::Platform
