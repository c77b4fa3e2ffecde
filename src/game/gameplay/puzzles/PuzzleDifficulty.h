#pragma once

#include "game/data/containers/PuzzlesData.h"

namespace Torvane::Gameplay::Puzzles {

// Easy 0, Intermediate 1, Hard 2, Mixed 3: one type with the selection the puzzles save file keeps.
using PuzzleDifficulty = ::Torvane::Data::PuzzleDifficulty;

} // namespace Torvane::Gameplay::Puzzles
