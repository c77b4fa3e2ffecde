#pragma once

#include "game/gameplay/puzzles/GamePuzzle.h"
#include "platform/core/Component.h"

namespace Torvane::Gameplay::Puzzles {

// Sits beside a level button of the puzzle grid and carries its puzzle and level number (numbered from 1 by
// the puzzle's position in its collection); the level screen fills both.
class PuzzleDataProvider final : public Platform::Component {
public:
    GamePuzzle targetPuzzle;
    int levelNumber = 0;

    // Makes the carried puzzle the selected one (PuzzlesManager::SelectPuzzle); nothing without a manager.
    void SelectPuzzle() const;
};

} // namespace Torvane::Gameplay::Puzzles
