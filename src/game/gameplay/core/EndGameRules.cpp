/*
 * Decides whether a position ends the game, from the board, the legal-move flag and the list of
 * earlier hashes.
 */
#include "game/gameplay/core/EndGameRules.h"

#include <algorithm>

namespace Torvane::Gameplay::Core {

using TorvaneEngine::ChessPiece;

EndGameState EndGameRules::Judge(const TorvaneEngine::ChessBoard& board, bool sideHasMoves,
                                 std::span<const std::uint64_t> repetitions, std::uint8_t& winner) {
    winner = 0;
    // Having no moves is judged first, so a mating move that also brings the clock to 100 is still
    // a mate.
    if (!sideHasMoves) {
        if (board.GetKingAttackers(board.sideToMove) == 0) return EndGameState::Stalemate;
        winner = static_cast<std::uint8_t>(board.sideToMove ^ 1);
        return EndGameState::Checkmate;
    }
    if (CountRepetitions(board.hash, repetitions) > 2) return EndGameState::ThreeFoldRepetition;
    // The clock counts single plies, so 100 is fifty moves by each side.
    if (board.HalfMoveClock >= 100) return EndGameState::FiftyMoveDraw;
    if (IsInsuffitientMaterial(board)) return EndGameState::InsufficientMaterial;
    return EndGameState::None;
}

bool EndGameRules::IsInsuffitientMaterial(const TorvaneEngine::ChessBoard& board) {
    const std::uint64_t heavy = board.bitboards[ChessPiece::Pawn] | board.bitboards[ChessPiece::Rook] |
                                board.bitboards[ChessPiece::Queen];
    if (heavy != 0) return false;
    const std::uint64_t bishops = board.bitboards[ChessPiece::Bishop];
    const std::uint64_t knights = board.bitboards[ChessPiece::Knight];
    if (bishops != 0 && knights != 0) return false;
    if (bishops == 0) return true; // bare kings, or kings and knights
    // True when no bishop stands off the light squares, or none off the dark ones. Bishops on
    // squares 0 and 9 are both dark and draw; on 0 and 1 they differ and play goes on.
    return (bishops & ~LIGHT_SQUARES) == 0 || (bishops & ~DARK_SQUARES) == 0;
}

int EndGameRules::CountRepetitions(std::uint64_t hash, std::span<const std::uint64_t> repetitions) {
    return static_cast<int>(std::count(repetitions.begin(), repetitions.end(), hash));
}

} // namespace Torvane::Gameplay::Core
