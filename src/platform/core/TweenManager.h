#pragma once

#include "platform/core/Tween.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Torvane::Platform {

class GameObject;
class Runtime;

// Creates and steps tweens in the Tweens phase of each frame. Main thread only.
class TweenManager {
public:
    explicit TweenManager(Runtime& runtime);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // From a given start value to `to`.
    template <class T>
    std::shared_ptr<ValueTween<T>> To(Owner target, T from, T to, double duration,
                                      std::function<void(const T&)> setter) {
        return Add(std::make_shared<ValueTween<T>>(*this, std::move(target), nullptr, from, to, duration,
                                                   std::move(setter)));
    }
    // From the value the getter reads when the tween starts (after its delay) to `to`.
    template <class T>
    std::shared_ptr<ValueTween<T>> To(Owner target, std::function<T()> getter,
                                      std::function<void(const T&)> setter, T to, double duration) {
        return Add(std::make_shared<ValueTween<T>>(*this, std::move(target), std::move(getter), T{}, to,
                                                   duration, std::move(setter)));
    }
    SequencePtr CreateSequence(Owner target = {});

    // Transform shortcuts; the game object is the target.
    std::shared_ptr<ValueTween<Vector3>> Move(GameObject& object, Vector3 worldTo, double duration);
    std::shared_ptr<ValueTween<Vector3>> MoveLocal(GameObject& object, Vector3 localTo, double duration);
    std::shared_ptr<ValueTween<Vector3>> Scale(GameObject& object, Vector3 to, double duration);
    std::shared_ptr<ValueTween<Vector3>> Rotate(GameObject& object, Vector3 localEulerTo, double duration);

    // Each returns how many running top-level tweens it ended; unknown ids end none.
    std::size_t Kill(const TweenId& id, bool complete = false);
    std::size_t KillTarget(const Object& target, bool complete = false);
    std::size_t KillAll(bool complete = false);
    bool IsTweening(const TweenId& id) const;
    std::size_t ActiveCount() const;

    // Used where a tween names no easing of its own.
    void SetDefaultEase(Ease ease) { m_defaultEase = ease; }
    Ease DefaultEase() const { return m_defaultEase; }

    // Frame-loop hooks.
    void RunFramePhase();
    void Shutdown();

private:
    friend class Tween;
    friend class Sequence;

    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        Register(tween);
        return tween;
    }
    void Register(const TweenPtr& tween);
    std::size_t KillWhere(const std::function<bool(const Tween&)>& match, bool complete);
    std::int64_t Frame() const;

    Runtime& m_runtime;
    std::vector<TweenPtr> m_active;
    Ease m_defaultEase = Ease::OutQuad;
    bool m_shutDown = false;
};

} // namespace Torvane::Platform
