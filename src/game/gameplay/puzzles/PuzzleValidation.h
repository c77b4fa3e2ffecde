#pragma once

#include "game/gameplay/puzzles/GamePuzzleCollection.h"

#include <set>
#include <string>
#include <string_view>

namespace Torvane::Gameplay::Puzzles {

// Why a stored puzzle cannot be played, or an empty text when it can: it must be valid (Id, FEN, type and
// moves), of a known type, on a FEN the engine accepts, and every move of its line legal in turn.
std::string FindPuzzleFault(const GamePuzzle& puzzle);

// Leaves out every puzzle that cannot be played or whose Id is already in `ids` (which it extends with the
// kept ones), with one warning each naming the context; every other puzzle stays in order. The game then
// never plays a move from a file that the rules refuse.
void RemoveUnplayablePuzzles(GamePuzzleCollection& collection, std::set<std::string, std::less<>>& ids,
                             std::string_view context);

} // namespace Torvane::Gameplay::Puzzles
