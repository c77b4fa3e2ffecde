#pragma once

#include "game/events/GameEventsData.h"
#include "game/events/HorseRaceData.h"

namespace Torvane::GameEvents {

// The event containers of one runtime. They outlive every scene object (runtime state goes after the
// scenes), so the data manager may hold them as late containers. Main thread only.
struct EventContainers {
    GameEventsData gameEvents;
    HorseRaceData horseRace;

    static EventContainers& Current();
    static GameEventsData& gameEventsData() { return Current().gameEvents; }
    static HorseRaceData& horseRaceData() { return Current().horseRace; }
};

} // namespace Torvane::GameEvents
