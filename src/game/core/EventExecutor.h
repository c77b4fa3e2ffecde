#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "game/core/SceneSingleton.h"
#include "platform/core/Object.h"

namespace Torvane::Utility {

// Hands actions from any thread (SDK callbacks, save-error reports) to the main thread, where they run in
// posting order during the executor's update. Each action names the scene object it works on; it is dropped
// when it names none or that object is gone by the time it would run.
class EventExecutor final : public SceneSingleton<EventExecutor> {
public:
    static constexpr std::size_t INITIAL_CAPACITY = 512;

    // Any thread. False when the action was dropped at once (empty, unowned, or no executor registered).
    static bool ExecuteInUpdate(Platform::Owner owner, std::function<void()> action);
    bool ExecuteInUpdateInternal(Platform::Owner owner, std::function<void()> action);

    std::size_t PendingCount() const;

protected:
    void Awake() override;
    // Runs what was queued before this drain began; actions posted while it runs wait for the next frame.
    void Update() override;
    void OnDestroy() override;

private:
    struct Item {
        Platform::Owner owner;
        std::function<void()> action;
    };

    struct Queue {
        mutable std::mutex lockobj;
        std::vector<Item> actionsInQueue;
        std::atomic<bool> queueEmpty{true};
    };

    // Posters on other threads reach the queue through this shared handle, never through the scene.
    static bool Push(Queue& queue, Platform::Owner owner, std::function<void()> action);
    static std::shared_ptr<Queue> RegisteredQueue();
    static void SetRegisteredQueue(std::shared_ptr<Queue> queue);

    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
    std::vector<Item> m_draining;
};

} // namespace Torvane::Utility
