#pragma once

#include "engine/ChessTypes.h"
#include "engine/MovePattern.h"

#include <array>
#include <cstdint>

namespace TorvaneEngine {

// The legality test of make/unmake and of king steps: whether any man of player's opponent attacks the
// square. Cheap leaper tests first; a slider lookup only when an enemy slider stands on one of the square's
// lines.
class SquareAttacks {
public:
    static bool IsAttacked(const std::array<std::uint64_t, 8>& bitboards, std::uint8_t square,
                           std::uint8_t player) {
        const std::uint64_t enemy = bitboards[player ^ 1];
        if ((MovePattern::KNIGHT_MOVES[square] & bitboards[ChessPiece::Knight] & enemy) != 0) return true;
        if ((MovePattern::PAWN_ATTACKS[square][player] & bitboards[ChessPiece::Pawn] & enemy) != 0)
            return true;
        if ((MovePattern::KING_MOVES[square] & bitboards[ChessPiece::King] & enemy) != 0) return true;
        const std::uint64_t occupancy = bitboards[0] | bitboards[1];
        const std::uint64_t queens = bitboards[ChessPiece::Queen];
        const std::uint64_t diagonal = (bitboards[ChessPiece::Bishop] | queens) & enemy;
        if ((BISHOP_RAYS[square] & diagonal) != 0 &&
            (MovePattern::GetBishopMoves(square, occupancy) & diagonal) != 0)
            return true;
        const std::uint64_t straight = (bitboards[ChessPiece::Rook] | queens) & enemy;
        return (ROOK_RAYS[square] & straight) != 0 &&
               (MovePattern::GetRookMoves(square, occupancy) & straight) != 0;
    }

private:
    static constexpr std::array<std::uint64_t, 64> BISHOP_RAYS = [] {
        std::array<std::uint64_t, 64> rays{};
        for (int s = 0; s < 64; ++s) rays[s] = MovePattern::ComputeSlidingAttacks(s, ChessPiece::Bishop, 0);
        return rays;
    }();
    static constexpr std::array<std::uint64_t, 64> ROOK_RAYS = [] {
        std::array<std::uint64_t, 64> rays{};
        for (int s = 0; s < 64; ++s) rays[s] = MovePattern::ComputeSlidingAttacks(s, ChessPiece::Rook, 0);
        return rays;
    }();
};

} // namespace TorvaneEngine
