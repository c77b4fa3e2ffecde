/*
 * Turns a puzzle's move texts into engine moves by playing them through on a board of its own,
 * since each text can only be read on the position it is played from.
 */
#include "game/gameplay/puzzles/PuzzleMove.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/gameplay/puzzles/GamePuzzle.h"

#include <memory>

namespace Torvane::Gameplay::Puzzles {

std::vector<PuzzleMove> LoadPuzzleBinaryMoves(const GamePuzzle& puzzle) {
    std::vector<PuzzleMove> result;
    if (!puzzle.IsValid()) return result;
    const auto position = TorvaneEngine::NotationUtility::TryParseFEN(puzzle.FEN);
    if (!position) return result;
    // The board carries its record stacks, too large for the stack of every caller.
    auto board = std::make_unique<TorvaneEngine::ChessBoard>();
    board->LoadPosition(*position);
    result.reserve(puzzle.moves.size());
    for (const std::string& text : puzzle.moves) {
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseMove(text, *board);
        // The side is read before MakeMove passes the turn. An entry is added for every text,
        // readable or not, so indexes match puzzle.moves.
        result.push_back(PuzzleMove{move, board->sideToMove});
        board->MakeMove(move);
    }
    return result;
}

} // namespace Torvane::Gameplay::Puzzles
