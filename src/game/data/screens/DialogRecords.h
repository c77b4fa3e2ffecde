#pragma once

#include "game/gameplay/core/EndGameResult.h"

#include <cstdint>
#include <vector>

namespace Torvane::Data {

// The promotion moves of the pawn that reached the last rank, and the promoting colour (Black 0, White 1).
struct PromotionDialogData {
    std::vector<std::uint16_t> promo_moves;
    std::uint8_t skin_color = 0;

    void OnEnable() { *this = {}; }
};

// The state of the revive offer at the end of a game.
struct EndGameWatchAdDialogData {
    Gameplay::Core::EndGameState endGameState = Gameplay::Core::EndGameState::None;
    bool shouldundo = false;
    bool processing = false;

    void ResetData() { *this = {}; }
    void OnEnable() { ResetData(); }
};

// The race result the race dialog shows.
struct HorseRaceDialogData {
    bool wonPrize = false;
    std::int32_t place = 0;

    void ResetData() { *this = {}; }
    void OnEnable() { ResetData(); }
};

} // namespace Torvane::Data
