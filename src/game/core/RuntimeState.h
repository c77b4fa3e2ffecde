#pragma once

#include "platform/core/Runtime.h"

namespace Torvane::Utility {

// The state behind a static face lives in the current runtime (Runtime::State): made on first use, gone
// with the runtime, so every runtime (every test harness) starts from fresh state. Main thread only.
template <class T>
T& CurrentState() {
    return Platform::Runtime::Current().State<T>();
}

// The current runtime's state of type T when it has been made; null without a runtime or before first use.
template <class T>
T* FindCurrentState() {
    Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
    return runtime ? runtime->FindState<T>() : nullptr;
}

} // namespace Torvane::Utility
