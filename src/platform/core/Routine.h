#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Torvane::Platform {

class RoutineScheduler;
struct RoutineEntry;

// Waits a routine can co_await. Each resumes the routine in the Routines phase of a later frame, except
// WaitForEndOfFrame (the EndOfFrame phase of this frame) and a finished routine (at once).
struct NextFrame {};
struct WaitFrames {
    int frames = 1;
};
struct WaitForSeconds {
    double seconds = 0.0;
};
// Unscaled time: runs on while the time scale is 0.
struct WaitForSecondsRealtime {
    double seconds = 0.0;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine;

// Refers to a started routine; empty (never running) when the start was refused.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : m_entry(std::move(entry)) {}

    bool IsRunning() const;
    // Killing an ended or empty routine does nothing.
    void Kill() const;
    std::uint64_t Id() const;
    const std::weak_ptr<RoutineEntry>& Entry() const { return m_entry; }

private:
    std::weak_ptr<RoutineEntry> m_entry;
};

// The return type of a routine (a coroutine stepped by the frame scheduler). Nothing runs until it is
// started with RoutineScheduler::Start (or Component::StartRoutine), which runs it to its first wait.
// co_await another Routine starts it with the same owner and tag and waits for it to end; killing the
// outer routine kills the inner one.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(NextFrame wait);
        Awaiter await_transform(WaitFrames wait);
        Awaiter await_transform(WaitForSeconds wait);
        Awaiter await_transform(WaitForSecondsRealtime wait);
        Awaiter await_transform(WaitForEndOfFrame wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(WaitWhile wait);
        Awaiter await_transform(const RoutineHandle& other);
        Awaiter await_transform(Routine nested);

        RoutineEntry* entry = nullptr;
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }
    bool IsValid() const { return static_cast<bool>(m_handle); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

} // namespace Torvane::Platform
