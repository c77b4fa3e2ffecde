#pragma once

#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/data/screens/GameScreenData.h"
#include "game/data/screens/HorseRaceScreenData.h"
#include "game/data/screens/OfflineMenuData.h"
#include "game/data/screens/SettingsData.h"

namespace Torvane::Data {

// The one live instance of each screen and dialog record, kept per runtime (a new runtime starts with fresh
// records). The memory-only records start empty at each application start (Enable); the two
// preference-backed ones are loaded by the data start-up.
//
// Threads: main thread only.
class ScreenRecords {
public:
    static OfflineMenuData& offlineMenuData() { return Live().m_offlineMenuData; }
    static SettingsData& settingsData() { return Live().m_settingsData; }
    static GameScreenData& gameScreenData() { return Live().m_gameScreenData; }
    static GameOverviewScreenData& gameOverviewScreenData() { return Live().m_gameOverviewScreenData; }
    static HorseRaceScreenData& horseRaceScreenData() { return Live().m_horseRaceScreenData; }
    static PromotionDialogData& promotionDialogData() { return Live().m_promotionDialogData; }
    static HorseRaceDialogData& horseRaceDialogData() { return Live().m_horseRaceDialogData; }
    static EndGameWatchAdDialogData& endGameWatchDialogData() { return Live().m_endGameWatchDialogData; }

    // What enabling the records does at start: memory records cleared, the settings read from the
    // preferences.
    static void Enable();

private:
    static ScreenRecords& Live();

    OfflineMenuData m_offlineMenuData;
    SettingsData m_settingsData;
    GameScreenData m_gameScreenData;
    GameOverviewScreenData m_gameOverviewScreenData;
    HorseRaceScreenData m_horseRaceScreenData;
    PromotionDialogData m_promotionDialogData;
    HorseRaceDialogData m_horseRaceDialogData;
    EndGameWatchAdDialogData m_endGameWatchDialogData;
};

} // namespace Torvane::Data
