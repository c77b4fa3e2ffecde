/*
 * Implements the scene node: activation, parenting, scene membership and attaching components. The
 * parent links live in Transform, and effective activation is worked out by walking them rather
 * than cached. Changes that may affect activation end in Runtime::ApplyLifecycle, run over the
 * subtree by RefreshActivation or for a single new component by Attach.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>

#include <fmt/format.h>

namespace Torvane::Platform {

GameObject::GameObject(Key, Runtime& runtime, Scene& scene, std::string name)
    : Object(std::move(name)), m_runtime(runtime), m_scene(&scene), m_transform(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Runtime::Current().Scenes().ActiveScene().CreateObject(std::move(name));
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &m_transform; t != nullptr; t = t->Parent())
        if (!t->GetGameObject().m_activeSelf) return false;
    return true;
}

bool GameObject::KeepsCallbacks() const {
    return !IsDestroyRequested() && ActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Stored before the refresh, because callbacks and the lifecycle pass read the new state
    // through ActiveInHierarchy.
    m_activeSelf = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    // Copy: a callback may add components to this object.
    const auto components = m_components;
    for (const auto& c : components) m_runtime.ApplyLifecycle(*c);
    // The child list is copied too, since a callback may reparent objects during the walk.
    for (Transform* child : std::vector<Transform*>(m_transform.Children()))
        child->GetGameObject().RefreshActivation();
}

GameObject* GameObject::Parent() const {
    return m_transform.Parent() != nullptr ? &m_transform.Parent()->GetGameObject() : nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // A cycle would keep the parent walk in ActiveInHierarchy from ending.
    if (parent == this || (parent != nullptr && parent->m_transform.IsChildOf(m_transform))) {
        Log::Warning(fmt::format("[GameObject] '{}' cannot become a child of its own descendant", Name()));
        return;
    }
    if (parent == Parent()) return;
    // Remembered so callbacks run just when the effective state flips, as when an active object
    // moves under an inactive parent. The refresh comes last, so they see the final parent and
    // scene.
    const bool wasActive = ActiveInHierarchy();
    m_transform.Relink(parent != nullptr ? &parent->m_transform : nullptr, worldPositionStays);
    if (parent != nullptr && parent->m_scene != m_scene) MoveToScene(*parent->m_scene);
    if (wasActive != ActiveInHierarchy()) RefreshActivation();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> children;
    children.reserve(m_transform.ChildCount());
    for (const Transform* child : m_transform.Children()) children.push_back(&child->GetGameObject());
    return children;
}

void GameObject::MoveToScene(Scene& scene) {
    // Also stops the recursion at a child that is already in the target scene.
    if (m_scene == &scene) return;
    auto& from = m_scene->m_objects;
    const auto it = std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
    if (it != from.end()) {
        // Added to the new list before being erased from the old one, so the object keeps an owner
        // throughout.
        scene.m_objects.push_back(*it);
        from.erase(it);
    }
    m_scene = &scene;
    for (Transform* child : m_transform.Children()) child->GetGameObject().MoveToScene(scene);
}

void GameObject::DontDestroyOnLoad() {
    if (Parent() != nullptr) {
        Log::Warning(
            fmt::format("[GameObject] DontDestroyOnLoad only works for root objects ('{}')", Name()));
        return;
    }
    MoveToScene(m_runtime.Scenes().PersistentScene());
}

void GameObject::Destroy() {
    m_runtime.RequestDestroy(*this);
}

void GameObject::Attach(const std::shared_ptr<Component>& component) {
    // The back pointer must be set before the lifecycle pass, as the component reaches its
    // transform and runtime through it.
    component->m_gameObject = this;
    component->m_instanceId = m_runtime.NextInstanceId();
    component->SetName(Name());
    m_components.push_back(component);
    m_runtime.Register(*component);
    if (IsDestroyRequested()) {
        // It goes with its object and receives no callbacks.
        Log::Warning(fmt::format("[GameObject] component added to '{}' while it is being destroyed", Name()));
        // Marked directly rather than through RequestDestroy; GetComponent and its relatives skip
        // it from now on.
        component->m_destroyRequested = true;
        return;
    }
    m_runtime.ApplyLifecycle(*component);
}

} // namespace Torvane::Platform
