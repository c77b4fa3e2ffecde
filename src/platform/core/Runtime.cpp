/*
 * Drives one engine instance: Frame advances the clock and then runs services, component callbacks
 * and schedulers in a fixed order of phases, with destruction last. Objects and components are
 * tracked by raw pointers in creation order, so those lists and the per-type indexes must be
 * purged before anything is freed. RequestDestroy just marks and queues; the Destroy phase later
 * runs OnDisable and OnDestroy and releases the memory. User callbacks go through Guarded and may
 * add, move or destroy objects, which is why the loops here use snapshots, indexes, weak
 * references and bounded rounds.
 */
#include "platform/core/Runtime.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include <fmt/format.h>

namespace Torvane::Platform {
namespace {

// Live runtimes in creation order; the last one is current. Runtimes may end in any order.
std::vector<Runtime*>& LiveRuntimes() {
    static std::vector<Runtime*> live;
    return live;
}

// Callbacks can keep creating or destroying objects without end; this bounds the repeated passes
// of the three destruction loops.
constexpr int MAX_DESTRUCTION_ROUNDS = 16;

} // namespace

// A null clock falls back to the system clock. The start time is read through m_clock, so m_clock
// has to stay declared before m_startSeconds.
Runtime::Runtime(std::shared_ptr<Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      m_startSeconds(m_clock->MonotonicSeconds()), m_mainThread(std::this_thread::get_id()) {
    LiveRuntimes().push_back(this);
}

Runtime::~Runtime() {
    // Any phase but Idle makes Frame return at once, so a callback during shutdown cannot run a
    // frame.
    m_phase = FramePhase::Destroy;
    // Nothing may leave a destructor; whatever fails here is logged and the runtime still leaves the list.
    Guarded("[Runtime] shutdown", [this] {
        m_jobs.Shutdown();
        m_mainThreadQueue->Close();
        // The schedulers stop before the scene objects are destroyed, so a routine started from
        // OnDisable or OnDestroy is refused.
        m_routines.Shutdown();
        m_tasks.Shutdown();
        m_timers.Shutdown();
        m_tweens.Shutdown();
        // Everything still alive gets its OnDisable and OnDestroy, children with their roots.
        for (Scene* scene : m_scenes.LoadedScenes()) DestroySceneObjectsNow(*scene);
        // The object callbacks have run since the first call, so the tasks are shut down once
        // more. The loop after it drops state from the back, newest first, an order that clearing
        // the vector would not promise.
        m_tasks.Shutdown();
        while (!m_state.empty()) m_state.pop_back();
        m_stateIndex.clear();
    });
    m_phase = FramePhase::Idle;
    // Done last, so that callbacks during the shutdown can still find this runtime in the list.
    std::erase(LiveRuntimes(), this);
}

// Ends the process when no runtime lives, since there is nothing a reference could name. Code that
// may run without a runtime uses TryCurrent and tests for null.
Runtime& Runtime::Current() {
    Runtime* current = TryCurrent();
    if (current == nullptr) {
        Log::Error("[Runtime] no runtime exists");
        std::terminate();
    }
    return *current;
}

Runtime* Runtime::TryCurrent() {
    return LiveRuntimes().empty() ? nullptr : LiveRuntimes().back();
}

void Runtime::Register(GameObject& object) {
    m_objects.push_back(&object);
}

void Runtime::Register(Component& component) {
    // The type indexes match with dynamic_cast, so the component must be fully constructed by now;
    // during its base constructor no derived type would match. Appending here and below keeps the
    // lists in creation order.
    m_components.push_back(&component);
    for (auto& [type, index] : m_byType)
        if (index.matches(component)) index.components.push_back(&component);
}

bool Runtime::IsFindable(const Component& component, bool includeInactive) {
    if (component.IsDestroyRequested() || component.GetGameObject().IsDestroyRequested()) return false;
    return includeInactive || component.GetGameObject().ActiveInHierarchy();
}

// Walks all objects in creation order, inactive ones included, so the oldest one wins when names
// repeat.
GameObject* Runtime::FindObjectByName(std::string_view name) const {
    for (GameObject* object : m_objects)
        if (!object->IsDestroyRequested() && object->Name() == name) return object;
    return nullptr;
}

// Calls whichever of Awake, OnEnable and OnDisable is due, and nothing if the component is already
// in line. Each flag is set before its callback, so a nested call for the same component does not
// repeat it. While the scene is building nothing happens; WakeScene catches up afterwards.
void Runtime::ApplyLifecycle(Component& c) {
    GameObject& object = *c.m_gameObject;
    if (object.GetScene().IsBuilding()) return;
    const bool objectLive = object.ActiveInHierarchy() && !object.IsDestroyRequested();
    if (objectLive && !c.m_awoken && !c.IsDestroyRequested()) {
        c.m_awoken = true;
        Guarded("[Runtime] Awake of", c.Name(), [&] { c.Awake(); });
    }
    // The object is asked again because Awake may have deactivated or destroyed it. If Awake
    // clears the component's own enabled flag, live is false and m_enableCalled still false, so
    // neither OnEnable nor OnDisable runs.
    const bool live = objectLive && c.m_awoken && c.m_enabled && !c.IsDestroyRequested() &&
                      object.ActiveInHierarchy() && !object.IsDestroyRequested();
    if (live && !c.m_enableCalled) {
        c.m_enableCalled = true;
        Guarded("[Runtime] OnEnable of", c.Name(), [&] { c.OnEnable(); });
    } else if (!live && c.m_enableCalled) {
        c.m_enableCalled = false;
        Guarded("[Runtime] OnDisable of", c.Name(), [&] { c.OnDisable(); });
    }
}

// The scene must no longer count as building, or ApplyLifecycle in the second pass would return
// early and no OnEnable would run. Components added by an Awake are not in the snapshot.
void Runtime::WakeScene(Scene& scene) {
    // Every object exists before the first Awake runs; every Awake runs before the first OnEnable.
    std::vector<std::weak_ptr<Object>> components;
    for (const auto& object : scene.m_objects)
        for (const auto& c : object->m_components) components.push_back(c);
    for (const auto& weak : components) {
        const auto c = std::static_pointer_cast<Component>(weak.lock());
        if (!c || c->m_awoken || c->IsDestroyRequested()) continue;
        GameObject& object = *c->m_gameObject;
        // A component skipped here can still be woken in the second pass, if some Awake has
        // activated its object by then.
        if (!object.ActiveInHierarchy() || object.IsDestroyRequested()) continue;
        c->m_awoken = true;
        Guarded("[Runtime] Awake of", c->Name(), [&] { c->Awake(); });
    }
    for (const auto& weak : components)
        if (const auto c = std::static_pointer_cast<Component>(weak.lock())) ApplyLifecycle(*c);
}

void Runtime::RequestDestroy(Object& object) {
    // Keeps an object from being queued twice and ends the recursion at children that were marked
    // earlier.
    if (object.m_destroyRequested) return;
    object.m_destroyRequested = true;
    m_pendingDestroy.push_back(object.weak_from_this());
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        // Children go with their parent; marking them now stops their callbacks from this moment.
        for (GameObject* child : gameObject->Children()) RequestDestroy(*child);
    }
}

// Destroys a whole subtree at once: callbacks first, then links, then the raw pointer lists, then
// ownership. An object gathered in one round is destroyed even if a callback moves it out of the
// subtree.
void Runtime::DestroyNow(GameObject& root) {
    const auto keepAlive = root.shared_from_this();
    std::vector<GameObject*> objects;
    std::vector<std::shared_ptr<Component>> components;
    std::unordered_set<const void*> seen;
    // OnDisable and OnDestroy may add children or components to the dying subtree; those are gathered in a
    // further round, so nothing is left pointing into freed objects.
    for (int round = 0; round < MAX_DESTRUCTION_ROUNDS; ++round) {
        std::vector<std::shared_ptr<Component>> fresh;
        std::vector<GameObject*> subtree{&root};
        for (std::size_t i = 0; i < subtree.size(); ++i)
            for (GameObject* child : subtree[i]->Children()) subtree.push_back(child);
        for (GameObject* object : subtree) {
            object->m_destroyRequested = true;
            if (seen.insert(object).second) objects.push_back(object);
            for (const auto& c : object->m_components)
                if (seen.insert(c.get()).second) fresh.push_back(c);
        }
        if (fresh.empty()) break;
        // Within a round, all OnDisable calls come before the first OnDestroy. The shared pointers
        // in fresh keep each component alive even if a callback takes it off its object.
        for (const auto& c : fresh) {
            c->m_destroyRequested = true;
            if (c->m_enableCalled) {
                c->m_enableCalled = false;
                Guarded("[Runtime] OnDisable of", c->Name(), [&] { c->OnDisable(); });
            }
        }
        for (const auto& c : fresh)
            if (c->m_awoken) Guarded("[Runtime] OnDestroy of", c->Name(), [&] { c->OnDestroy(); });
        components.insert(components.end(), fresh.begin(), fresh.end());
    }
    // Components attached in the last moment were never woken and are freed with their objects.
    for (GameObject* object : objects)
        for (const auto& c : object->m_components)
            if (seen.insert(c.get()).second) components.push_back(c);

    // Cut every link from a surviving object into the freed set (a callback may have moved things around).
    for (GameObject* object : objects) {
        Transform* parent = object->m_transform.Parent();
        if (parent != nullptr && seen.count(&parent->GetGameObject()) == 0)
            object->m_transform.Relink(nullptr, false);
        // Iterates over a copy because Relink changes the parent's list of children.
        for (Transform* child : std::vector<Transform*>(object->m_transform.Children()))
            if (seen.count(&child->GetGameObject()) == 0) child->Relink(nullptr, false);
    }
    std::vector<const void*> freed;
    freed.reserve(objects.size() + components.size());
    for (GameObject* object : objects) freed.push_back(object);
    for (const auto& c : components) freed.push_back(c.get());
    // Must come before the release below, as m_objects, m_components and the type indexes hold
    // plain pointers.
    ForgetFreed(freed);
    // Release the scene's references; the objects are freed when the last local copy goes.
    std::vector<std::shared_ptr<GameObject>> released;
    for (GameObject* object : objects) {
        auto& owned = object->m_scene->m_objects;
        const auto it =
            std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == object; });
        if (it != owned.end()) {
            // Moved aside instead of simply erased, so no object is freed while this loop still
            // has others to visit.
            released.push_back(std::move(*it));
            owned.erase(it);
        }
    }
}

void Runtime::DestroySceneObjectsNow(Scene& scene) {
    // Weak references and repeated passes: one root's OnDestroy may take another root into its subtree or
    // create new objects in the scene.
    for (int round = 0; round < MAX_DESTRUCTION_ROUNDS && !scene.m_objects.empty(); ++round) {
        std::vector<std::weak_ptr<Object>> roots;
        for (GameObject* root : scene.RootObjects()) roots.push_back(root->weak_from_this());
        for (const auto& weak : roots)
            if (const auto root = weak.lock()) DestroyNow(static_cast<GameObject&>(*root));
    }
}

// Destroys a single component and leaves its object alive. Erasing it from the object drops the
// owning reference, so keepAlive holds the component until the function returns.
void Runtime::DestroyNow(Component& component) {
    const auto keepAlive = component.shared_from_this();
    component.m_destroyRequested = true;
    if (component.m_enableCalled) {
        component.m_enableCalled = false;
        Guarded("[Runtime] OnDisable of", component.Name(), [&] { component.OnDisable(); });
    }
    if (component.m_awoken)
        Guarded("[Runtime] OnDestroy of", component.Name(), [&] { component.OnDestroy(); });
    ForgetFreed({&component});
    std::erase_if(component.m_gameObject->m_components, [&](const auto& c) { return c.get() == &component; });
}

// Compares addresses without touching the objects. The addresses must come from GameObject or
// Component pointers, as they do in both callers, because a pointer to another base class can
// convert to a different void address.
void Runtime::ForgetFreed(const std::vector<const void*>& freed) {
    const std::unordered_set<const void*> gone(freed.begin(), freed.end());
    std::erase_if(m_objects, [&](const GameObject* o) { return gone.count(o) != 0; });
    std::erase_if(m_components, [&](const Component* c) { return gone.count(c) != 0; });
    for (auto& [type, index] : m_byType)
        std::erase_if(index.components, [&](const Component* c) { return gone.count(c) != 0; });
}

void Runtime::RunDeferredDestruction() {
    for (int round = 0; round < MAX_DESTRUCTION_ROUNDS && !m_pendingDestroy.empty(); ++round) {
        // The exchange empties the queue, so requests made by callbacks collect for the next
        // round. What is left after the last round stays queued for the next frame.
        for (const auto& weak : std::exchange(m_pendingDestroy, {})) {
            const auto object = weak.lock();
            if (!object) continue;
            if (auto* gameObject = dynamic_cast<GameObject*>(object.get())) {
                // A child whose parent is also going is handled with the parent.
                GameObject* parent = gameObject->Parent();
                if (parent != nullptr && parent->IsDestroyRequested()) continue;
                DestroyNow(*gameObject);
            } else if (auto* component = dynamic_cast<Component*>(object.get())) {
                // If the object is going as well, its own DestroyNow takes the component along.
                if (!component->m_gameObject->IsDestroyRequested()) DestroyNow(*component);
            }
        }
    }
    if (!m_pendingDestroy.empty()) {
        Log::Warning("[Runtime] destruction keeps requesting more destruction; the rest waits a frame");
    }
}

ServiceRegistration Runtime::RegisterService(ServicePhase phase, std::string name,
                                             std::function<void()> callback) {
    auto service = std::make_shared<Service>(Service{std::move(name), std::move(callback), true});
    auto& list = m_services[static_cast<std::size_t>(phase)];
    list.push_back(service);
    std::weak_ptr<Service> weak = service;
    // The registration may outlive the runtime; it then only drops its weak reference.
    std::weak_ptr<const bool> alive = m_lifetime;
    return ServiceRegistration([this, weak, alive, phase] {
        auto entry = weak.lock();
        if (!entry || alive.expired()) return;
        // RunServices may be walking a snapshot that still holds this service; the flag makes it
        // skip the callback even though the list entry is gone.
        entry->active = false;
        std::erase(m_services[static_cast<std::size_t>(phase)], entry);
    });
}

void Runtime::RunServices(ServicePhase phase) {
    auto& list = m_services[static_cast<std::size_t>(phase)];
    if (list.empty()) return;
    // Callbacks may register or unregister services, which changes the list. The copied shared
    // pointers also keep a service alive while it unregisters itself.
    const auto snapshot = list;
    for (const auto& service : snapshot)
        if (service->active) Guarded("[Runtime] service", service->name, service->callback);
}

void Runtime::RunStartAndUpdate() {
    // Indexes, not iterators: components added during these calls join the end of the list; none is
    // removed before the destruction phase.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        // A component that is not enabled is passed over and gets its Start in the first later
        // frame that finds it enabled.
        if (c.m_started || !c.m_enableCalled || c.IsDestroyRequested()) continue;
        c.m_started = true;
        Guarded("[Runtime] Start of", c.Name(), [&] { c.Start(); });
    }
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        // A component enabled by another one's Start after its turn in the first loop is not
        // started yet, so its Update waits as well.
        if (!c.m_started || !c.m_enableCalled || c.IsDestroyRequested()) continue;
        Guarded("[Runtime] Update of", c.Name(), [&] { c.Update(); });
    }
}

void Runtime::DeliverPause(bool paused) {
    std::vector<std::weak_ptr<Object>> targets;
    targets.reserve(m_components.size());
    for (Component* c : m_components) targets.push_back(c->weak_from_this());
    for (const auto& weak : targets) {
        const auto c = std::static_pointer_cast<Component>(weak.lock());
        // Only Awake is required, so disabled components hear about the pause too.
        if (!c || c->IsDestroyRequested() || !c->m_awoken) continue;
        Guarded("[Runtime] OnApplicationPause of", c->Name(), [&] { c->OnApplicationPause(paused); });
    }
}

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == m_paused) return;
    const double now = m_clock->MonotonicSeconds() - m_startSeconds;
    m_paused = paused;
    if (paused) {
        m_pausedAt = now;
        DeliverPause(true);
        ev_OnApplicationPause.Raise();
    } else {
        // Pausing at 12 s and returning at 20 s adds 8 s, which the next Frame hands to the clock
        // as excluded time. Several pauses between two frames add up but are reported as one
        // return.
        m_excludedSeconds += now - m_pausedAt;
        m_returnedFromPause = true;
    }
}

void Runtime::Frame() {
    // A callback that calls Frame gets no nested frame. A pause set during a frame does not cut it
    // short; it takes effect with the next call.
    if (m_paused || IsInFrame()) return;
    SetPhase(FramePhase::BeginFrame);
    m_time.BeginFrame(m_clock->MonotonicSeconds() - m_startSeconds, m_excludedSeconds);
    // The flag is cleared here and kept locally, so the resume event below belongs to the same
    // frame as OnApplicationPause(false).
    const bool returned = std::exchange(m_returnedFromPause, false);
    if (returned) DeliverPause(false);

    SetPhase(FramePhase::Input);
    RunServices(ServicePhase::Input);
    SetPhase(FramePhase::Scenes);
    m_scenes.TickAsyncLoads();
    SetPhase(FramePhase::Update);
    RunStartAndUpdate();
    SetPhase(FramePhase::MainThread);
    m_mainThreadQueue->Drain();
    SetPhase(FramePhase::Routines);
    m_routines.RunFramePhase();
    SetPhase(FramePhase::Tasks);
    m_tasks.RunFramePhase();
    SetPhase(FramePhase::Timers);
    m_timers.RunFramePhase();
    SetPhase(FramePhase::Tweens);
    m_tweens.RunFramePhase();
    SetPhase(FramePhase::Render);
    RunServices(ServicePhase::Render);
    SetPhase(FramePhase::EndOfFrame);
    m_routines.RunEndOfFramePhase();
    if (returned) ev_OnApplicationResume.Raise();
    RunServices(ServicePhase::EndOfFrame);
    SetPhase(FramePhase::Destroy);
    RunDeferredDestruction();
    // Set before the deferred loads, so code run by them sees Idle, and a routine that waits there
    // for the end of frame gets the next frame's end.
    SetPhase(FramePhase::Idle);
    m_scenes.RunDeferredLoads();
}

void Runtime::RunRealtime(const std::function<bool()>& keepRunning) {
    using namespace std::chrono;
    auto next = steady_clock::now();
    while (!m_quitRequested && keepRunning()) {
        Frame();
        const int fps = m_time.TargetFrameRate();
        if (fps > 0) {
            // The deadline advances by one period, so small sleep errors do not add up. At 50 fps
            // the period is 20 ms: a 15 ms frame sleeps about 5 ms, while a 30 ms frame resets the
            // deadline to now instead of rushing later frames. A rate of 0 or less does not sleep.
            next += duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
            const auto now = steady_clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;
        }
    }
}

} // namespace Torvane::Platform
