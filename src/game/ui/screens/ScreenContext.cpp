#include "game/ui/screens/ScreenContext.h"

#include "game/data/screens/ScreenRecords.h"

namespace Torvane::UI {

ScreenRecordSet ScreenRecordSet::Live() {
    using Data::ScreenRecords;
    ScreenRecordSet set;
    set.offlineMenu = &ScreenRecords::offlineMenuData();
    set.settings = &ScreenRecords::settingsData();
    set.gameScreen = &ScreenRecords::gameScreenData();
    set.gameOverview = &ScreenRecords::gameOverviewScreenData();
    set.horseRace = &ScreenRecords::horseRaceScreenData();
    set.promotion = &ScreenRecords::promotionDialogData();
    set.horseRaceDialog = &ScreenRecords::horseRaceDialogData();
    set.endGameWatchAd = &ScreenRecords::endGameWatchDialogData();
    return set;
}

} // namespace Torvane::UI
