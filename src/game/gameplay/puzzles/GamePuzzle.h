#pragma once

#include "game/gameplay/puzzles/PuzzleType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// One puzzle of a collection file: a position and the whole forced line in UCI text, both colours
// alternately, starting with the side to move. In the shipped collections that is the opponent: its move
// leads into a forced mate by the player (perspective 1 White, 0 Black), so a mate in n has 2n moves.
struct GamePuzzle {
    std::string Id;
    std::string FEN;
    std::vector<std::string> moves;
    PuzzleType type = PuzzleType::None;
    std::int32_t popularity = 0;
    std::int32_t rating = 0;
    std::uint8_t perspective = 0;

    GamePuzzle() = default;
    GamePuzzle(std::string id, std::string fen, PuzzleType puzzleType, std::int32_t puzzlePopularity,
               std::int32_t puzzleRating, std::uint8_t puzzlePerspective,
               std::vector<std::string> puzzleMoves);

    // A type, an id, a position and at least one move.
    bool IsValid() const;
    // The number of the player's moves: 1 to 5 for MateIn1 to MateIn5, 0 otherwise.
    int CountStepsByType() const;
    // Engine colour of the side to move: 1 when the FEN's second field is exactly "w", else 0.
    std::uint8_t GetStartColor() const;
    // The same puzzle: the same Id or, failing that, the same position.
    bool Equals(const GamePuzzle& other) const;

    // "MateIn3", "mateIn3 long" ... : the first of "matein1" to "matein5" the lower-cased text contains.
    static PuzzleType GetPuzzleType(std::string_view typeContent);

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("Id", self.Id);
        visit("FEN", self.FEN);
        visit("moves", self.moves);
        visit("type", self.type);
        visit("popularity", self.popularity);
        visit("rating", self.rating);
        visit("perspective", self.perspective);
    }
};

} // namespace Torvane::Gameplay::Puzzles
