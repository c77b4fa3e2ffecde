#pragma once

#include "platform/core/Object.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/TimerService.h"

#include <functional>
#include <string>

namespace Torvane::Platform {

class GameObject;
class Transform;
class Runtime;

// Behaviour attached to a game object. The runtime calls, in order: Awake once (when the object is first
// active), OnEnable each time it becomes active and enabled, Start once before its first Update, Update
// every frame while active and enabled, OnDisable when that ends, OnDestroy once at its destruction.
class Component : public Object {
public:
    Component() : Object({}) {}

    GameObject& GetGameObject() const { return *m_gameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool KeepsCallbacks() const override;

    // A routine owned by this component: it dies with the component or when its object goes inactive.
    RoutineHandle StartRoutine(Routine routine, std::string tag = {});
    std::size_t StopAllRoutines();
    // Timer calls owned by this component: they stop when it is destroyed or CancelInvoke() is called.
    TimerHandle Invoke(double delay, std::function<void()> action);
    TimerHandle InvokeRepeating(double delay, double interval, std::function<void()> action);
    std::size_t CancelInvoke();

    // Deferred to the end of the frame; the component's object stays.
    void Destroy();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
};

} // namespace Torvane::Platform
