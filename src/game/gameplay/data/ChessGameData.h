#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/NotationUtility.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/GameMode.h"
#include "game/ui/ScreenType.h"

namespace Torvane::Gameplay::Data {

// The stored record of the running or last game of one save slot.
struct ChessGameData {
    std::int32_t id = 0;
    UI::ScreenType targetScreen = UI::ScreenType::Game;
    GameMode targetGameMode = GameMode::HumanVSHuman;
    std::vector<std::string> moves; // UCI text
    Core::EndGameResult endGameResult;
    std::string fen;
    std::int32_t moveIndex = 0;
    std::uint8_t playerPerspective = 0;

    // A FEN is present, a mode is chosen, the FEN is legal (lessons may hold their own positions) and the
    // target screen is the game, the replay or the overview.
    bool IsValid() const {
        if (fen.empty() || targetGameMode == GameMode::None) return false;
        if (targetGameMode != GameMode::LearningLessons && !TorvaneEngine::NotationUtility::IsValidFEN(fen))
            return false;
        return targetScreen == UI::ScreenType::Game || targetScreen == UI::ScreenType::GameView ||
               targetScreen == UI::ScreenType::GameOverview;
    }
};

} // namespace Torvane::Gameplay::Data
