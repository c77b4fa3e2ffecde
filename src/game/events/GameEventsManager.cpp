/*
 * Drives the horse race event from a repeating timer and routes panel requests to its handler.
 * Awake fills the event table, Start begins the timer, and each tick runs the handler before
 * raising OnTick, so listeners see the state after the handler's update. Handlers are resolved
 * from their handles on use; when the race handler is gone, panel requests do nothing and OnTick
 * is still raised.
 */
#include "game/events/GameEventsManager.h"

#include "game/core/RuntimeState.h"
#include "game/events/HorseRaceEventHandler.h"

namespace Torvane::GameEvents {

namespace {
struct TickEvent {
    Platform::Event<> event;
};
} // namespace

GameEventsManager::GameEventsManager(Platform::Handle<HorseRaceEventHandler> horseRace)
    : m_horseRaceHandler(std::move(horseRace)) {}

Platform::Event<>& GameEventsManager::OnTick() {
    // Lives in the runtime's state, not in the manager, so subscribing needs no live manager.
    return Utility::CurrentState<TickEvent>().event;
}

HorseRaceEventHandler* GameEventsManager::horseRaceEventHandler() {
    GameEventsManager* manager = HasInstance() ? Instance() : nullptr;
    return manager ? manager->m_horseRaceHandler.Get() : nullptr;
}

void GameEventsManager::Awake() {
    // A manager that fails to register keeps an empty table, so Handler returns null for it.
    if (!RegisterSingleton()) return;
    gameEventsdb.clear();
    if (HorseRaceEventHandler* race = m_horseRaceHandler.Get())
        gameEventsdb.emplace(GameEvent::HorseRace, Platform::Handle<GameEventHandler>::From(*race));
}

void GameEventsManager::Start() {
    InvokeRepeating(0.0, TICK_SECONDS, [this] { DoTick(); });
}

void GameEventsManager::DoTick() {
    if (HorseRaceEventHandler* race = m_horseRaceHandler.Get()) race->OnEventTick();
    OnTick().Raise();
}

GameEventHandler* GameEventsManager::Handler(GameEvent event) const {
    const auto found = gameEventsdb.find(event);
    return found == gameEventsdb.end() ? nullptr : found->second.Get();
}

void GameEventsManager::DisplayEventContainer(GameEvent event, bool display, bool interactable,
                                              std::function<void()> onComplete) {
    if (GameEventHandler* handler = Handler(event))
        handler->DisplayEventContainer(display, interactable, std::move(onComplete));
}

void GameEventsManager::CloseAllContainers() {
    // Skips a panel that is already closed, which would otherwise repeat the closing slide and
    // OnDisplay(false).
    if (HorseRaceEventHandler* race = m_horseRaceHandler.Get(); race && race->IsContainerDisplaying())
        DisplayEventContainer(GameEvent::HorseRace, false, true);
}

GameEvent GameEventsManager::GetActiveEvent() const {
    const HorseRaceEventHandler* race = m_horseRaceHandler.Get();
    return race && race->IsEventActive() ? GameEvent::HorseRace : GameEvent::NONE;
}

} // namespace Torvane::GameEvents
