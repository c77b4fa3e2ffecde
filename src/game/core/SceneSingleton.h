#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::Utility {

// The stored instance of one manager type, kept per runtime.
template <class T>
struct SingletonSlot {
    Platform::Handle<T> instance;
};

// The base of every manager of which one copy may be live: a lazily found instance, registration that removes
// later copies, and optional survival across scene loads. The stored instance belongs to the runtime, so a
// new runtime starts without one. Main thread only.
template <class T>
class SceneSingleton : public Platform::Component {
public:
    // The live instance, searched for across the loaded scenes (inactive objects included) when none is
    // stored. Logs a warning and answers null when there is none.
    static T* Instance() {
        Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
        if (T* live = Stored(runtime)) return live;
        T* found = runtime ? runtime->template FindFirstObjectByType<T>(true) : nullptr;
        if (runtime) Slot(*runtime) = found ? Platform::Handle<T>::From(*found) : Platform::Handle<T>{};
        if (!found)
            Platform::Log::Warning(
                fmt::format("[SceneSingleton] No instance of {} can be found", ShortTypeName()));
        return found;
    }

    // Never searches: true only while a stored instance is alive.
    static bool HasInstance() { return Stored(Platform::Runtime::TryCurrent()) != nullptr; }

    virtual bool Persistent() const { return false; }

    // Whether this copy is the one registered (or found) as the instance.
    bool IsRegisteredInstance() const {
        const auto* slot = GetRuntime().template FindState<SingletonSlot<T>>();
        return slot != nullptr && slot->instance.Get() == static_cast<const T*>(this);
    }

protected:
    // The first step of a manager's wake-up. False when this copy is a duplicate: its component has been
    // destroyed and the caller does nothing further.
    bool RegisterSingleton() {
        T* current = Instance();
        if (current != nullptr && current != static_cast<T*>(this)) {
            Destroy();
            return false;
        }
        Slot(GetRuntime()) = Platform::Handle<T>::From(static_cast<T&>(*this));
        // A persistent manager under a parent stays with its scene.
        if (Persistent() && GetTransform().Parent() == nullptr) GetGameObject().DontDestroyOnLoad();
        return true;
    }

    // Overrides call this base handler. A destroyed duplicate leaves the live copy's slot alone.
    void OnDestroy() override {
        if (IsRegisteredInstance()) Slot(GetRuntime()) = {};
    }

private:
    static Platform::Handle<T>& Slot(Platform::Runtime& runtime) {
        return runtime.template State<SingletonSlot<T>>().instance;
    }

    static T* Stored(Platform::Runtime* runtime) {
        const auto* slot = runtime ? runtime->template FindState<SingletonSlot<T>>() : nullptr;
        T* live = slot ? slot->instance.Get() : nullptr;
        return live != nullptr && !live->IsDestroyRequested() ? live : nullptr;
    }

    static std::string ShortTypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

} // namespace Torvane::Utility
