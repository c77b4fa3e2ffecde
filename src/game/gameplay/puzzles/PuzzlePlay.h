#pragma once

#include "game/gameplay/data/ChessGameData.h"
#include "game/gameplay/puzzles/PuzzleGameValidator.h"

namespace Torvane::Gameplay::Common {
class GameplayGameController;
}

namespace Torvane::Gameplay::Puzzles {

// Plugs the puzzle mode into the play controller: a PuzzlePlayer as the player's opponent, a new
// PuzzleGameValidator per game, the selected puzzle's perspective at the bottom and its FEN as the start.
// A puzzle game is then started like any other: select the puzzle (PuzzlesManager::SelectPuzzle), set the
// mode to Puzzles and call StartGame() on the play controller.
void InstallPuzzlePlay(Common::GameplayGameController& controller, PuzzlePlayServices services);

// Whether the saved game of slot 0 may resume: a puzzle game only while its puzzle is still selected with a
// whole line (it may have left the collection of the current difficulty or A/B group). When it may not, the
// record is removed with one warning and the player picks a puzzle again. Other modes always may.
bool CanResumeSavedGame(const Data::ChessGameData& game);

} // namespace Torvane::Gameplay::Puzzles
