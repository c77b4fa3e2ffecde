/*
 * Fetches the event containers from the state of the current runtime.
 */
#include "game/events/EventContainers.h"

#include "game/core/RuntimeState.h"

namespace Torvane::GameEvents {

EventContainers& EventContainers::Current() {
    return Utility::CurrentState<EventContainers>();
}

} // namespace Torvane::GameEvents
