/*
 * Hands out the screen records of the current runtime and resets them at start.
 */
#include "game/data/screens/ScreenRecords.h"

#include "game/core/RuntimeState.h"

namespace Torvane::Data {

ScreenRecords& ScreenRecords::Live() {
    return Utility::CurrentState<ScreenRecords>();
}

// The offline menu record is not touched here, so it keeps its values until its own Load.
void ScreenRecords::Enable() {
    auto& live = Live();
    live.m_gameScreenData.OnEnable();
    live.m_gameOverviewScreenData.OnEnable();
    live.m_horseRaceScreenData.OnEnable();
    live.m_promotionDialogData.OnEnable();
    live.m_horseRaceDialogData.OnEnable();
    live.m_endGameWatchDialogData.OnEnable();
    live.m_settingsData.Load();
}

} // namespace Torvane::Data
