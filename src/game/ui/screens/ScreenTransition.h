#pragma once

#include <cstdint>

namespace Torvane::UI {

// The kinds of navigation the game makes, so that the rule of which of them show an interstitial first
// lives in one place (ScreenManager::AsksForInterstitial).
enum class ScreenTransition : std::uint8_t {
    // Between menu screens, and every dialog: never an ad.
    Plain = 0,
    // From a menu into a game or into the replay of one.
    EnterGame = 1,
    // Into a lesson: lessons start without an ad.
    StartLesson = 2,
    // From a game back to the menus.
    LeaveGame = 3,
    // The reset of a running game.
    ResetGame = 4,
    // Retry, replay or next of the puzzle dialogs.
    PuzzleDialog = 5,
    // From a finished game to its overview.
    GameFinished = 6,
};

} // namespace Torvane::UI
