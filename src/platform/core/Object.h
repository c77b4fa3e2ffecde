#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Torvane::Platform {

class Runtime;

// Base of everything that lives in a scene (game objects and components). Its lifetime is owned by the
// scene; everyone else refers to it through a Handle, which reads as empty once the object is freed.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    int InstanceId() const { return m_instanceId; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // True from the moment destruction was requested; the object itself is freed at the end of the frame.
    bool IsDestroyRequested() const { return m_destroyRequested; }
    // Whether routines and timers bound to this object may still run.
    virtual bool KeepsCallbacks() const { return !m_destroyRequested; }

protected:
    explicit Object(std::string name) : m_name(std::move(name)) {}

private:
    friend class Runtime;
    friend class GameObject;
    friend class Scene;
    int m_instanceId = 0;
    bool m_destroyRequested = false;
    std::string m_name;
};

// A weak reference to a scene object. Get() is null once the object has been freed.
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(std::weak_ptr<T> weak) : m_weak(std::move(weak)) {}
    // Only for objects created by the runtime (scenes and AddComponent own them through shared pointers).
    static Handle From(T& object) {
        return Handle(std::static_pointer_cast<T>(std::shared_ptr<Object>(object.shared_from_this())));
    }
    template <class U>
    Handle(const Handle<U>& other) : m_weak(other.Weak()) {}

    T* Get() const { return m_weak.lock().get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return !m_weak.expired(); }
    bool IsAlive() const { return !m_weak.expired(); }
    const std::weak_ptr<T>& Weak() const { return m_weak; }

private:
    std::weak_ptr<T> m_weak;
};

using ObjectHandle = Handle<Object>;

// True while the owner behind a handle may still receive callbacks; an empty owner handle means "unowned".
struct Owner {
    Owner() = default;
    template <class T>
    Owner(const Handle<T>& handle) : m_weak(handle.Weak()), m_bound(true) {}
    Owner(Object& object) : m_weak(object.weak_from_this()), m_bound(true) {}

    bool IsBound() const { return m_bound; }
    // Unowned callbacks always run; owned ones only while their owner lives and keeps callbacks.
    bool Allows() const {
        if (!m_bound) return true;
        const auto owner = m_weak.lock();
        return owner && owner->KeepsCallbacks();
    }
    // Unowned callbacks always run; owned ones until their owner is destroyed (inactive owners count).
    bool Lives() const {
        if (!m_bound) return true;
        const auto owner = m_weak.lock();
        return owner && !owner->IsDestroyRequested();
    }
    bool IsGone() const { return m_bound && m_weak.expired(); }
    bool Is(const Object& object) const { return m_bound && m_weak.lock().get() == &object; }

private:
    std::weak_ptr<Object> m_weak;
    bool m_bound = false;
};

} // namespace Torvane::Platform
