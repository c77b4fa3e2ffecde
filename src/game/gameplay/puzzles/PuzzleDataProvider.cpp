/*
 * Hands the carried puzzle and its level number to the puzzles manager as the new selection.
 */
#include "game/gameplay/puzzles/PuzzleDataProvider.h"

#include "game/gameplay/puzzles/PuzzlesManager.h"

namespace Torvane::Gameplay::Puzzles {

void PuzzleDataProvider::SelectPuzzle() const {
    if (PuzzlesManager* manager = PuzzlesManager::Instance())
        manager->SelectPuzzle(targetPuzzle, levelNumber);
}

} // namespace Torvane::Gameplay::Puzzles
