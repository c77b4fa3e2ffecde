#pragma once

#include <functional>
#include <map>

#include "game/core/SceneSingleton.h"
#include "game/events/GameEventHandler.h"
#include "game/events/GameEventTypes.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Torvane::GameEvents {

class HorseRaceEventHandler;

// Ticks every event once a second and opens or closes their panels. The only event is the horse race.
// Main thread only.
class GameEventsManager final : public Utility::SceneSingleton<GameEventsManager> {
public:
    static constexpr double TICK_SECONDS = 1.0;

    explicit GameEventsManager(Platform::Handle<HorseRaceEventHandler> horseRace);

    // The race handler of the live manager; null without one.
    static HorseRaceEventHandler* horseRaceEventHandler();
    // Raised once per tick after the handlers have ticked (the race screen follows it). Per runtime.
    static Platform::Event<>& OnTick();

    // An event without a handler does nothing.
    void DisplayEventContainer(GameEvent event, bool display, bool interactable,
                               std::function<void()> onComplete = {});
    void CloseAllContainers();
    GameEvent GetActiveEvent() const;

    // One tick: the race handler, then OnTick.
    void DoTick();

protected:
    void Awake() override;
    void Start() override;

private:
    GameEventHandler* Handler(GameEvent event) const;

    Platform::Handle<HorseRaceEventHandler> m_horseRaceHandler;
    std::map<GameEvent, Platform::Handle<GameEventHandler>> gameEventsdb;
};

} // namespace Torvane::GameEvents
