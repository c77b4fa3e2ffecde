#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

#include "game/core/SceneSingleton.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Object.h"

namespace Torvane::Utility {

// Hands actions from any thread (SDK callbacks, save-error reports) to the main thread. Posts from other
// threads, and from the main thread between frames, go into the runtime's one main-thread queue and run in
// posting order in the next frame's MainThread phase; a post from the main thread inside a frame (an
// update, an action of the running drain) runs in the next frame too, on a runtime timer bound to its
// target. Each action names the scene object it works on; it is dropped when it names none, or when that
// object is destroyed by the time it would run.
//
// Threads: ExecuteInUpdate and ExecuteInUpdateInternal from any thread; everything else on the main thread.
class EventExecutor final : public SceneSingleton<EventExecutor> {
public:
    static constexpr std::size_t INITIAL_CAPACITY = 512;

    // Any thread. False when the action was dropped at once (empty, unowned, or no executor registered).
    static bool ExecuteInUpdate(const Platform::Owner& owner, std::function<void()> action);
    bool ExecuteInUpdateInternal(const Platform::Owner& owner, std::function<void()> action);

    // Actions waiting in the runtime's main-thread queue. Main thread only.
    std::size_t PendingCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool Post(const std::shared_ptr<Platform::MainThreadQueue>& queue, bool onMainThread,
                     const Platform::Owner& owner, std::function<void()> action);

    std::shared_ptr<Platform::MainThreadQueue> m_queue;
    std::thread::id m_mainThread;
};

} // namespace Torvane::Utility
