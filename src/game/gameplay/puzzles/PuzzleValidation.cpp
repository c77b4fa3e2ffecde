/*
 * Checks stored puzzles by replaying their lines on an engine board, and strips the failing ones
 * from a collection. The filter asks for a row's own fault first and looks at its Id only when
 * there is none. The caller owns the Id set, so passing the same set again extends the duplicate
 * check over several collections.
 */
#include "game/gameplay/puzzles/PuzzleValidation.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Torvane::Gameplay::Puzzles {

std::string FindPuzzleFault(const GamePuzzle& puzzle) {
    if (puzzle.Id.empty()) return "no Id";
    if (puzzle.type == PuzzleType::None) return "no type";
    if (puzzle.CountStepsByType() == 0) return fmt::format("unknown type {}", static_cast<int>(puzzle.type));
    if (puzzle.moves.empty()) return "no moves";
    std::string reason;
    const auto position = TorvaneEngine::NotationUtility::TryParseFEN(puzzle.FEN, &reason);
    if (!position) return fmt::format("FEN '{}' is not valid ({})", puzzle.FEN, reason);
    auto board = std::make_unique<TorvaneEngine::ChessBoard>();
    board->LoadPosition(*position);
    for (std::size_t i = 0; i < puzzle.moves.size(); ++i) {
        // Each move is parsed against the position the earlier ones left, so the board has to
        // advance within the same step. A parse result of 0 counts as illegal. The message counts
        // from 1: a failure at i = 2 reads "move 3".
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(*board, puzzle.moves[i]);
        if (move == 0 || !board->MakeMove(move))
            return fmt::format("move {} '{}' is not a legal move", i + 1, puzzle.moves[i]);
    }
    return {};
}

void RemoveUnplayablePuzzles(GamePuzzleCollection& collection, std::set<std::string, std::less<>>& ids,
                             std::string_view context) {
    std::erase_if(collection.puzzles, [&](const GamePuzzle& puzzle) {
        std::string fault = FindPuzzleFault(puzzle);
        if (fault.empty() && ids.contains(puzzle.Id)) fault = "its Id is used by an earlier puzzle";
        if (fault.empty()) {
            // Only kept puzzles enter the set, so a faulty row does not reserve its Id and a later
            // playable row with that Id still gets in.
            ids.insert(puzzle.Id);
            return false;
        }
        Platform::Log::Warning(
            fmt::format("[PuzzlesManager] {}: puzzle '{}' left out: {}", context, puzzle.Id, fault));
        return true;
    });
}

} // namespace Torvane::Gameplay::Puzzles
