#include "platform/core/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <exception>

#include <fmt/format.h>

namespace Torvane::Platform {

void MainThreadQueue::Post(std::function<void()> action) {
    Push({std::move(action), {}, false});
}

void MainThreadQueue::Post(std::weak_ptr<const void> owner, std::function<void()> action) {
    Push({std::move(action), std::move(owner), true});
}

void MainThreadQueue::Push(Item item) {
    if (!item.action) return;
    std::lock_guard lock(m_mutex);
    if (m_closed) return;
    m_items.push_back(std::move(item));
    m_hasItems.store(true, std::memory_order_release);
}

std::size_t MainThreadQueue::Drain() {
    // Cheap check first: most frames have nothing posted.
    if (!m_hasItems.load(std::memory_order_acquire)) return 0;
    std::deque<Item> batch;
    {
        // Take the whole queue: whatever is posted from here on waits for the next drain.
        std::lock_guard lock(m_mutex);
        batch.swap(m_items);
        m_hasItems.store(false, std::memory_order_release);
    }
    std::size_t ran = 0;
    // Run outside the lock so that an action may post again without deadlock.
    for (Item& item : batch) {
        if (item.owned && item.owner.expired()) continue;
        try {
            item.action();
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[MainThreadQueue] posted action failed: {}", e.what()));
        } catch (...) {
            Log::Error("[MainThreadQueue] posted action failed with an unknown error");
        }
        ++ran;
    }
    return ran;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

void MainThreadQueue::Close() {
    std::deque<Item> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_items);
        m_hasItems.store(false, std::memory_order_release);
    }
}

} // namespace Torvane::Platform
