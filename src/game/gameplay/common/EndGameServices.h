#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torvane::Gameplay::Common {

// The services the end of a game against the computer books into, each one an answer of the service it
// stands for. Unset, the race and the ads answer as before they are ready: no race open (no score), no
// rewarded ad ready (no revive offer).
struct EndGameServices {
    using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

    // Whether the race takes a point for this game (victory = the player won).
    std::function<bool(bool victory)> raceCanAddScore;
    // Adds the points to the player's race entry, re-ranks the race and saves it.
    std::function<void(int points)> raceAddScore;
    std::function<bool()> rewardedReady;
    // Unset, the events go to the analytics manager, which drops them until its SDK is ready.
    std::function<void(std::string_view name, const AnalyticsParameters& parameters)> analyticsEvent;
    // Shows the revive dialog; unset, the scene's screen manager does.
    std::function<void()> showReviveDialog;
    // Whether the revive dialog is still on screen; unset, the scene's screen manager answers.
    std::function<bool()> reviveDialogDisplayed;
};

} // namespace Torvane::Gameplay::Common
