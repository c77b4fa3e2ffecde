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

// The base of every manager of which one copy may be live: a lazily found instance, registration that removes
// later copies, and optional survival across scene loads. Main thread only.
template <class T>
class SceneSingleton : public Platform::Component {
public:
    // The live instance, searched for across the loaded scenes (inactive objects included) when none is
    // stored. Logs a warning and answers null when there is none.
    static T* Instance() {
        if (T* live = Stored()) return live;
        Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
        T* found = runtime ? runtime->template FindFirstObjectByType<T>(true) : nullptr;
        Slot() = found ? Platform::Handle<T>::From(*found) : Platform::Handle<T>{};
        if (!found)
            Platform::Log::Warning(
                fmt::format("[SceneSingleton] No instance of {} can be found", ShortTypeName()));
        return found;
    }

    // Never searches: true only while a stored instance is alive.
    static bool HasInstance() { return Stored() != nullptr; }

    // Drops the stored instance (tests build and tear down scenes repeatedly).
    static void ResetInstanceForTests() { Slot() = {}; }

    virtual bool Persistent() const { return false; }

    // Whether this copy is the one registered (or found) as the instance.
    bool IsRegisteredInstance() const { return Slot().Get() == static_cast<const T*>(this); }

protected:
    // The first step of a manager's wake-up. False when this copy is a duplicate: its component has been
    // destroyed and the caller does nothing further.
    bool RegisterSingleton() {
        T* current = Instance();
        if (current != nullptr && current != static_cast<T*>(this)) {
            Destroy();
            return false;
        }
        Slot() = Platform::Handle<T>::From(static_cast<T&>(*this));
        // A persistent manager under a parent stays with its scene.
        if (Persistent() && GetTransform().Parent() == nullptr) GetGameObject().DontDestroyOnLoad();
        return true;
    }

    // Overrides call this base handler. A destroyed duplicate leaves the live copy's slot alone.
    void OnDestroy() override {
        if (IsRegisteredInstance()) Slot() = {};
    }

private:
    static Platform::Handle<T>& Slot() {
        static Platform::Handle<T> slot;
        return slot;
    }

    static T* Stored() {
        T* live = Slot().Get();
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
