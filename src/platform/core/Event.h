#pragma once

#include "platform/core/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace Torvane::Platform {

// Ends one subscription when it is destroyed or Unsubscribe() is called; Detach() keeps the handler for
// the life of the event. Safe to outlive the event.
class [[nodiscard]] EventSubscription {
public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    EventSubscription(EventSubscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { Unsubscribe(); }

    void Unsubscribe() {
        if (auto cancel = std::exchange(m_cancel, {})) cancel();
    }
    void Detach() { m_cancel = {}; }
    bool IsActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// A multicast event for the main thread. Raise() works on a snapshot of the handlers, so a handler may
// subscribe or unsubscribe anything, itself included; a handler removed during a raise is not called after
// its removal. A handler that throws is logged and the others still run.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventSubscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        m_state->entries.push_back(entry);
        std::weak_ptr<State> state = m_state;
        std::weak_ptr<Entry> weakEntry = entry;
        return EventSubscription([state, weakEntry] {
            auto s = state.lock();
            auto e = weakEntry.lock();
            if (!s || !e) return;
            e->active = false;
            std::erase(s->entries, e);
        });
    }

    void Raise(Args... args) const {
        if (m_state->entries.empty()) return;
        const auto snapshot = m_state->entries;
        for (const auto& entry : snapshot) {
            if (!entry->active) continue;
            try {
                entry->handler(args...);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("[Event] handler failed: {}", e.what()));
            } catch (...) {
                Log::Error("[Event] handler failed with an unknown error");
            }
        }
    }

    std::size_t HandlerCount() const { return m_state->entries.size(); }
    bool HasHandlers() const { return !m_state->entries.empty(); }
    void Clear() {
        for (auto& entry : m_state->entries) entry->active = false;
        m_state->entries.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace Torvane::Platform
