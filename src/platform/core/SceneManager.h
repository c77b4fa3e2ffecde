#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

class Runtime;
class Scene;

enum class LoadSceneMode : std::uint8_t { Single = 0, Additive = 1 };

using SceneBuilder = std::function<void(Scene&)>;

// A background scene load. Progress climbs to 0.9 and holds there until activation is allowed; the
// scene is then built in the next frame's scene phase and progress reads 1.
class SceneLoadOperation {
public:
    const std::string& SceneName() const { return m_name; }
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    bool AllowSceneActivation() const { return m_allowActivation; }
    void SetAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    // Runs once when the scene has been activated (at once if it already has).
    void OnCompleted(std::function<void()> callback);

private:
    friend class SceneManager;
    std::string m_name;
    LoadSceneMode m_mode = LoadSceneMode::Single;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_allowActivation = true;
    std::vector<std::function<void()>> m_completed;
};

// Scenes are C++ functions registered by name. Loading one creates a scene, runs its builder, and then
// wakes all its objects: Awake on every component, then OnEnable on every component; Start follows in the
// next update phase. Single mode first destroys every other loaded scene except the objects kept with
// GameObject::DontDestroyOnLoad.
class SceneManager {
public:
    static constexpr const char* PERSISTENT_SCENE_NAME = "DontDestroyOnLoad";

    explicit SceneManager(Runtime& runtime);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;

    // At once when called outside a frame; from inside a frame (a component, a routine) the load happens at
    // the end of that frame, after deferred destruction. Unknown names log an error and return false.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (and an error logged) for an unknown name.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);

    Scene& ActiveScene() const { return *m_active; }
    void SetActiveScene(Scene& scene) { m_active = &scene; }
    Scene* GetSceneByName(std::string_view name) const;
    // In load order, the persistent scene (when it exists) first.
    std::vector<Scene*> LoadedScenes() const;
    // An empty scene that no builder made; handy in tests and for additive content.
    Scene& CreateScene(std::string name);
    Scene& PersistentScene();
    // Destroys the scene's objects (OnDisable, OnDestroy) and removes it: at once outside a frame, at the end
    // of the frame inside one. The active scene moves to the most recently loaded one; the last scene cannot
    // be unloaded.
    bool UnloadScene(Scene& scene);

private:
    friend class Runtime;
    // Frame-loop hooks: advance background loads; run loads requested during the frame.
    void TickAsyncLoads();
    void RunDeferredLoads();
    void PerformLoad(const std::string& name, LoadSceneMode mode);
    void DestroyAllExceptPersistent();
    bool UnloadNow(Scene& scene);

    Runtime& m_runtime;
    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistent;
    Scene* m_active = nullptr;
    int m_nextHandle = 1;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_asyncLoads;
    std::vector<std::pair<std::string, LoadSceneMode>> m_deferredLoads;
    std::vector<Scene*> m_deferredUnloads;
};

} // namespace Torvane::Platform
