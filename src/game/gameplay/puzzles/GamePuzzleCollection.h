#pragma once

#include "game/gameplay/puzzles/GamePuzzle.h"
#include "platform/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// One collection file: its puzzles in the order the level grid shows them.
struct GamePuzzleCollection {
    std::vector<GamePuzzle> puzzles;

    // The first puzzle with that Id, or an empty puzzle (not valid) when there is none.
    GamePuzzle FindPuzzle(std::string_view id) const;
    // Index of the first puzzle at or after startIndex with that Id, -1 when there is none.
    int FindPuzzleIndex(std::string_view id, int startIndex = 0) const;

    // Reads a collection file. Missing keys keep their defaults and unknown keys are ignored; an entry of
    // "puzzles" that is not an object, or a field of the wrong type, is skipped with a warning naming the
    // context. Fails only when the text is not a JSON object.
    static Platform::Result<GamePuzzleCollection> Parse(std::string_view text, std::string_view context);
    // Reads a collection from the assets ("puzzles/puzzles_easy.json").
    static Platform::Result<GamePuzzleCollection> Load(std::string_view assetName);
};

} // namespace Torvane::Gameplay::Puzzles
