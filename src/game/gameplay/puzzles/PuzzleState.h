#pragma once

#include "game/data/containers/PuzzlesData.h"

namespace Torvane::Gameplay::Puzzles {

// Locked 0, Unlocked 1, Completed 2: one type with the per-puzzle progress the save file keeps.
using PuzzleState = ::Torvane::Data::PuzzleState;

} // namespace Torvane::Gameplay::Puzzles
