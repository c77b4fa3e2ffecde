#pragma once

#include <cstdint>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

struct GamePuzzle;

// One move of a puzzle's line in engine form, with the colour that plays it (1 White, 0 Black).
struct PuzzleMove {
    std::uint16_t move = 0;
    std::uint8_t playerColor = 0;

    std::uint8_t squareFrom() const { return static_cast<std::uint8_t>(move & 63); }
    std::uint8_t squareTo() const { return static_cast<std::uint8_t>((move >> 6) & 63); }
    // The capture bit of the move code (en passant has its own flag and does not count).
    bool IsCapture() const { return (move & 0x8000) != 0; }
    bool IsValid() const { return move != 0; }

    bool operator==(const PuzzleMove&) const = default;
};

// The puzzle's line in engine form: each text parsed on the position it is played from, then played. A text
// that cannot be read gives move 0 at its place (the game can then never match it). An invalid puzzle, or
// one whose FEN the engine would refuse, gives an empty list.
std::vector<PuzzleMove> LoadPuzzleBinaryMoves(const GamePuzzle& puzzle);

} // namespace Torvane::Gameplay::Puzzles
