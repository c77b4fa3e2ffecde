/*
 * Plays value tweens and sequences from per-frame time steps. Advance takes a top-level tween
 * through its delay, adds to its elapsed time and calls Render, which picks the loop and passes a
 * position within it to ApplyAt. A sequence's ApplyAt eases that position and hands it to its
 * children through RenderNested, so children are placed from the parent's time rather than by
 * steps of their own. Completion, killing and a lost target meet in End, which runs OnKill once.
 */
#include "platform/core/Tween.h"

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Torvane::Platform {
namespace {

constexpr double TIME_EPSILON = 1e-7;

void Call(const std::function<void()>& callback, std::string_view what) {
    if (callback) Guarded(what, callback);
}

} // namespace

// The manager's default easing is taken once, here; a later change of the default leaves this
// tween alone.
Tween::Tween(TweenManager& manager, Owner target)
    : m_manager(manager), m_target(std::move(target)), m_ease(manager.DefaultEase()) {}

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetEase(std::string_view name) {
    if (const auto ease = EaseFromName(name))
        m_ease = *ease;
    else
        Log::Warning(fmt::format("[Tween] unknown easing '{}'", name));
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    m_delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? INFINITE_LOOPS : std::max(1, loops);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    m_unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    m_id = std::move(id);
    return *this;
}

Tween& Tween::SetId(int id) {
    m_id = id;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    m_onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    m_onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    m_onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    m_onKill = std::move(callback);
    return *this;
}

double Tween::Duration(bool includeLoops) const {
    const int loops = includeLoops && m_loops > 1 ? m_loops : 1;
    return m_delay + LoopDuration() * loops;
}

double Tween::PlayDuration() const {
    // Infinity keeps Advance from ever seeing a finish. A nested endless tween counts as one loop,
    // which gives it a finite end inside its sequence.
    if (m_loops == INFINITE_LOOPS) return m_nested ? LoopDuration() : std::numeric_limits<double>::infinity();
    return LoopDuration() * m_loops;
}

void Tween::Render(double time) {
    if (!m_started) {
        m_started = true;
        Startup();
        Call(m_onStart, "[Tween] OnStart");
    }
    const double loopDuration = LoopDuration();
    if (loopDuration <= 0.0) {
        ApplyAt(0.0);
        return;
    }
    // With loops of 2 s, time 5 is loop 2 at position 1. The epsilon lets a time a hair short of a
    // boundary count as the next loop.
    int loop = static_cast<int>(std::floor(time / loopDuration + TIME_EPSILON));
    // At the very end of 3 loops the floor gives 3; held at 2, the position is that loop's end,
    // not the start of a fourth.
    if (m_loops != INFINITE_LOOPS) loop = std::min(loop, m_loops - 1);
    if (m_nested && m_loops == INFINITE_LOOPS) loop = 0;
    const double position = std::clamp(time - loop * loopDuration, 0.0, loopDuration);
    const bool yoyo = m_loopType == LoopType::Yoyo;
    if (m_lastLoop >= 0 && loop != m_lastLoop) {
        // Close the loop that just ended before the next one begins.
        ApplyAt(yoyo && m_lastLoop % 2 == 1 ? 0.0 : loopDuration);
        // A yoyo keeps its last position, so a sequence can tell which callbacks it crosses on the
        // way back; a restart must clear it.
        if (!yoyo) OnLoopRestart();
    }
    m_lastLoop = loop;
    ApplyAt(yoyo && loop % 2 == 1 ? loopDuration - position : position);
}

bool Tween::Advance(double scaledDelta, double unscaledDelta) {
    if (m_killed) return false;
    // Tested before the pause, so a paused tween ends with its target too.
    if (!m_target.Lives()) {
        End();
        return false;
    }
    if (!m_playing) return true;
    double delta = m_unscaled ? unscaledDelta : scaledDelta;
    if (m_delayElapsed < m_delay) {
        m_delayElapsed += delta;
        if (m_delayElapsed + TIME_EPSILON < m_delay) return true;
        // Time past the delay is played at once: delay 1, elapsed 0.9 and a step of 0.3 leave 0.2.
        delta = m_delayElapsed - m_delay;
    }
    m_elapsed += delta;
    const double total = PlayDuration();
    const bool finished = m_elapsed + TIME_EPSILON >= total;
    // Landing on the exact total keeps summing errors out of the final value.
    if (finished) m_elapsed = total;
    Render(m_elapsed);
    Call(m_onUpdate, "[Tween] OnUpdate");
    // A callback may have killed the tween, which must not then complete as well.
    if (finished && !m_killed) FinishCompleted();
    return !m_killed;
}

void Tween::RenderNested(double time) {
    if (m_killed) return;
    if (!m_target.Lives()) {
        End();
        return;
    }
    const double local = time - m_delay;
    if (local < 0.0) {
        // Before its place on the time line: untouched until it has played once, then held at its start.
        if (m_started) Render(0.0);
        return;
    }
    const double total = PlayDuration();
    Render(std::min(local, total));
    Call(m_onUpdate, "[Tween] OnUpdate");
    // Completed but not ended, since a looping or reversing sequence has to render this tween
    // again. m_completed holds OnComplete to one call until ResetNested clears it.
    if (local + TIME_EPSILON >= total && !m_completed) {
        m_completed = true;
        Call(m_onComplete, "[Tween] OnComplete");
    }
}

void Tween::ResetNested() {
    m_completed = false;
    // With no previous loop on record, the next Render does not try to close one left from the
    // last pass.
    m_lastLoop = -1;
    OnLoopRestart();
}

void Tween::FinishCompleted() {
    m_completed = true;
    Call(m_onComplete, "[Tween] OnComplete");
    End();
}

void Tween::End() {
    if (m_killed) return;
    // Set before the callback, so a Kill from inside OnKill returns at once.
    m_killed = true;
    Call(m_onKill, "[Tween] OnKill");
}

void Tween::Kill(bool complete) {
    if (m_killed) return;
    if (complete && !m_completed && m_target.Lives()) {
        const double loopDuration = LoopDuration();
        const double end =
            m_loops == INFINITE_LOOPS ? loopDuration * std::max(1, m_lastLoop + 1) : PlayDuration();
        m_delayElapsed = m_delay;
        m_elapsed = end;
        // Jump straight into the last loop: the loops skipped over do not replay their callbacks.
        if (m_lastLoop >= 0 && loopDuration > 0.0)
            m_lastLoop = std::max(0, static_cast<int>(std::ceil(end / loopDuration - TIME_EPSILON)) - 1);
        // For 3 loops of 2 s, end is 6. If the tween had rendered before, m_lastLoop is now 2, the
        // loop that Render(6) picks, so no restart happens.
        Render(end);
        FinishCompleted();
        return;
    }
    End();
}

bool Sequence::Adopt(const TweenPtr& tween) {
    if (!tween || tween.get() == this || tween->m_nested || tween->m_killed || tween->m_started) {
        Log::Warning("[Tween] a sequence only takes fresh tweens that belong to no other sequence");
        return false;
    }
    tween->m_nested = true;
    return true;
}

Sequence& Sequence::Insert(double time, const TweenPtr& tween) {
    if (!Adopt(tween)) return *this;
    const double start = std::max(0.0, time);
    m_children.push_back({start, tween});
    m_lastStart = start;
    // The child's length is read now, so its delay and loops must be set before it is added. A 1.5
    // s tween appended to a 2 s sequence starts at 2 and stretches it to 3.5 s.
    m_duration = std::max(m_duration, start + tween->Duration());
    return *this;
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    return Insert(m_duration, tween);
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    return Insert(m_lastStart, tween);
}

Sequence& Sequence::AppendInterval(double seconds) {
    // Only the end moves: the next Append leaves a gap, while Join still uses the last start.
    m_duration += std::max(0.0, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    const double shift = std::max(0.0, seconds);
    for (auto& child : m_children) child.start += shift;
    for (auto& callback : m_callbacks) callback.time += shift;
    m_duration += shift;
    // Keeps a later Join aligned with the tween that was just shifted.
    m_lastStart += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(m_duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(double time, std::function<void()> callback) {
    if (callback) m_callbacks.push_back({std::max(0.0, time), std::move(callback)});
    m_duration = std::max(m_duration, time);
    return *this;
}

void Sequence::ApplyAt(double position) {
    const double eased =
        m_duration > 0.0 ? Evaluate(GetEase(), static_cast<float>(position / m_duration)) * m_duration : 0.0;
    // Children not yet reached are rewound last-first, so that where several animate one value the
    // earliest one's start value wins; the others then play in order. Indexes: a callback may add children.
    for (std::size_t i = m_children.size(); i-- > 0;) {
        // A copy, because a callback that adds children may move the vector's storage during the
        // call.
        const Child child = m_children[i];
        if (eased < child.start) child.tween->RenderNested(eased - child.start);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const Child child = m_children[i];
        if (eased >= child.start) child.tween->RenderNested(eased - child.start);
    }
    const double last = m_lastPosition;
    for (std::size_t i = 0; i < m_callbacks.size(); ++i) {
        const double time = m_callbacks[i].time;
        // A fresh pass (last below 0) includes callbacks at time 0. Otherwise the old position is
        // excluded and the new one included, in both directions: going from 1 to 2 fires a
        // callback at 2, and turning back from 2 to 1.5 does not fire it again.
        const bool crossed = last < 0.0      ? time <= eased + TIME_EPSILON
                             : eased >= last ? time > last + TIME_EPSILON && time <= eased + TIME_EPSILON
                                             : time < last - TIME_EPSILON && time >= eased - TIME_EPSILON;
        if (!crossed) continue;
        // A copy: the callback may add callbacks to this sequence.
        const std::function<void()> callback = m_callbacks[i].callback;
        Call(callback, "[Tween] sequence callback");
    }
    m_lastPosition = eased;
}

void Sequence::OnLoopRestart() {
    // -1 marks a fresh pass, so callbacks can fire again; resetting the children does the same for
    // their OnComplete.
    m_lastPosition = -1.0;
    for (const auto& child : m_children) child.tween->ResetNested();
}

} // namespace Torvane::Platform
