/*
 * Connects puzzle mode to the play controller through hooks, and decides whether a saved puzzle
 * game may come back. The hooks and the FEN source look up the puzzles manager when they run, not
 * when they are installed, so a puzzle picked later is seen without installing again. The resume
 * check uses the same selection: it lets the manager reload it first, and on failure clears both
 * the game record and the stored move index.
 */
#include "game/gameplay/puzzles/PuzzlePlay.h"

#include "engine/ChessBoard.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/puzzles/PuzzlePlayer.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace Torvane::Gameplay::Puzzles {

void InstallPuzzlePlay(Common::GameplayGameController& controller, PuzzlePlayServices services) {
    Common::GameplayGameController::PlayModeHooks hooks;
    hooks.opponent = std::make_shared<PuzzlePlayer>();
    // The closure keeps its own services and does not give them up, so it can build another
    // validator for the next game; the controller is captured by reference and has to outlive it.
    hooks.validator = [&controller, services = std::move(services)] {
        return std::make_shared<PuzzleGameValidator>(controller, services);
    };
    hooks.perspective = [] {
        if (!PuzzlesManager::HasInstance()) return std::uint8_t{1};
        return PuzzlesManager::Instance()->selectedPuzzle().perspective;
    };
    controller.SetPlayModeHooks(GameMode::Puzzles, std::move(hooks));
    Core::ChessFENProvider::SetPuzzleSource([] {
        // An invalid selection falls back to the standard start position just as a missing manager
        // does.
        if (PuzzlesManager::HasInstance() && PuzzlesManager::Instance()->selectedPuzzle().IsValid())
            return PuzzlesManager::Instance()->selectedPuzzle().FEN;
        return std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
    });
}

bool CanResumeSavedGame(const Data::ChessGameData& game) {
    if (game.targetGameMode != GameMode::Puzzles) return true;
    if (PuzzlesManager::HasInstance()) {
        PuzzlesManager& puzzles = *PuzzlesManager::Instance();
        // This has to come before the check, which would otherwise refuse a puzzle that is saved
        // but not yet read into the manager.
        puzzles.RestoreSavedSelection();
        if (puzzles.HasPlayableSelection()) return true;
    }
    Platform::Log::Warning(
        "[PuzzlesManager] the saved puzzle game is dropped: its puzzle is no longer selected");
    if (::Torvane::Data::DataManager::HasInstance()) {
        ::Torvane::Data::GamesData& games = ::Torvane::Data::DataManager::gamesData();
        if (games.Remove(game.id)) games.Save();
        ::Torvane::Data::DataManager::puzzlesData().selectedPuzzleMoveIndex = -1;
        ::Torvane::Data::DataManager::puzzlesData().Save();
    }
    return false;
}

} // namespace Torvane::Gameplay::Puzzles
