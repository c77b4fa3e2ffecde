/*
 * Numbers the screens so that the kind of a screen follows from its value: IsDialog tests a range
 * and needs no list of dialogs.
 */
#pragma once

#include <cstdint>

namespace Torvane::UI {

// Values from 999 to 9999 are dialogs.
enum class ScreenType : std::int32_t {
    None = -1,
    Game = 0,
    MainMenu = 1,
    Settings = 2,
    GameView = 3,
    PuzzlesDifficultySelection = 4,
    PuzzlesLevelSelection = 5,
    PlayVSComputer = 6,
    GameOverview = 7,
    LearningLessonsScreen = 8,
    HorseRaceEventScreen = 9,
    // A new dialog needs a value from this one up to 9999, or IsDialog will not count it.
    UpdateRequiredDialog = 999,
    NoInternetDialog = 1000,
    ExitAppDialog = 1001,
    BuyHintsDialog = 1002,
    RateUSDialog = 1003,
    RateUSDialogResponse = 1004,
    ResetGameDialog = 1005,
    ResetStatsDialog = 1006,
    ExitGameDialog = 1007,
    PromotionDialog = 1008,
    PuzzleFailedDialog = 1009,
    PuzzleCompletedDialog = 1010,
    PuzzleOverviewDialog = 1011,
    LanguageSelectorDialog = 1012,
    RewardOffer = 1013,
    EventPrizeCollect = 1014,
    HorseRaceEventDialog = 1015,
    HorseRaceEventExpiredDialog = 1016,
    EndGameWatchAdDialog = 1017,
    PrivacyOptionsDialog = 1018,
    PersonalizedAdsConfirmationDialog = 1019,
    DEVELOPER_TOOLS = 10000,
};

constexpr ScreenType HomeScreen = ScreenType::MainMenu;

// Both ends belong to the range: 999 and 1019 are dialogs, while -1, 9 and 10000 are not.
constexpr bool IsDialog(ScreenType type) {
    return static_cast<std::int32_t>(type) >= 999 && static_cast<std::int32_t>(type) <= 9999;
}

} // namespace Torvane::UI
