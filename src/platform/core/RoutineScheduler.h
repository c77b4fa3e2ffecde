#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

class Runtime;

enum class RoutineWait : std::uint8_t {
    None = 0,
    NextFrame = 1,
    Frames = 2,
    Seconds = 3,
    SecondsRealtime = 4,
    EndOfFrame = 5,
    Until = 6,
    While = 7,
    Routine = 8,
};

// Book-keeping of one started routine; owned by the scheduler.
struct RoutineEntry : std::enable_shared_from_this<RoutineEntry> {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    Routine::Handle handle;
    Owner owner;
    std::string tag;
    RoutineWait wait = RoutineWait::None;
    std::int64_t waitFrame = 0;
    std::int64_t targetFrame = 0;
    double until = 0.0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineEntry> awaited;
    std::vector<std::weak_ptr<RoutineEntry>> waiters;
    std::vector<std::weak_ptr<RoutineEntry>> nested;
    bool running = false;
    bool killed = false;
    bool done = false;
};

// The per-frame routine scheduler. A routine bound to an owner dies (is killed) as soon as the owner is
// destroyed or inactive; starting one on such an owner is refused with a warning. A routine that throws is
// logged and ends. Main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, Owner owner = {}, std::string tag = {});
    // Calls `action` after `seconds` of game time (or unscaled time), unless the owner is gone by then.
    RoutineHandle DelayedCall(double seconds, std::function<void()> action, Owner owner = {},
                              bool unscaled = false, std::string tag = {});

    void Kill(const RoutineHandle& handle);
    std::size_t KillByTag(std::string_view tag);
    std::size_t KillByOwner(const Object& owner);
    std::size_t KillAll();
    // While paused no routine is stepped; waits of seconds keep counting.
    void PauseAll() { m_paused = true; }
    void ResumeAll() { m_paused = false; }
    bool IsPaused() const { return m_paused; }
    std::size_t RunningCount() const;
    std::size_t CountByTag(std::string_view tag) const;

    // Frame-loop hooks.
    void RunFramePhase();
    void RunEndOfFramePhase();
    // Destroys every routine without resuming anything; the runtime calls it first when it goes.
    void Shutdown();

private:
    friend struct Routine::promise_type;
    friend class RoutineHandle;

    bool IsReady(RoutineEntry& entry) const;
    void Step(const std::shared_ptr<RoutineEntry>& entry);
    void Finish(const std::shared_ptr<RoutineEntry>& entry);
    void KillEntry(const std::shared_ptr<RoutineEntry>& entry);
    std::size_t KillWhere(const std::function<bool(const RoutineEntry&)>& match);
    void Compact();
    void SetWait(RoutineEntry& entry, RoutineWait wait);

    Runtime& m_runtime;
    std::vector<std::shared_ptr<RoutineEntry>> m_entries;
    std::uint64_t m_nextId = 1;
    bool m_paused = false;
    bool m_shutDown = false;
    int m_iterating = 0;
};

} // namespace Torvane::Platform
