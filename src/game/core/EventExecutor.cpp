#include "game/core/EventExecutor.h"

#include <exception>

namespace Torvane::Utility {

namespace {

std::mutex g_registeredMutex;
std::weak_ptr<void> g_registeredQueue;

} // namespace

std::shared_ptr<EventExecutor::Queue> EventExecutor::RegisteredQueue() {
    std::lock_guard lock(g_registeredMutex);
    return std::static_pointer_cast<Queue>(g_registeredQueue.lock());
}

void EventExecutor::SetRegisteredQueue(std::shared_ptr<Queue> queue) {
    std::lock_guard lock(g_registeredMutex);
    g_registeredQueue = queue;
}

bool EventExecutor::ExecuteInUpdate(Platform::Owner owner, std::function<void()> action) {
    const std::shared_ptr<Queue> queue = RegisteredQueue();
    if (!queue) {
        Platform::Log::Warning("[EventExecutor] No executor is registered; the action was dropped");
        return false;
    }
    return Push(*queue, std::move(owner), std::move(action));
}

bool EventExecutor::ExecuteInUpdateInternal(Platform::Owner owner, std::function<void()> action) {
    return Push(*m_queue, std::move(owner), std::move(action));
}

bool EventExecutor::Push(Queue& queue, Platform::Owner owner, std::function<void()> action) {
    // An action without a target object, or whose target is already gone, has nothing to run on.
    if (!action || !owner.IsBound() || owner.IsGone()) return false;
    std::lock_guard lock(queue.lockobj);
    queue.actionsInQueue.push_back(Item{std::move(owner), std::move(action)});
    queue.queueEmpty.store(false, std::memory_order_release);
    return true;
}

std::size_t EventExecutor::PendingCount() const {
    std::lock_guard lock(m_queue->lockobj);
    return m_queue->actionsInQueue.size();
}

void EventExecutor::Awake() {
    if (!RegisterSingleton()) return;
    {
        std::lock_guard lock(m_queue->lockobj);
        m_queue->actionsInQueue.reserve(INITIAL_CAPACITY);
    }
    m_draining.reserve(INITIAL_CAPACITY);
    SetRegisteredQueue(m_queue);
}

void EventExecutor::Update() {
    if (m_queue->queueEmpty.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(m_queue->lockobj);
        m_draining.swap(m_queue->actionsInQueue);
        m_queue->queueEmpty.store(true, std::memory_order_release);
    }
    // No lock is held while the actions run: one of them may wait on a thread that is posting.
    for (Item& item : m_draining) {
        if (item.owner.IsGone()) continue;
        try {
            item.action();
        } catch (const std::exception& e) {
            Platform::Log::Error(fmt::format("[EventExecutor] An action failed: {}", e.what()));
        } catch (...) {
            Platform::Log::Error("[EventExecutor] An action failed with an unknown error");
        }
    }
    m_draining.clear();
}

void EventExecutor::OnDestroy() {
    if (RegisteredQueue() == m_queue) SetRegisteredQueue(nullptr);
    SceneSingleton<EventExecutor>::OnDestroy();
}

} // namespace Torvane::Utility
