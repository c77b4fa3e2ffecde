#pragma once

#include "platform/core/Object.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Torvane::Platform {

// Hands actions from any thread to the main thread, where the frame loop runs them once per frame in
// posting order. An action posted with an owner is dropped when the owner is gone by the time it would run.
// Posting is safe at any time, also after the runtime has gone (the action is then dropped).
class MainThreadQueue {
public:
    // Actions posted while a drain runs (from an action, or from another thread) run in the same drain, up to
    // this many per frame; the rest wait for the next frame.
    static constexpr std::size_t MAX_ACTIONS_PER_DRAIN = 10'000;

    void Post(std::function<void()> action);
    void Post(std::weak_ptr<const void> owner, std::function<void()> action);
    template <class T>
    void Post(const Handle<T>& owner, std::function<void()> action) {
        Post(std::weak_ptr<const void>(owner.Weak()), std::move(action));
    }

    // Main thread only. Returns the number of actions run.
    std::size_t Drain();
    std::size_t PendingCount() const;
    // Drops what is queued and every later post.
    void Close();

private:
    struct Item {
        std::function<void()> action;
        std::weak_ptr<const void> owner;
        bool owned;
    };
    void Push(Item item);

    mutable std::mutex m_mutex;
    std::deque<Item> m_items;
    std::atomic<bool> m_hasItems{false};
    bool m_closed = false;
};

} // namespace Torvane::Platform
