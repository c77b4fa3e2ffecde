#include "ai/AILogger.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace TorvaneEngine::AI {

namespace {

// Listeners are attached on the main thread and called from the search worker, so they sit behind a lock.
struct LoggerState {
    std::mutex lock;
    std::map<int, AILogger::Listener> listeners;
    int nextId = 1;
    std::atomic<bool> any{false};
};

LoggerState& State() {
    static LoggerState state;
    return state;
}

} // namespace

int AILogger::AddListener(Listener listener) {
    LoggerState& state = State();
    const std::lock_guard guard(state.lock);
    const int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    state.any = true;
    return id;
}

void AILogger::RemoveListener(int id) {
    LoggerState& state = State();
    const std::lock_guard guard(state.lock);
    state.listeners.erase(id);
    state.any = !state.listeners.empty();
}

bool AILogger::HasListeners() {
    return State().any.load(std::memory_order_relaxed);
}

void AILogger::LogMessage(const std::string& message) {
    LoggerState& state = State();
    std::vector<Listener> snapshot;
    {
        const std::lock_guard guard(state.lock);
        for (const auto& [id, listener] : state.listeners) {
            snapshot.push_back(listener);
        }
    }
    for (const auto& listener : snapshot) {
        listener(message);
    }
}

} // namespace TorvaneEngine::AI
