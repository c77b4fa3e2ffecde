/*
 * Keeps the hooks in the current runtime's state, shared by its callers.
 */
#include "game/network/ServiceHooks.h"

#include "platform/core/Runtime.h"

namespace Torvane::Network {

ServiceHooks& ServiceHooks::Current() {
    return Platform::Runtime::Current().State<ServiceHooks>();
}

} // namespace Torvane::Network
