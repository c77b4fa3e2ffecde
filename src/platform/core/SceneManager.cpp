/*
 * Keeps the list of loaded scenes and carries out loads and unloads at moments when the frame loop
 * can take them. Outside a frame a request is served at once; inside one it is queued, and
 * RunDeferredLoads handles the queued unloads before the queued loads. Background loads advance
 * through TickAsyncLoads instead. Both kinds of load end in PerformLoad, which builds the scene
 * and then wakes it. The persistent scene is held apart from the list, so single-mode loads and
 * UnloadScene leave it alone.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>

#include <fmt/format.h>

namespace Torvane::Platform {

void SceneLoadOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (m_done) {
        Guarded("[SceneManager] load completion", callback);
        return;
    }
    m_completed.push_back(std::move(callback));
}

SceneManager::SceneManager(Runtime& runtime) : m_runtime(runtime) {
    // The first scene takes handle 1 and becomes active, so there is an active scene before
    // anything is loaded. Persistent scenes draw handles from the same counter.
    m_scenes.push_back(std::make_unique<Scene>(runtime, "Untitled", m_nextHandle++));
    m_active = m_scenes.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder; scenes already loaded under that name are
    // unaffected.
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error(fmt::format("[SceneManager] no scene named '{}' is registered", name));
        return false;
    }
    if (m_runtime.IsInFrame()) {
        m_deferredLoads.emplace_back(std::string(name), mode);
        return true;
    }
    PerformLoad(std::string(name), mode);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        Log::Error(fmt::format("[SceneManager] no scene named '{}' is registered", name));
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->m_name = std::string(name);
    operation->m_mode = mode;
    m_asyncLoads.push_back(operation);
    return operation;
}

// Names need not be unique: the earliest loaded match wins, and the persistent scene is tried
// last.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : m_scenes)
        if (scene->Name() == name) return scene.get();
    if (m_persistent && m_persistent->Name() == name) return m_persistent.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    if (m_persistent) scenes.push_back(m_persistent.get());
    for (const auto& scene : m_scenes) scenes.push_back(scene.get());
    return scenes;
}

Scene& SceneManager::CreateScene(std::string name) {
    // The active scene stays as it was, unlike after PerformLoad, which activates what it loads
    // even in additive mode.
    m_scenes.push_back(std::make_unique<Scene>(m_runtime, std::move(name), m_nextHandle++));
    return *m_scenes.back();
}

Scene& SceneManager::PersistentScene() {
    if (!m_persistent)
        m_persistent = std::make_unique<Scene>(m_runtime, PERSISTENT_SCENE_NAME, m_nextHandle++);
    return *m_persistent;
}

bool SceneManager::UnloadScene(Scene& scene) {
    const bool loaded =
        std::any_of(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    // The persistent scene is not in m_scenes, so it is refused here like an unknown one.
    if (!loaded || m_scenes.size() == 1) return false;
    if (m_runtime.IsInFrame()) {
        // Inside a frame the objects go through deferred destruction and the scene follows at the end.
        for (GameObject* root : scene.RootObjects()) root->Destroy();
        if (std::find(m_deferredUnloads.begin(), m_deferredUnloads.end(), &scene) == m_deferredUnloads.end())
            m_deferredUnloads.push_back(&scene);
        return true;
    }
    return UnloadNow(scene);
}

// The count is checked again because several unloads may be queued in one frame: with only A and B
// loaded and both queued, A is removed and B stays as the last scene.
bool SceneManager::UnloadNow(Scene& scene) {
    // Compares addresses only: a scene already removed by a single-mode load is simply not found.
    const auto it =
        std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == m_scenes.end() || m_scenes.size() == 1) return false;
    m_runtime.DestroySceneObjectsNow(scene);
    // Holding the scene here delays its destruction until the function returns, after m_active has
    // stopped pointing to it.
    const std::unique_ptr<Scene> removed = std::move(*it);
    m_scenes.erase(it);
    if (m_active == &scene) m_active = m_scenes.back().get();
    return true;
}

// Objects in every listed scene are destroyed before any scene is removed. No scene is active
// afterwards until PerformLoad installs the new one.
void SceneManager::DestroyAllExceptPersistent() {
    for (const auto& scene : m_scenes) m_runtime.DestroySceneObjectsNow(*scene);
    m_scenes.clear();
    m_active = nullptr;
}

void SceneManager::PerformLoad(const std::string& name, LoadSceneMode mode) {
    const auto builder = m_builders.find(name);
    // Checked before anything is destroyed, so a missing builder leaves the loaded scenes intact.
    if (builder == m_builders.end()) return;
    if (mode == LoadSceneMode::Single) DestroyAllExceptPersistent();
    m_scenes.push_back(std::make_unique<Scene>(m_runtime, name, m_nextHandle++));
    Scene& scene = *m_scenes.back();
    // Set before the builder runs, so that a builder asking for the active scene gets the one it
    // is filling.
    m_active = &scene;
    scene.m_building = true;
    Guarded(fmt::format("[SceneManager] building scene '{}'", name), [&] { builder->second(scene); });
    scene.m_building = false;
    // Must follow the clearing of m_building, which holds lifecycle calls back while the builder
    // is still adding objects.
    m_runtime.WakeScene(scene);
    Log::Debug(fmt::format("[SceneManager] loaded scene '{}'", name));
}

void SceneManager::TickAsyncLoads() {
    // Copy: a completion callback may start another load.
    const auto loads = m_asyncLoads;
    for (const auto& load : loads) {
        // A load needs at least two ticks: the first lifts progress from 0 to 0.9, and a later one
        // activates the scene if that is allowed.
        if (load->m_progress < 0.9f) {
            load->m_progress = 0.9f;
            continue;
        }
        if (!load->m_allowActivation) continue;
        PerformLoad(load->m_name, load->m_mode);
        load->m_progress = 1.0f;
        // Set before the callbacks run, so a callback that calls OnCompleted again is served at
        // once rather than added to a list already emptied.
        load->m_done = true;
        std::erase(m_asyncLoads, load);
        for (auto& callback : std::exchange(load->m_completed, {}))
            Guarded("[SceneManager] load completion", callback);
    }
}

void SceneManager::RunDeferredLoads() {
    for (Scene* scene : std::exchange(m_deferredUnloads, {})) UnloadNow(*scene);
    // Loads queued during one round run in the next. After four rounds the rest stay queued for a
    // later call, so scenes that keep loading each other cannot hold the loop here forever.
    for (int round = 0; round < 4 && !m_deferredLoads.empty(); ++round)
        for (const auto& [name, mode] : std::exchange(m_deferredLoads, {})) PerformLoad(name, mode);
}

} // namespace Torvane::Platform
