#include "game/core/EventExecutor.h"

#include <exception>
#include <mutex>
#include <thread>

#include "platform/core/Runtime.h"

namespace Torvane::Utility {

namespace {

// The queue of the registered executor, for posters on other threads (they cannot reach a runtime's state).
// Held weakly: it reads empty once the runtime that owns the queue is gone.
struct Registration {
    std::mutex mutex;
    std::weak_ptr<Platform::MainThreadQueue> queue;
    std::thread::id mainThread;
};

Registration& Registered() {
    static Registration registration;
    return registration;
}

std::shared_ptr<Platform::MainThreadQueue> RegisteredQueue(bool* onMainThread = nullptr) {
    Registration& r = Registered();
    std::lock_guard lock(r.mutex);
    if (onMainThread) *onMainThread = r.mainThread == std::this_thread::get_id();
    return r.queue.lock();
}

void SetRegisteredQueue(const std::shared_ptr<Platform::MainThreadQueue>& queue) {
    Registration& r = Registered();
    std::lock_guard lock(r.mutex);
    r.queue = queue;
    r.mainThread = queue ? std::this_thread::get_id() : std::thread::id{};
}

void RunGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("[EventExecutor] An action failed: {}", e.what()));
    } catch (...) {
        Platform::Log::Error("[EventExecutor] An action failed with an unknown error");
    }
}

// The runtime that owns `queue` while it runs a frame; called on its main thread only.
Platform::Runtime* RuntimeInFrame(const std::shared_ptr<Platform::MainThreadQueue>& queue) {
    Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
    if (runtime == nullptr || !runtime->IsMainThread() || runtime->MainThread() != queue) return nullptr;
    return runtime->IsInFrame() ? runtime : nullptr;
}

} // namespace

bool EventExecutor::ExecuteInUpdate(const Platform::Owner& owner, std::function<void()> action) {
    bool onMainThread = false;
    const std::shared_ptr<Platform::MainThreadQueue> queue = RegisteredQueue(&onMainThread);
    if (!queue) {
        Platform::Log::Warning("[EventExecutor] No executor is registered; the action was dropped");
        return false;
    }
    return Post(queue, onMainThread, owner, std::move(action));
}

bool EventExecutor::ExecuteInUpdateInternal(const Platform::Owner& owner, std::function<void()> action) {
    return Post(m_queue, std::this_thread::get_id() == m_mainThread, owner, std::move(action));
}

bool EventExecutor::Post(const std::shared_ptr<Platform::MainThreadQueue>& queue, bool onMainThread,
                         const Platform::Owner& owner, std::function<void()> action) {
    // An action without a target object, or whose target is already gone, has nothing to run on.
    if (!queue || !action || !owner.IsBound() || owner.IsGone()) return false;
    auto guarded = [owner, action = std::move(action)] {
        // A target destroyed since the post (its object goes at the end of the frame) gets nothing.
        if (owner.Lives()) RunGuarded(action);
    };
    // A post from the main thread during a frame (an update, or an action of the running drain) waits for
    // the next frame on a timer bound to the target, which goes with the target if it is destroyed first;
    // a drain that ran such posts at once would let one self-posting action hold the frame.
    if (Platform::Runtime* runtime = onMainThread ? RuntimeInFrame(queue) : nullptr) {
        runtime->Timers().Invoke(owner, 0.0, std::move(guarded), true);
        return true;
    }
    queue->Post(std::move(guarded));
    return true;
}

std::size_t EventExecutor::PendingCount() const {
    return m_queue ? m_queue->PendingCount() : 0;
}

void EventExecutor::Awake() {
    if (!RegisterSingleton()) return;
    m_queue = GetRuntime().MainThread();
    m_mainThread = std::this_thread::get_id();
    SetRegisteredQueue(m_queue);
}

void EventExecutor::OnDestroy() {
    if (m_queue && RegisteredQueue() == m_queue) SetRegisteredQueue(nullptr);
    SceneSingleton<EventExecutor>::OnDestroy();
}

} // namespace Torvane::Utility
