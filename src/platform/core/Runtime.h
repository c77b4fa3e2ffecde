#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/JobSystem.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/TimerService.h"
#include "platform/core/TweenManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Torvane::Platform {

class Component;
class GameObject;
class Object;

// The phases of one frame, in the order Runtime::Frame runs them.
enum class FramePhase : std::uint8_t {
    Idle = 0,        // outside Frame()
    BeginFrame = 1,  // read the clock, advance Time, report a return from pause
    Input = 2,       // services registered for ServicePhase::Input (input polling, HTTP pump)
    Scenes = 3,      // background scene loads advance or activate
    Update = 4,      // Start of new components, then Update of active ones, in creation order
    MainThread = 5,  // actions posted from other threads
    Routines = 6,    // routine waits of frames, seconds and conditions
    Tasks = 7,       // task continuations (Delay, Yield, awaited tasks)
    Timers = 8,      // delayed and repeating timer calls
    Tweens = 9,      // tweens and sequences
    Render = 10,     // services registered for ServicePhase::Render (drawing)
    EndOfFrame = 11, // end-of-frame routine waits, the resume event, ServicePhase::EndOfFrame services
    Destroy = 12,    // deferred destruction, then scene loads requested during the frame
};

enum class ServicePhase : std::uint8_t { Input = 0, Render = 1, EndOfFrame = 2 };

// Keeps a per-frame service callback registered until Unregister() or destruction.
class [[nodiscard]] ServiceRegistration {
public:
    ServiceRegistration() = default;
    explicit ServiceRegistration(std::function<void()> cancel) : m_subscription(std::move(cancel)) {}
    void Unregister() { m_subscription.Unsubscribe(); }
    bool IsRegistered() const { return m_subscription.IsActive(); }

private:
    EventSubscription m_subscription;
};

// One game engine instance: the scenes, the frame loop and its schedulers, all on one clock. The thread
// that creates it is its main thread. The most recently created live runtime is the current one, which the
// static helpers (GameObject::Create, Task delays, ...) use.
class Runtime {
public:
    explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static Runtime* TryCurrent();

    Clock& GetClock() const { return *m_clock; }
    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    UtcTime UtcNow() const { return m_clock->UtcNow(); }
    LocalTime LocalNow() const { return m_clock->LocalNow(); }
    SceneManager& Scenes() { return m_scenes; }
    RoutineScheduler& Routines() { return m_routines; }
    TaskScheduler& Tasks() { return m_tasks; }
    TimerService& Timers() { return m_timers; }
    TweenManager& Tweens() { return m_tweens; }
    // One worker thread, started with the first job; SetMode(JobMode::Inline) runs jobs synchronously.
    JobSystem& Jobs() { return m_jobs; }
    // Shared so that other threads may keep posting safely even while the runtime shuts down.
    const std::shared_ptr<MainThreadQueue>& MainThread() const { return m_mainThreadQueue; }

    // Runs one frame (see FramePhase). Does nothing while the application is paused.
    void Frame();
    // Runs frames on the system clock at the target frame rate until `keepRunning` answers false or Quit().
    void RunRealtime(const std::function<bool()>& keepRunning);
    FramePhase CurrentPhase() const { return m_phase; }
    bool IsInFrame() const { return m_phase != FramePhase::Idle; }
    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    void Quit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }

    // Pausing calls OnApplicationPause(true) and raises ev_OnApplicationPause at once. Returning calls
    // OnApplicationPause(false) at the start of the next frame and raises ev_OnApplicationResume at the end
    // of that frame. The paused period counts neither as game time nor as unscaled time.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return m_paused; }
    Event<> ev_OnApplicationPause;
    Event<> ev_OnApplicationResume;

    ServiceRegistration RegisterService(ServicePhase phase, std::string name, std::function<void()> callback);

    // The first component of type T across all loaded scenes in creation order, inactive objects included
    // unless asked otherwise; components being destroyed are skipped. Each queried type keeps its own list
    // of matching components (derived types included), built on its first query and kept up to date as
    // components come and go, so a lookup does not walk every component.
    template <class T>
    T* FindFirstObjectByType(bool includeInactive = true) const {
        for (Component* c : ComponentsOfType<T>())
            if (IsFindable(*c, includeInactive)) return dynamic_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsByType(bool includeInactive = true) const {
        std::vector<T*> found;
        for (Component* c : ComponentsOfType<T>())
            if (IsFindable(*c, includeInactive)) found.push_back(dynamic_cast<T*>(c));
        return found;
    }
    GameObject* FindObjectByName(std::string_view name) const;

    // State that belongs to this engine instance rather than to the process: the slots and settings behind
    // the game's static faces. One default-constructed T per runtime, made on first use and destroyed with
    // the runtime (after its scene objects, in reverse order of creation), so a fresh runtime starts from
    // fresh state. Main thread only.
    template <class T>
    T& State() {
        const std::type_index key(typeid(T));
        if (auto found = m_stateIndex.find(key); found != m_stateIndex.end())
            return *static_cast<T*>(m_state[found->second].get());
        m_state.emplace_back(new T(), [](void* object) { delete static_cast<T*>(object); });
        m_stateIndex.emplace(key, m_state.size() - 1);
        return *static_cast<T*>(m_state.back().get());
    }
    // The current runtime's state of type T, made on first use; null when no runtime lives or when called
    // off the current runtime's main thread (the static faces then answer their defaults).
    template <class T>
    static T* CurrentState() {
        Runtime* runtime = TryCurrent();
        return runtime != nullptr && runtime->IsMainThread() ? &runtime->State<T>() : nullptr;
    }
    // The state of type T when it has been made, else null. Main thread only.
    template <class T>
    T* FindState() const {
        const auto found = m_stateIndex.find(std::type_index(typeid(T)));
        return found == m_stateIndex.end() ? nullptr : static_cast<T*>(m_state[found->second].get());
    }
    std::size_t LiveObjectCount() const { return m_objects.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    struct Service {
        std::string name;
        std::function<void()> callback;
        bool active = true;
    };

    // The components one queried type matches, in creation order.
    struct TypeIndex {
        bool (*matches)(const Component&) = nullptr;
        std::vector<Component*> components;
    };

    template <class T>
    const std::vector<Component*>& ComponentsOfType() const {
        auto [entry, made] = m_byType.try_emplace(std::type_index(typeid(T)));
        if (made) {
            entry->second.matches = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            for (Component* c : m_components)
                if (entry->second.matches(*c)) entry->second.components.push_back(c);
        }
        return entry->second.components;
    }

    int NextInstanceId() { return ++m_lastInstanceId; }
    void Register(GameObject& object);
    void Register(Component& component);
    static bool IsFindable(const Component& component, bool includeInactive);

    // Lifecycle: bring one component in line with its object's activation and its own enabled flag.
    void ApplyLifecycle(Component& component);
    void WakeScene(Scene& scene);
    void RequestDestroy(Object& object);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void DestroySceneObjectsNow(Scene& scene);
    void RunDeferredDestruction();
    void ForgetFreed(const std::vector<const void*>& freed);
    void RunServices(ServicePhase phase);
    void RunStartAndUpdate();
    void DeliverPause(bool paused);
    void SetPhase(FramePhase phase) { m_phase = phase; }

    std::shared_ptr<Clock> m_clock;
    double m_startSeconds = 0.0;
    double m_excludedSeconds = 0.0;
    double m_pausedAt = 0.0;
    Time m_time;
    std::thread::id m_mainThread;
    FramePhase m_phase = FramePhase::Idle;
    bool m_paused = false;
    bool m_returnedFromPause = false;
    bool m_quitRequested = false;
    int m_lastInstanceId = 0;

    std::vector<GameObject*> m_objects;
    std::vector<Component*> m_components;
    mutable std::unordered_map<std::type_index, TypeIndex> m_byType;
    std::vector<std::weak_ptr<Object>> m_pendingDestroy;
    std::vector<std::vector<std::shared_ptr<Service>>> m_services{3};
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
    std::shared_ptr<MainThreadQueue> m_mainThreadQueue = std::make_shared<MainThreadQueue>();
    SceneManager m_scenes{*this};
    RoutineScheduler m_routines{*this};
    TaskScheduler m_tasks{*this};
    TimerService m_timers{*this};
    TweenManager m_tweens{*this};
    JobSystem m_jobs;
    std::vector<std::unique_ptr<void, void (*)(void*)>> m_state;
    std::unordered_map<std::type_index, std::size_t> m_stateIndex;
};

} // namespace Torvane::Platform
