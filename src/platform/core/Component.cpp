/*
 * Connects a component to its game object and runtime. Routines and timers are started with the
 * component as owner, which is how StopAllRoutines and CancelInvoke find them again. Those calls
 * need an attached component, because the runtime is reached through m_gameObject.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace Torvane::Platform {

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}

Runtime& Component::GetRuntime() const {
    return m_gameObject->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is stored first so the lifecycle pass sees the new value. Before attachment just
    // the flag changes, and GameObject::Attach applies the lifecycle later.
    if (m_gameObject != nullptr) GetRuntime().ApplyLifecycle(*this);
}

bool Component::IsActiveAndEnabled() const {
    // Tests m_enableCalled rather than m_enabled, so setting the flag alone does not make this
    // true.
    return m_enableCalled && !IsDestroyRequested() && m_gameObject != nullptr &&
           m_gameObject->ActiveInHierarchy();
}

bool Component::KeepsCallbacks() const {
    return !IsDestroyRequested() && m_gameObject != nullptr && m_gameObject->KeepsCallbacks();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string tag) {
    return GetRuntime().Routines().Start(std::move(routine), Owner(*this), std::move(tag));
}

std::size_t Component::StopAllRoutines() {
    return GetRuntime().Routines().KillByOwner(*this);
}

TimerHandle Component::Invoke(double delay, std::function<void()> action) {
    return GetRuntime().Timers().Invoke(Owner(*this), delay, std::move(action));
}

TimerHandle Component::InvokeRepeating(double delay, double interval, std::function<void()> action) {
    return GetRuntime().Timers().InvokeRepeating(Owner(*this), delay, interval, std::move(action));
}

std::size_t Component::CancelInvoke() {
    return GetRuntime().Timers().CancelAll(*this);
}

void Component::Destroy() {
    if (m_gameObject != nullptr) GetRuntime().RequestDestroy(*this);
}

} // namespace Torvane::Platform
