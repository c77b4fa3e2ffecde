/*
 * Passes each request on to what the current runtime holds: the runtime itself for quitting, a
 * handler kept in its per-runtime state for the background; without a runtime, either request ends
 * at its log line.
 */
#include "platform/app/AppControl.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::Platform {
namespace {

struct ControlState {
    std::function<void()> background;
};

} // namespace

void AppControl::Quit() {
    Log::Info("[App] Quit");
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->Quit();
}

void AppControl::MoveToBackground() {
    ControlState* state = Runtime::CurrentState<ControlState>();
    // A copy: the handler may replace itself.
    const std::function<void()> handler = state != nullptr ? state->background : nullptr;
    Log::Info("[App] Move to background");
    // Calling an empty std::function would throw, so the request is dropped here when no handler
    // is set.
    if (handler) handler();
}

void AppControl::SetBackgroundHandler(std::function<void()> handler) {
    if (ControlState* state = Runtime::CurrentState<ControlState>()) {
        state->background = std::move(handler);
    } else {
        Log::Warning("[App] No runtime: the background handler is ignored");
    }
}

} // namespace Torvane::Platform
