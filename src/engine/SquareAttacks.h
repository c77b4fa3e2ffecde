#pragma once

#include "engine/ChessTypes.h"
#include "engine/MovePattern.h"

#include <array>
#include <cstdint>

namespace TorvaneEngine {
namespace SquareAttacksDetail {

// LINES (wholeLine) or BETWEEN of SquareAttacks.
constexpr std::array<std::array<std::uint64_t, 64>, 64> BuildSquarePairs(bool wholeLine) {
    std::array<std::array<std::uint64_t, 64>, 64> table{};
    constexpr int DIRECTIONS[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int a = 0; a < 64; ++a) {
        for (const auto& direction : DIRECTIONS) {
            // The full line through a in this direction and its opposite.
            std::uint64_t line = std::uint64_t{1} << a;
            for (const int sign : {1, -1}) {
                int row = (a >> 3) + sign * direction[0];
                int file = (a & 7) + sign * direction[1];
                for (; row >= 0 && row < 8 && file >= 0 && file < 8;
                     row += sign * direction[0], file += sign * direction[1])
                    line |= std::uint64_t{1} << (row * 8 + file);
            }
            std::uint64_t between = 0;
            int row = (a >> 3) + direction[0];
            int file = (a & 7) + direction[1];
            for (; row >= 0 && row < 8 && file >= 0 && file < 8; row += direction[0], file += direction[1]) {
                const int b = row * 8 + file;
                table[a][b] = wholeLine ? line : between;
                between |= std::uint64_t{1} << b;
            }
        }
    }
    return table;
}

} // namespace SquareAttacksDetail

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

    using SquarePairs = std::array<std::array<std::uint64_t, 64>, 64>;

    // LINES[a][b]: the whole line (rank, file or diagonal) through two squares that share one, ends
    // included; 0 for squares that share none. BETWEEN[a][b]: the squares strictly between them on it.
    static constexpr SquarePairs LINES = [] { return SquareAttacksDetail::BuildSquarePairs(true); }();
    static constexpr SquarePairs BETWEEN = [] { return SquareAttacksDetail::BuildSquarePairs(false); }();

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
