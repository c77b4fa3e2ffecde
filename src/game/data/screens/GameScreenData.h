#pragma once

namespace Torvane::Data {

// Flags that tell the game screen whether this is the first display of a game; memory only.
struct GameScreenData {
    bool IsLoadedGame = false;
    bool InitialRefreshRequested = false;
    bool RewardOfferAllowedOnDisplay = false;

    void OnEnable() { *this = {}; }
};

} // namespace Torvane::Data
