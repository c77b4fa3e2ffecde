/*
 * Runs coroutines cooperatively on the frame loop. Start wraps a coroutine in a shared entry and
 * resumes it straight away; during that resume an await_transform overload writes the next wait
 * into the entry, and later frame phases compare it with the clock and frame count and resume it
 * through Step. A return, an exception or a kill leads to Finish, which destroys the coroutine,
 * kills its nested routines and resumes its waiters. Finished entries stay in m_entries until
 * Compact removes them outside any pass, while handles hold weak references.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

namespace Torvane::Platform {
namespace {

// Accumulated frame times carry rounding; a wait that is due within this much counts as due.
constexpr double TIME_EPSILON = 1e-7;

std::string Describe(const RoutineEntry& entry) {
    return entry.tag.empty() ? fmt::format("#{}", entry.id) : fmt::format("'{}'", entry.tag);
}

// The parameters are taken by value because they move into the coroutine frame, where the action
// outlives the DelayedCall that passed it. A kill during the wait destroys the frame, and the
// action is then not called.
Routine DelayedBody(double seconds, bool unscaled, std::function<void()> action) {
    if (unscaled)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    action();
}

} // namespace

// A coroutine handle frees nothing by itself, so the coroutine held so far is destroyed before the
// new one is taken. The exchange empties the source, which keeps one frame from being destroyed
// twice.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    const auto entry = m_entry.lock();
    return entry && !entry->done;
}

// The done check comes before the scheduler pointer is used. Shutdown marks the entries it drops
// as done, so a handle that outlives the scheduler does not follow the pointer.
void RoutineHandle::Kill() const {
    if (const auto entry = m_entry.lock(); entry && !entry->done) entry->scheduler->KillEntry(entry);
}

// Ids start at 1, so 0 means an empty handle or an entry that is gone. A finished routine can
// still report its id until Compact drops its entry.
std::uint64_t RoutineHandle::Id() const {
    const auto entry = m_entry.lock();
    return entry ? entry->id : 0;
}

using Awaiter = Routine::promise_type::Awaiter;

Awaiter Routine::promise_type::await_transform(NextFrame) {
    entry->scheduler->SetWait(*entry, RoutineWait::NextFrame);
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitFrames wait) {
    entry->scheduler->SetWait(*entry, RoutineWait::Frames);
    // The wait lasts at least one frame: at frame 10, WaitFrames{3} targets frame 13 and
    // WaitFrames{0} targets frame 11.
    entry->targetFrame = entry->waitFrame + std::max(1, wait.frames);
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    entry->scheduler->SetWait(*entry, RoutineWait::Seconds);
    entry->until = entry->scheduler->m_runtime.GetTime().GameTime() + wait.seconds;
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    entry->scheduler->SetWait(*entry, RoutineWait::SecondsRealtime);
    entry->until = entry->scheduler->m_runtime.GetTime().UnscaledTime() + wait.seconds;
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    entry->scheduler->SetWait(*entry, RoutineWait::EndOfFrame);
    const FramePhase phase = entry->scheduler->m_runtime.CurrentPhase();
    // This relies on the numeric order of FramePhase. A wait begun in frame 10 during Update ends
    // in frame 10; one begun during EndOfFrame, Destroy or Idle ends in frame 11.
    const bool thisFrame = phase != FramePhase::Idle && phase < FramePhase::EndOfFrame;
    entry->targetFrame = entry->waitFrame + (thisFrame ? 0 : 1);
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitUntil wait) {
    entry->scheduler->SetWait(*entry, RoutineWait::Until);
    // SetWait empties the stored condition, so the new one must be moved in after that call.
    entry->condition = std::move(wait.condition);
    return {false};
}

Awaiter Routine::promise_type::await_transform(WaitWhile wait) {
    entry->scheduler->SetWait(*entry, RoutineWait::While);
    entry->condition = std::move(wait.condition);
    return {false};
}

Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    const auto target = other.Entry().lock();
    // A finished or vanished target makes the awaiter ready, and the routine carries on without
    // suspending.
    if (!target || target->done) return {true};
    // Waiting for its own end would never finish, so the await is skipped with a warning.
    if (target.get() == entry) {
        Log::Warning(fmt::format("[Routines] routine {} cannot wait for itself", Describe(*entry)));
        return {true};
    }
    entry->scheduler->SetWait(*entry, RoutineWait::Routine);
    entry->awaited = target;
    // The target's list lets Finish resume this routine at once. The awaited reference set above
    // is what IsReady polls if that resume was held back by a pause.
    target->waiters.push_back(entry->weak_from_this());
    return {false};
}

// The nested routine takes its parent's owner and tag, so killing by either reaches both. Start
// already runs it up to its first wait; if it ended there or was refused, the parent continues
// without suspending.
Awaiter Routine::promise_type::await_transform(Routine nested) {
    RoutineScheduler& scheduler = *entry->scheduler;
    const RoutineHandle child = scheduler.Start(std::move(nested), entry->owner, entry->tag);
    if (!child.IsRunning()) return {true};
    // Recorded so that Finish can kill the child when the parent ends first.
    entry->nested.push_back(child.Entry());
    return await_transform(child);
}

RoutineScheduler::RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {}

RoutineScheduler::~RoutineScheduler() {
    Shutdown();
}

void RoutineScheduler::Shutdown() {
    m_shutDown = true;
    // The flag and the emptied list come before any destroy, because destroying a coroutine runs
    // the destructors of its locals. A Start from there is refused, and a Kill finds its entry
    // done. A second call finds no entries.
    for (const auto& entry : std::exchange(m_entries, {})) {
        entry->done = true;
        if (entry->handle) std::exchange(entry->handle, {}).destroy();
    }
}

// Clears what the previous wait left in condition and awaited. The deadline and target frame stay
// as they are, since the waits that read them set them right after this call.
void RoutineScheduler::SetWait(RoutineEntry& entry, RoutineWait wait) {
    entry.wait = wait;
    entry.waitFrame = m_runtime.GetTime().FrameCount();
    entry.condition = {};
    entry.awaited.reset();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Owner owner, std::string tag) {
    // From here this function owns the coroutine, so each refusal below has to destroy it.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (m_shutDown) {
        handle.destroy();
        return {};
    }
    if (!owner.Allows()) {
        Log::Warning(
            fmt::format("[Routines] routine '{}' not started: its owner is destroyed or inactive", tag));
        handle.destroy();
        return {};
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->scheduler = this;
    entry->id = m_nextId++;
    entry->handle = handle;
    entry->owner = std::move(owner);
    entry->tag = std::move(tag);
    // The await_transform overloads reach the scheduler through this pointer, so it must be set
    // before the first Step.
    handle.promise().entry = entry.get();
    m_entries.push_back(entry);
    Step(entry);
    return RoutineHandle(entry);
}

RoutineHandle RoutineScheduler::DelayedCall(double seconds, std::function<void()> action, Owner owner,
                                            bool unscaled, std::string tag) {
    if (!action) return {};
    return Start(DelayedBody(seconds, unscaled, std::move(action)), std::move(owner), std::move(tag));
}

// Resumes the coroutine until it suspends again or ends. The running flag turns a nested Step into
// a no-op and makes a kill from inside wait until the resume has returned.
void RoutineScheduler::Step(const std::shared_ptr<RoutineEntry>& entry) {
    if (entry->done || entry->running) return;
    entry->running = true;
    // Reset so that a suspension which set no wait can be told apart below. Nothing would ever
    // wake such a routine, so it is finished.
    entry->wait = RoutineWait::None;
    entry->handle.resume();
    entry->running = false;
    if (entry->handle.done() || entry->killed || entry->wait == RoutineWait::None) Finish(entry);
}

// Sets done first, so calls that come back here while the coroutine is destroyed return at once.
// Waiters are resumed the same way whether the routine returned, failed or was killed.
void RoutineScheduler::Finish(const std::shared_ptr<RoutineEntry>& entry) {
    if (entry->done) return;
    entry->done = true;
    if (entry->handle) {
        // The exception is stored in the promise, which dies with the coroutine, so it is copied
        // out before the destroy.
        const std::exception_ptr failure = entry->handle.promise().exception;
        std::exchange(entry->handle, {}).destroy();
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                Log::Error(fmt::format("[Routines] routine {} failed: {}", Describe(*entry), e.what()));
            } catch (...) {
                Log::Error(
                    fmt::format("[Routines] routine {} failed with an unknown error", Describe(*entry)));
            }
        }
    }
    if (m_shutDown) return;
    for (const auto& weak : std::exchange(entry->nested, {}))
        if (const auto child = weak.lock()) KillEntry(child);
    // A routine waiting for this one goes on at once, as if the wait had been a call.
    for (const auto& weak : std::exchange(entry->waiters, {})) {
        const auto waiter = weak.lock();
        // A waiter may have ended or moved on to another wait since it registered; both checks
        // keep it from being woken out of that newer wait.
        if (!waiter || waiter->done || waiter->wait != RoutineWait::Routine) continue;
        if (waiter->awaited.lock() != entry) continue;
        if (!waiter->owner.Allows())
            KillEntry(waiter);
        else if (!m_paused)
            Step(waiter);
    }
}

void RoutineScheduler::KillEntry(const std::shared_ptr<RoutineEntry>& entry) {
    if (entry->done) return;
    entry->killed = true;
    // A routine that kills itself ends when it next suspends.
    if (!entry->running) Finish(entry);
}

void RoutineScheduler::Kill(const RoutineHandle& handle) {
    handle.Kill();
}

std::size_t RoutineScheduler::KillWhere(const std::function<bool(const RoutineEntry&)>& match) {
    // Select first: killing an outer routine also ends the routines nested in it.
    std::vector<std::shared_ptr<RoutineEntry>> selected;
    for (const auto& entry : m_entries)
        if (!entry->done && !entry->killed && match(*entry)) selected.push_back(entry);
    // An outer routine stands before the ones nested in it, having started earlier. If both match,
    // ending the outer one ends the inner one too, whose own KillEntry then does nothing; the
    // returned count is still 2.
    for (const auto& entry : selected) KillEntry(entry);
    return selected.size();
}

std::size_t RoutineScheduler::KillByTag(std::string_view tag) {
    return KillWhere([tag](const RoutineEntry& e) { return e.tag == tag; });
}

std::size_t RoutineScheduler::KillByOwner(const Object& owner) {
    return KillWhere([&owner](const RoutineEntry& e) { return e.owner.Is(owner); });
}

std::size_t RoutineScheduler::KillAll() {
    return KillWhere([](const RoutineEntry&) { return true; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->done; }));
}

std::size_t RoutineScheduler::CountByTag(std::string_view tag) const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                  [&](const auto& e) { return !e->done && e->tag == tag; }));
}

// Decides whether a wait is over without changing the entry. The user's condition runs in here and
// may throw, which RunFramePhase catches.
bool RoutineScheduler::IsReady(RoutineEntry& entry) const {
    const Time& time = m_runtime.GetTime();
    const std::int64_t frame = time.FrameCount();
    // Keeps a wait from ending in the frame it began. A NextFrame wait begun during Update of
    // frame 10 is still pending in that frame's routine phase and ends in frame 11; a wait of 0
    // seconds does the same.
    const bool later = frame > entry.waitFrame;
    switch (entry.wait) {
    case RoutineWait::None: return false;
    case RoutineWait::NextFrame: return later;
    case RoutineWait::Frames: return frame >= entry.targetFrame;
    case RoutineWait::Seconds: return later && time.GameTime() + TIME_EPSILON >= entry.until;
    case RoutineWait::SecondsRealtime: return later && time.UnscaledTime() + TIME_EPSILON >= entry.until;
    // Left to RunEndOfFramePhase, which tests the target frame itself.
    case RoutineWait::EndOfFrame: return false;
    case RoutineWait::Until: return later && entry.condition();
    case RoutineWait::While: return later && !entry.condition();
    case RoutineWait::Routine: {
        const auto awaited = entry.awaited.lock();
        return !awaited || awaited->done;
    }
    }
    return false;
}

void RoutineScheduler::RunFramePhase() {
    ++m_iterating;
    // Routines started during the pass join the end and have already run up to their first wait.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // A copy, not a reference: a Start during Step may reallocate m_entries.
        const std::shared_ptr<RoutineEntry> entry = m_entries[i];
        if (entry->done || entry->running) continue;
        // Checked ahead of the pause, so routines of a vanished owner are killed even while the
        // scheduler is paused.
        if (!entry->owner.Allows()) {
            KillEntry(entry);
            continue;
        }
        if (m_paused) continue;
        bool ready = false;
        try {
            ready = IsReady(*entry);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("[Routines] wait condition of {} failed: {}", Describe(*entry), e.what()));
            KillEntry(entry);
            continue;
        } catch (...) {
            Log::Error(fmt::format("[Routines] wait condition of {} failed", Describe(*entry)));
            KillEntry(entry);
            continue;
        }
        if (ready) Step(entry);
    }
    --m_iterating;
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    ++m_iterating;
    const std::int64_t frame = m_runtime.GetTime().FrameCount();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::shared_ptr<RoutineEntry> entry = m_entries[i];
        if (entry->done || entry->running || entry->wait != RoutineWait::EndOfFrame) continue;
        if (!entry->owner.Allows()) {
            KillEntry(entry);
            continue;
        }
        // A routine that waits for the end of frame again during this pass targets the next frame,
        // so it is not stepped twice. The comparison is not strict because a pause may have let
        // the target frame go by.
        if (!m_paused && entry->targetFrame <= frame) Step(entry);
    }
    --m_iterating;
    Compact();
}

void RoutineScheduler::Compact() {
    // The passes walk m_entries by index and can nest, so removal waits until the outermost one
    // has ended; otherwise entries would shift and be skipped.
    if (m_iterating == 0) std::erase_if(m_entries, [](const auto& e) { return e->done; });
}

} // namespace Torvane::Platform
