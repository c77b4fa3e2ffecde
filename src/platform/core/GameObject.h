#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Torvane::Platform {

class Scene;
class Runtime;

// A node of a scene: a name, a tag, an activation flag, a transform and its components. Created only by
// Scene::CreateObject (or GameObject::Create); freed at the end of the frame after Destroy().
class GameObject final : public Object {
    struct Key {};

public:
    GameObject(Key, Runtime& runtime, Scene& scene, std::string name);
    ~GameObject() override;

    // A new root object in the active scene of the current runtime.
    static GameObject& Create(std::string name);

    Runtime& GetRuntime() const { return m_runtime; }
    Scene& GetScene() const { return *m_scene; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    Handle<GameObject> GetHandle() { return Handle<GameObject>::From(*this); }

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool KeepsCallbacks() const override;

    GameObject* Parent() const;
    // Keeps the world position, rotation and scale unless told otherwise; a parent in another scene
    // takes the object (and its children) into that scene.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::vector<GameObject*> Children() const;

    // Keeps this root object across single-mode scene loads. Ignored with a warning for a child object.
    void DontDestroyOnLoad();
    // Deferred to the end of the frame, children included.
    void Destroy();

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyRequested())
                return typed;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->IsDestroyRequested())
                found.push_back(typed);
        return found;
    }

    // This object and its descendants, depth first in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(includeInactive, [&found](Component& c) {
            if (auto* typed = dynamic_cast<T*>(&c)) found.push_back(typed);
        });
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    const std::vector<std::shared_ptr<Component>>& AllComponents() const { return m_components; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;

    template <class F>
    void CollectInChildren(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : m_components)
            if (!c->IsDestroyRequested()) visit(*c);
        for (const Transform* child : m_transform.Children())
            child->GetGameObject().CollectInChildren(includeInactive, visit);
    }

    void Attach(const std::shared_ptr<Component>& component);
    // Brings every component of this subtree in line with its activation (Awake, OnEnable, OnDisable).
    void RefreshActivation();
    void MoveToScene(Scene& scene);

    Runtime& m_runtime;
    Scene* m_scene;
    Transform m_transform;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    std::vector<std::shared_ptr<Component>> m_components;
};

} // namespace Torvane::Platform
