/*
 * Keeps timers as shared entries in one list, while callers hold only weak handles to them.
 * Cancelling, through a handle or by owner, just sets a flag; the frame phase skips flagged
 * entries, fires the due ones and sweeps the list afterwards. Due times are read on the clock the
 * timer chose, scaled or unscaled, so the frame's time must be updated before the phase runs.
 */
#include "platform/core/TimerService.h"

#include "platform/core/Guarded.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace Torvane::Platform {

struct TimerEntry {
    Owner owner;
    double due = 0.0;
    double interval = 0.0;
    bool repeating = false;
    bool unscaled = false;
    bool cancelled = false;
    std::int64_t createdFrame = 0;
    std::function<void()> action;
};

void TimerHandle::Cancel() const {
    if (const auto entry = m_entry.lock()) entry->cancelled = true;
}

bool TimerHandle::IsActive() const {
    const auto entry = m_entry.lock();
    return entry && !entry->cancelled && entry->owner.Lives();
}

TimerService::TimerService(Runtime& runtime) : m_runtime(runtime) {}

TimerService::~TimerService() {
    Shutdown();
}

double TimerService::Now(bool unscaled) const {
    return unscaled ? m_runtime.GetTime().UnscaledTime() : m_runtime.GetTime().GameTime();
}

TimerHandle TimerService::Add(Owner owner, double delay, double interval, bool repeating,
                              std::function<void()> action, bool unscaled) {
    // A refused timer yields an empty handle, on which Cancel does nothing and IsActive is false.
    if (!action || m_shutDown || !owner.Lives()) return {};
    auto entry = std::make_shared<TimerEntry>();
    entry->owner = std::move(owner);
    entry->due = Now(unscaled) + std::max(0.0, delay);
    entry->interval = std::max(0.0, interval);
    entry->repeating = repeating;
    entry->unscaled = unscaled;
    entry->createdFrame = m_runtime.GetTime().FrameCount();
    entry->action = std::move(action);
    m_entries.push_back(entry);
    return TimerHandle(entry);
}

TimerHandle TimerService::Invoke(Owner owner, double delay, std::function<void()> action, bool unscaled) {
    return Add(std::move(owner), delay, 0.0, false, std::move(action), unscaled);
}

TimerHandle TimerService::InvokeRepeating(Owner owner, double delay, double interval,
                                          std::function<void()> action, bool unscaled) {
    return Add(std::move(owner), delay, interval, true, std::move(action), unscaled);
}

std::size_t TimerService::CancelAll(const Object& owner) {
    std::size_t cancelled = 0;
    for (const auto& entry : m_entries)
        if (!entry->cancelled && entry->owner.Is(owner)) {
            entry->cancelled = true;
            ++cancelled;
        }
    return cancelled;
}

std::size_t TimerService::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->cancelled && e->owner.Lives(); }));
}

void TimerService::RunFramePhase() {
    const std::int64_t frame = m_runtime.GetTime().FrameCount();
    // Indexed because an action may add timers and reallocate the list. This same pass reaches the
    // new ones, but their createdFrame holds them back.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The copy keeps the entry alive if its action calls Shutdown, which clears the list.
        const auto entry = m_entries[i];
        if (entry->cancelled) continue;
        if (!entry->owner.Lives()) {
            entry->cancelled = true;
            continue;
        }
        if (entry->createdFrame >= frame || Now(entry->unscaled) + 1e-7 < entry->due) continue;
        // Updated before the call, so a one-shot timer already reads as inactive inside its own
        // action. The next due time counts from the last one, not from now: due 1.0, interval 0.5,
        // fired at 1.2 gives 1.5. After a hitch, missed calls catch up one per frame.
        if (entry->repeating)
            entry->due += entry->interval;
        else
            entry->cancelled = true;
        Guarded("[Timers] timer call", entry->action);
    }
    std::erase_if(m_entries, [](const auto& e) { return e->cancelled; });
}

void TimerService::Shutdown() {
    m_shutDown = true;
    m_entries.clear();
}

} // namespace Torvane::Platform
