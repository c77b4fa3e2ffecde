#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Torvane::Platform {

class GameObject;
class Runtime;

// A loaded scene: the owner of its game objects, in creation order.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int handle);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_name; }
    int SceneHandle() const { return m_handle; }

    // A new object, a root or a child of `parent` (which must live in this scene).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> RootObjects() const;
    std::vector<GameObject*> Objects() const;
    std::size_t ObjectCount() const { return m_objects.size(); }
    // While a scene's builder runs, lifecycle calls wait until every object of the scene exists.
    bool IsBuilding() const { return m_building; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;

    Runtime& m_runtime;
    std::string m_name;
    int m_handle;
    bool m_building = false;
    std::vector<std::shared_ptr<GameObject>> m_objects;
};

} // namespace Torvane::Platform
