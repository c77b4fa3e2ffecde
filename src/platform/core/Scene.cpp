/*
 * Creates the game objects of a scene and lists them in creation order; each one is owned by the
 * scene it belongs to and also registered with the runtime.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <fmt/format.h>

namespace Torvane::Platform {

Scene::Scene(Runtime& runtime, std::string name, int handle)
    : m_runtime(runtime), m_name(std::move(name)), m_handle(handle) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    // With a parent given, the new object joins the parent's scene, whichever scene the call was
    // made on.
    Scene& home = parent != nullptr ? parent->GetScene() : *this;
    auto object = std::make_shared<GameObject>(GameObject::Key{}, m_runtime, home, std::move(name));
    object->m_instanceId = m_runtime.NextInstanceId();
    // The reference survives the move below and later growth of the vector, because only the
    // pointer moves while the object stays put on the heap.
    GameObject& ref = *object;
    home.m_objects.push_back(std::move(object));
    m_runtime.Register(ref);
    if (parent != nullptr) {
        // A child of a dying parent dies with it and never wakes.
        if (parent->IsDestroyRequested()) m_runtime.RequestDestroy(ref);
        ref.SetParent(parent, false);
    }
    return ref;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_objects)
        if (o->Parent() == nullptr) roots.push_back(o.get());
    return roots;
}

std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> all;
    all.reserve(m_objects.size());
    for (const auto& o : m_objects) all.push_back(o.get());
    return all;
}

} // namespace Torvane::Platform
