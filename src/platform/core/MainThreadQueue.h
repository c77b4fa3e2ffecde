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
// Re-entrancy: a drain runs what was posted before it began. An action posted while a drain runs (from an
// action, or from another thread) runs in the next drain, never the current one, so an action that posts
// itself again cannot hold up the frame.
// Threads: Post, PendingCount and Close from any thread; Drain on the main thread only.
class MainThreadQueue {
public:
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
