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
    if (m_gameObject != nullptr) GetRuntime().ApplyLifecycle(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enableCalled && !IsDestroyRequested() && m_gameObject != nullptr &&
           m_gameObject->ActiveInHierarchy();
}

bool Component::KeepsCallbacks() const {
    return !IsDestroyRequested() && m_gameObject != nullptr && m_gameObject->KeepsCallbacks();
}

void Component::Destroy() {
    if (m_gameObject != nullptr) GetRuntime().RequestDestroy(*this);
}

} // namespace Torvane::Platform
