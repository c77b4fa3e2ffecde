/*
 * Keeps a shared list of tweens and steps it from the frame loop. Creation calls end in Register,
 * which stamps the current frame and appends to m_active; RunFramePhase then advances the entries
 * and sweeps out those flagged killed or nested. Until that sweep such entries stay in the list,
 * so searches and counts have to filter them. Shutdown empties the list for good, because tweens
 * registered later are killed at once.
 */
#include "platform/core/TweenManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace Torvane::Platform {

TweenManager::TweenManager(Runtime& runtime) : m_runtime(runtime) {}

TweenManager::~TweenManager() {
    Shutdown();
}

std::int64_t TweenManager::Frame() const {
    return m_runtime.GetTime().FrameCount();
}

void TweenManager::Register(const TweenPtr& tween) {
    // Tweens made in a frame start playing in the next one, with that frame's delta.
    tween->m_createdFrame = Frame();
    // The caller still gets a non-null pointer after shutdown, but the tween is already killed and
    // not stored, so RunFramePhase does not step it.
    if (m_shutDown) {
        tween->m_killed = true;
        return;
    }
    m_active.push_back(tween);
}

SequencePtr TweenManager::CreateSequence(Owner target) {
    return Add(std::make_shared<Sequence>(*this, std::move(target)));
}

namespace {

// One transform property tweened from its value at the start of the tween.
template <Vector3 (Transform::*GET)() const, void (Transform::*SET)(Vector3)>
std::shared_ptr<ValueTween<Vector3>> TransformTween(TweenManager& tweens, GameObject& object, Vector3 to,
                                                    double duration) {
    // Both lambdas hold this bare pointer, so they must not run once the object's transform is
    // gone; the Owner built from the same object is what ties the tween to it.
    Transform* transform = &object.GetTransform();
    return tweens.To<Vector3>(
        Owner(object), [transform] { return (transform->*GET)(); },
        [transform](const Vector3& v) { (transform->*SET)(v); }, to, duration);
}

} // namespace

std::shared_ptr<ValueTween<Vector3>> TweenManager::Move(GameObject& object, Vector3 worldTo,
                                                        double duration) {
    return TransformTween<&Transform::Position, &Transform::SetPosition>(*this, object, worldTo, duration);
}

std::shared_ptr<ValueTween<Vector3>> TweenManager::MoveLocal(GameObject& object, Vector3 localTo,
                                                             double duration) {
    return TransformTween<&Transform::LocalPosition, &Transform::SetLocalPosition>(*this, object, localTo,
                                                                                   duration);
}

std::shared_ptr<ValueTween<Vector3>> TweenManager::Scale(GameObject& object, Vector3 to, double duration) {
    return TransformTween<&Transform::LocalScale, &Transform::SetLocalScale>(*this, object, to, duration);
}

std::shared_ptr<ValueTween<Vector3>> TweenManager::Rotate(GameObject& object, Vector3 localEulerTo,
                                                          double duration) {
    return TransformTween<&Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(
        *this, object, localEulerTo, duration);
}

std::size_t TweenManager::KillWhere(const std::function<bool(const Tween&)>& match, bool complete) {
    std::vector<TweenPtr> selected;
    // Matches are copied out before any Kill runs, so changes to m_active during a kill cannot
    // break this iteration, and the shared pointers keep the selected tweens alive.
    for (const auto& tween : m_active)
        if (!tween->m_killed && !tween->m_nested && match(*tween)) selected.push_back(tween);
    for (const auto& tween : selected) tween->Kill(complete);
    return selected.size();
}

std::size_t TweenManager::Kill(const TweenId& id, bool complete) {
    // Two empty ids compare equal, so without this return an empty id would end the tweens that
    // carry none.
    if (std::holds_alternative<std::monostate>(id)) return 0;
    return KillWhere([&id](const Tween& t) { return t.Id() == id; }, complete);
}

std::size_t TweenManager::KillTarget(const Object& target, bool complete) {
    return KillWhere([&target](const Tween& t) { return t.m_target.Is(target); }, complete);
}

std::size_t TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(const TweenId& id) const {
    return std::any_of(m_active.begin(), m_active.end(),
                       [&id](const TweenPtr& t) { return !t->m_killed && !t->m_nested && t->Id() == id; });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(
        m_active.begin(), m_active.end(), [](const TweenPtr& t) { return !t->m_killed && !t->m_nested; }));
}

void TweenManager::RunFramePhase() {
    const Time& time = m_runtime.GetTime();
    const std::int64_t frame = time.FrameCount();
    const double scaled = time.DeltaTime();
    const double unscaled = time.UnscaledDeltaTime();
    // Indexes: callbacks may create tweens, which join the end and wait for the next frame.
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        // A copy, not a reference: a callback that adds a tween can reallocate m_active, and one
        // that calls Shutdown clears it while this tween is still advancing.
        const TweenPtr tween = m_active[i];
        // A tween created in frame 10 is skipped while frame is 10 and first advances in frame 11.
        if (tween->m_killed || tween->m_nested || tween->m_createdFrame >= frame) continue;
        tween->Advance(scaled, unscaled);
    }
    std::erase_if(m_active, [](const TweenPtr& t) { return t->m_killed || t->m_nested; });
}

void TweenManager::Shutdown() {
    m_shutDown = true;
    // Others may still hold these tweens, so the flag is set before the list lets go of them. It
    // is set directly, without going through Kill.
    for (const auto& tween : m_active) tween->m_killed = true;
    m_active.clear();
}

} // namespace Torvane::Platform
