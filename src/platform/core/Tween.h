#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ease.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Torvane::Platform {

class TweenManager;
class Sequence;

enum class LoopType : std::uint8_t { Restart = 0, Yoyo = 1 };

// A tween id: none, a text ("board_piece_12") or a number.
using TweenId = std::variant<std::monostate, std::string, int>;

// One animation over time: a value tween or a sequence. Created by TweenManager; plays from the frame
// after its creation, after its delay. It dies when it completes, is killed, or its target is destroyed
// (then without completing). Settings return the tween for chaining.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr int INFINITE_LOOPS = -1;

    explicit Tween(TweenManager& manager, Owner target);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease ease);
    // An unknown name logs a warning and keeps the current easing.
    Tween& SetEase(std::string_view name);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetId(std::string id);
    Tween& SetId(int id);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once when the tween starts playing (after its delay), before its first value is applied.
    Tween& OnStart(std::function<void()> callback);
    // Runs once when the tween ends for any reason (completed, killed, target gone).
    Tween& OnKill(std::function<void()> callback);

    // Without completing it stays where it is; completing jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { m_playing = false; }
    void Play() { m_playing = true; }

    bool IsActive() const { return !m_killed; }
    bool IsPlaying() const { return !m_killed && m_playing; }
    bool IsComplete() const { return m_completed; }
    bool IsNested() const { return m_nested; }
    const TweenId& Id() const { return m_id; }
    Ease GetEase() const { return m_ease; }
    // One loop without the delay.
    virtual double LoopDuration() const = 0;
    // With every loop (infinite loops count once) and the delay.
    double Duration(bool includeLoops = true) const;
    // Time played so far, delay excluded.
    double Elapsed() const { return m_elapsed; }
    bool TargetLives() const { return m_target.Lives(); }

protected:
    // Called at the first render; value tweens read their start value here.
    virtual void Startup() {}
    // Puts the animated thing at `position` (0..LoopDuration) of the current loop.
    virtual void ApplyAt(double position) = 0;
    // A restart loop begins again.
    virtual void OnLoopRestart() {}

private:
    friend class TweenManager;
    friend class Sequence;

    // Advances a top-level tween; returns false once it has ended.
    bool Advance(double scaledDelta, double unscaledDelta);
    // Renders at `time` since the end of the delay (clamped to the full duration).
    void Render(double time);
    // Renders a tween nested in a sequence at `time` since its place in the sequence (its delay included).
    void RenderNested(double time);
    void ResetNested();
    void FinishCompleted();
    void End();
    double PlayDuration() const;

    TweenManager& m_manager;
    Owner m_target;
    TweenId m_id;
    Ease m_ease;
    double m_delay = 0.0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    bool m_unscaled = false;
    bool m_playing = true;
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
    bool m_nested = false;
    std::int64_t m_createdFrame = 0;
    double m_delayElapsed = 0.0;
    double m_elapsed = 0.0;
    int m_lastLoop = -1;
    std::function<void()> m_onStart;
    std::function<void()> m_onComplete;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onKill;
};

using TweenPtr = std::shared_ptr<Tween>;

// Interpolates a float, vector or colour from a start to an end value through a setter. The start value is
// either given or read through a getter when the tween starts.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(TweenManager& manager, Owner target, std::function<T()> getter, T from, T to, double duration,
               std::function<void(const T&)> setter)
        : Tween(manager, std::move(target)), m_getter(std::move(getter)), m_from(from), m_to(to),
          m_duration(duration > 0.0 ? duration : 0.0), m_setter(std::move(setter)) {}

    double LoopDuration() const override { return m_duration; }
    const T& From() const { return m_from; }
    const T& To() const { return m_to; }

protected:
    void Startup() override {
        if (m_getter) m_from = m_getter();
    }
    void ApplyAt(double position) override {
        const float t = m_duration > 0.0 ? static_cast<float>(position / m_duration) : 1.0f;
        if (m_setter) m_setter(Lerp(m_from, m_to, Evaluate(GetEase(), t)));
    }

private:
    std::function<T()> m_getter;
    T m_from;
    T m_to;
    double m_duration;
    std::function<void(const T&)> m_setter;
};

// Tweens and callbacks placed on one time line. The sequence's easing maps its own time before its
// children see it; each child keeps its own easing.
class Sequence final : public Tween {
public:
    Sequence(TweenManager& manager, Owner target) : Tween(manager, std::move(target)) {}

    // At the current end of the sequence.
    Sequence& Append(const TweenPtr& tween);
    // At the start time of the tween appended, joined or inserted last.
    Sequence& Join(const TweenPtr& tween);
    Sequence& Insert(double time, const TweenPtr& tween);
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(double time, Tween& tween) { return Insert(time, tween.shared_from_this()); }
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double time, std::function<void()> callback);

    double LoopDuration() const override { return m_duration; }

protected:
    void ApplyAt(double position) override;
    void OnLoopRestart() override;

private:
    struct Child {
        double start;
        TweenPtr tween;
    };
    struct Callback {
        double time;
        std::function<void()> callback;
    };
    bool Adopt(const TweenPtr& tween);

    std::vector<Child> m_children;
    std::vector<Callback> m_callbacks;
    double m_duration = 0.0;
    double m_lastStart = 0.0;
    double m_lastPosition = -1.0;
};

using SequencePtr = std::shared_ptr<Sequence>;

} // namespace Torvane::Platform
