/*
 * Fills a record set with pointers to the live screen data, and puts values into a localised text
 * when no formatter has been set.
 */
#include "game/ui/screens/ScreenContext.h"

#include "game/data/screens/ScreenRecords.h"
#include "game/localization/TextUtility.h"

namespace Torvane::UI {

// The set owns nothing: what a screen writes through these pointers lands in the live records.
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

std::string ScreenContext::FormattedText(std::string_view key, const TextValues& values) const {
    if (formattedText) return formattedText(key, values);
    // The same steps as the localisation's formatted values: the gold span, then the values.
    std::string out = Text(key);
    Localization::ReplaceAll(out, "{style_open}", "<style=\"gold_text\">");
    Localization::ReplaceAll(out, "{style_close}", "</style>");
    // Values go in by list order, each into the result so far, so a value containing a later
    // placeholder has that replaced too.
    for (const auto& [placeholder, value] : values) Localization::ReplaceAll(out, placeholder, value);
    return out;
}

} // namespace Torvane::UI
