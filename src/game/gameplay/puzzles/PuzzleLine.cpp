/*
 * Holds the index arithmetic and the verdict for a puzzle's line as pure functions of their
 * arguments, with no state kept between calls.
 */
#include "game/gameplay/puzzles/PuzzleLine.h"

#include <algorithm>

namespace Torvane::Gameplay::Puzzles {

std::vector<PuzzleMove> PuzzleLine::MovesOf(const std::vector<PuzzleMove>& line, std::uint8_t color) {
    std::vector<PuzzleMove> own;
    std::ranges::copy_if(line, std::back_inserter(own),
                         [color](const PuzzleMove& move) { return move.playerColor == color; });
    return own;
}

int PuzzleLine::ResumeMoveIndex(const std::vector<PuzzleMove>& line, std::uint8_t color,
                                int lastPlayedIndex) {
    // Clamped so that a stale index cannot read past the end; an empty line gives -1 and the loop
    // does not run.
    const int last = std::min(lastPlayedIndex, static_cast<int>(line.size()) - 1);
    int played = 0;
    for (int i = 0; i <= last; ++i) played += line[static_cast<std::size_t>(i)].playerColor == color ? 1 : 0;
    // With colours 0, 1, 0, 1 and entries 0 to 2 played, colour 1 has played one move, so the
    // result is 0.
    return played - 1;
}

PuzzleVerdict PuzzleLine::Judge(const std::vector<PuzzleMove>& line, int playedIndex,
                                std::uint16_t playedMove) {
    // Tested first, so that an unstarted game is not failed even when the line is empty.
    if (playedIndex < 0 || playedMove == 0) return PuzzleVerdict::None;
    if (playedIndex >= static_cast<int>(line.size())) return PuzzleVerdict::Failed;
    if (line[static_cast<std::size_t>(playedIndex)].move != playedMove) return PuzzleVerdict::Failed;
    return playedIndex + 1 == static_cast<int>(line.size()) ? PuzzleVerdict::Solved : PuzzleVerdict::None;
}

} // namespace Torvane::Gameplay::Puzzles
