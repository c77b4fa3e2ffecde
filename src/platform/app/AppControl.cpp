#include "platform/app/AppControl.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <mutex>

namespace Torvane::Platform {
namespace {

struct ControlState {
    std::mutex mutex;
    std::function<void()> background;
};

ControlState& State() {
    static ControlState state;
    return state;
}

} // namespace

void AppControl::Quit() {
    Log::Info("[App] Quit");
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Quit();
}

void AppControl::MoveToBackground() {
    std::function<void()> handler;
    {
        ControlState& state = State();
        std::lock_guard lock(state.mutex);
        handler = state.background;
    }
    Log::Info("[App] Move to background");
    if (handler) handler();
}

void AppControl::SetBackgroundHandler(std::function<void()> handler) {
    ControlState& state = State();
    std::lock_guard lock(state.mutex);
    state.background = std::move(handler);
}

void AppControl::ResetForTests() {
    SetBackgroundHandler({});
}

} // namespace Torvane::Platform
