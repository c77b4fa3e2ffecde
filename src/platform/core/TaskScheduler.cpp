/*
 * Runs the continuations, callbacks and delays of tasks from one point in the frame loop. A
 * finishing task does not resume its awaiters itself while a scheduler exists: it posts them, and
 * RunFramePhase picks them up. Timed entries wait in a separate list until both their time and
 * their frame have come, and completing them posts further work. Coroutine frames register
 * themselves on creation, which lets Shutdown destroy those still suspended. Without a current
 * scheduler, continuations run on the spot.
 */
#include "platform/core/TaskScheduler.h"

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Task.h"

#include <algorithm>

#include <fmt/format.h>

namespace Torvane::Platform {

std::string DescribeError(const std::exception_ptr& error) {
    if (!error) return {};
    // Rethrowing is the way to look inside an exception_ptr; anything not derived from
    // std::exception has no message to give.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void TaskStateBase::AddContinuation(std::coroutine_handle<> awaiting) {
    if (IsDone()) {
        if (auto* scheduler = TaskScheduler::Current())
            scheduler->Post(awaiting);
        else
            awaiting.resume();
        return;
    }
    m_awaiting.push_back(awaiting);
}

void TaskStateBase::AddCallback(std::function<void()> callback) {
    if (!callback) return;
    // A callback added after the task has finished is posted rather than called here, so the
    // caller never sees it run inside this call while a scheduler exists.
    if (!IsDone()) {
        m_callbacks.push_back(std::move(callback));
        return;
    }
    if (auto* scheduler = TaskScheduler::Current())
        scheduler->Post(std::move(callback));
    else
        Guarded("[Tasks] continuation", callback);
}

void TaskStateBase::Fault(std::exception_ptr error) {
    if (IsDone()) return;
    m_error = std::move(error);
    // Someone awaiting the task receives the error; otherwise it would vanish, so it is logged here.
    if (m_awaiting.empty()) Log::Error(fmt::format("[Tasks] task faulted: {}", DescribeError(m_error)));
    Finish(TaskStatus::Faulted);
}

void TaskStateBase::Finish(TaskStatus status) {
    // The status changes before any waiter is handled, so code resumed directly already sees the
    // task as done. Taking each list out first keeps the loops independent of later additions.
    m_status = status;
    TaskScheduler* scheduler = TaskScheduler::Current();
    for (auto awaiting : std::exchange(m_awaiting, {})) {
        if (scheduler != nullptr)
            scheduler->Post(awaiting);
        else
            awaiting.resume();
    }
    for (auto& callback : std::exchange(m_callbacks, {})) {
        if (scheduler != nullptr)
            scheduler->Post(std::move(callback));
        else
            Guarded("[Tasks] continuation", callback);
    }
}

TaskFrameRegistration::TaskFrameRegistration(std::coroutine_handle<> frame) : m_frame(frame) {
    if (auto* scheduler = TaskScheduler::Current()) {
        scheduler->RegisterFrame(frame);
        m_scheduler = scheduler->Lifetime();
    }
}

TaskFrameRegistration::~TaskFrameRegistration() {
    // The weak pointer expires with the scheduler, so a frame that outlives it skips the call
    // instead of reaching a dead object.
    if (const auto scheduler = m_scheduler.lock()) (*scheduler)->UnregisterFrame(m_frame);
}

void YieldAwaitable::await_suspend(std::coroutine_handle<> awaiting) const {
    if (auto* scheduler = TaskScheduler::Current())
        scheduler->Post(awaiting, true);
    else
        awaiting.resume();
}

Task<> Delay(int milliseconds) {
    TaskSource<> source;
    Task<> task = source.GetTask();
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (milliseconds <= 0) {
        source.SetResult();
    } else if (scheduler == nullptr) {
        Log::Error("[Tasks] Delay without a runtime completes at once");
        source.SetResult();
    } else {
        // The lambda's copy of source shares the task state and keeps it alive until the delay
        // fires, even if the caller drops the task. For example, 250 ms becomes 0.25 seconds.
        scheduler->After(milliseconds / 1000.0, [source]() mutable { source.SetResult(); });
    }
    return task;
}

YieldAwaitable Yield() {
    return {};
}

// Waits one by one, yet the tasks progress independently, so the total time follows the slowest. A
// fault does not end the waiting. The error kept is the first in list order, not in time: if tasks
// 0 and 2 both fail, task 0's is rethrown. An empty list completes at once.
Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

TaskScheduler::TaskScheduler(Runtime& runtime)
    : m_runtime(runtime), m_lifetime(std::make_shared<TaskScheduler*>(this)) {}

TaskScheduler::~TaskScheduler() {
    Shutdown();
}

TaskScheduler* TaskScheduler::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr ? &runtime->Tasks() : nullptr;
}

std::int64_t TaskScheduler::Frame() const {
    return m_runtime.GetTime().FrameCount();
}

void TaskScheduler::Post(std::coroutine_handle<> continuation, bool nextFrame) {
    if (m_shutDown) return;
    // Work posted in frame 10 may run from frame 10 on, or from frame 11 with nextFrame set.
    m_ready.push_back({continuation, {}, Frame() + (nextFrame ? 1 : 0)});
}

void TaskScheduler::Post(std::function<void()> callback, bool nextFrame) {
    if (m_shutDown || !callback) return;
    m_ready.push_back({{}, std::move(callback), Frame() + (nextFrame ? 1 : 0)});
}

void TaskScheduler::After(double seconds, std::function<void()> done) {
    if (m_shutDown) return;
    // The frame bound keeps even a very short delay out of the current frame.
    m_timed.push_back({m_runtime.GetTime().RealtimeSinceStartup() + seconds, Frame() + 1, std::move(done)});
}

void TaskScheduler::Run(Item& item) {
    // An item carries either a handle or a callback. Task coroutines turn their own exceptions
    // into faults, so resume needs no guard for them.
    if (item.continuation)
        item.continuation.resume();
    else
        Guarded("[Tasks] continuation", item.callback);
}

void TaskScheduler::RunFramePhase() {
    const std::int64_t frame = Frame();
    const double now = m_runtime.GetTime().RealtimeSinceStartup();
    // Due delays complete first, so that their continuations run in this same phase.
    if (!m_timed.empty()) {
        // Due entries are moved out before any is run, since a completion may call After and
        // change m_timed.
        std::vector<Timed> due;
        std::erase_if(m_timed, [&](Timed& t) {
            if (t.notBeforeFrame > frame || t.due > now + 1e-9) return false;
            due.push_back(std::move(t));
            return true;
        });
        for (auto& t : due) Guarded("[Tasks] delay", t.done);
    }
    if (m_ready.empty()) return;
    std::vector<Item> batch;
    std::vector<Item> later;
    // Only this batch runs now. Whatever it posts lands in m_ready for the next call, so work that
    // keeps reposting itself cannot stall the frame.
    for (auto& item : std::exchange(m_ready, {}))
        (item.notBeforeFrame <= frame ? batch : later).push_back(std::move(item));
    m_ready = std::move(later);
    for (auto& item : batch) {
        if (m_shutDown) return;
        Run(item);
    }
}

void TaskScheduler::Shutdown() {
    // Set first, so that destructors run by the destroyed frames cannot queue new work.
    m_shutDown = true;
    m_ready.clear();
    m_timed.clear();
    // Iterates over a copy because destroying a frame unregisters it, and may take other frames
    // with it; the count check skips those already gone.
    const std::vector<void*> frames(m_frames.begin(), m_frames.end());
    for (void* frame : frames) {
        if (m_frames.count(frame) == 0) continue;
        std::coroutine_handle<>::from_address(frame).destroy();
    }
    m_frames.clear();
}

} // namespace Torvane::Platform
