#pragma once

#include "game/gameplay/puzzles/PuzzleMove.h"

#include <cstdint>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// What the judge of a puzzle game says about the move just played.
enum class PuzzleVerdict : std::uint8_t {
    None,   // nothing played yet, or the move matched and the line goes on
    Failed, // another move than the line's, or an index outside the line
    Solved, // the line's last move was played
};

// The rules of playing a puzzle's line, apart from the game that plays it.
struct PuzzleLine {
    // The entries of the line played by that colour, in order (the puzzle player's list).
    static std::vector<PuzzleMove> MovesOf(const std::vector<PuzzleMove>& line, std::uint8_t color);
    // For a game resumed after entries 0..lastPlayedIndex of the line were played (-1: none): the index into
    // MovesOf(line, color) of that colour's last played move, -1 when it has played none, so that its next
    // move is the first of its own not yet played.
    static int ResumeMoveIndex(const std::vector<PuzzleMove>& line, std::uint8_t color, int lastPlayedIndex);
    // The verdict on the move `playedMove` stored at `playedIndex` of the line (-1 and 0 before the first
    // move). The whole 16-bit code must match; an index outside the line (a stale save, a changed line)
    // fails instead of reading past its end.
    static PuzzleVerdict Judge(const std::vector<PuzzleMove>& line, int playedIndex,
                               std::uint16_t playedMove);
};

} // namespace Torvane::Gameplay::Puzzles
