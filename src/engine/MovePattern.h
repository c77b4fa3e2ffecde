/*
 * Answers which squares a piece can reach or attack, as 64-bit masks where bit 0 is a8 and a step
 * down one row adds 8. Pawn, knight and king answers come from tables computed at compile time.
 * Bishop and rook answers come from tables that Init() fills, found by masking the occupancy,
 * multiplying by a magic and shifting; the queen joins both. Sliding lookups need Init() to have
 * run, since their entries hold null pointers until then.
 */
#pragma once

#include "engine/BoardData.h"
#include "engine/ChessTypes.h"
#include "engine/Magics.h"

#include <array>
#include <bit>
#include <cstdint>

namespace TorvaneEngine {

namespace SlidingDetail {

// Walks each ray until the board edge or the first blocker. A rook on square 0 with a blocker on
// square 2 gets squares 1 and 2 along the row and 8 to 56 down the file. A piece code other than
// bishop or rook gives 0.
constexpr std::uint64_t ComputeSlidingAttacks(int square, std::uint8_t piece, std::uint64_t blockerMask) {
    std::uint64_t attacks = 0;
    const int row = square >> 3;
    const int file = square & 7;
    const auto walk = [&](int rowStep, int fileStep) {
        for (int r = row + rowStep, f = file + fileStep; r >= 0 && r < 8 && f >= 0 && f < 8;
             r += rowStep, f += fileStep) {
            const std::uint64_t bit = std::uint64_t{1} << (r * 8 + f);
            attacks |= bit;
            // The bit is set before this test, so the blocking square counts as attacked whatever
            // its colour; callers must remove their own pieces.
            if ((blockerMask & bit) != 0) break;
        }
    };
    if (piece == ChessPiece::Bishop) {
        walk(1, 1), walk(1, -1), walk(-1, 1), walk(-1, -1);
    } else if (piece == ChessPiece::Rook) {
        walk(1, 0), walk(-1, 0), walk(0, 1), walk(0, -1);
    }
    return attacks;
}

// The rays without the square itself and without the edge square that ends each ray.
constexpr std::uint64_t GetSlidingBlockerMask(int square, std::uint8_t piece) {
    // A piece on the last square of a ray cannot shorten the ray, so leaving it out halves the
    // subsets per ray without changing a result. A rook on square 0 keeps 1 to 6 and 8 to 48,
    // which is 12 squares instead of 14.
    std::uint64_t mask = 0;
    const int row = square >> 3;
    const int file = square & 7;
    const auto walk = [&](int rowStep, int fileStep) {
        // Stops one square short of the edge: a square further on must still be on the board.
        for (int r = row + rowStep, f = file + fileStep;
             r + rowStep >= 0 && r + rowStep < 8 && f + fileStep >= 0 && f + fileStep < 8;
             r += rowStep, f += fileStep) {
            mask |= std::uint64_t{1} << (r * 8 + f);
        }
    };
    if (piece == ChessPiece::Bishop) {
        walk(1, 1), walk(1, -1), walk(-1, 1), walk(-1, -1);
    } else if (piece == ChessPiece::Rook) {
        walk(1, 0), walk(-1, 0), walk(0, 1), walk(0, -1);
    }
    return mask;
}

} // namespace SlidingDetail

// Every precomputed attack pattern. The leaper tables are compile-time constants; the two magic tables are
// built once by Init() (also run during static initialisation) and read-only afterwards.
class MovePattern {
public:
    using SquareMasks = std::array<std::uint64_t, 64>;
    using SquareBytes = std::array<std::uint8_t, 64>;
    using ColourMasks = std::array<std::array<std::uint64_t, 2>, 64>;

    // Forwards to the free function. The tables below call SlidingDetail directly because a
    // constexpr member function cannot be evaluated in the initialiser of a static member while
    // the class is still incomplete.
    static constexpr std::uint64_t ComputeSlidingAttacks(int square, std::uint8_t piece,
                                                         std::uint64_t blockerMask) {
        return SlidingDetail::ComputeSlidingAttacks(square, piece, blockerMask);
    }
    static constexpr std::uint64_t GetSlidingBlockerMask(int square, std::uint8_t piece) {
        return SlidingDetail::GetSlidingBlockerMask(square, piece);
    }

    // Masks must stay above the counts, and the counts above the shifts, since each initialiser
    // reads the table before it.
    static constexpr SquareMasks BISHOP_MASKS = [] {
        SquareMasks table{};
        for (int s = 0; s < 64; ++s) table[s] = SlidingDetail::GetSlidingBlockerMask(s, ChessPiece::Bishop);
        return table;
    }();
    static constexpr SquareMasks ROOK_MASKS = [] {
        SquareMasks table{};
        for (int s = 0; s < 64; ++s) table[s] = SlidingDetail::GetSlidingBlockerMask(s, ChessPiece::Rook);
        return table;
    }();
    // Between 5 and 9 relevant squares for a bishop, which is why a row of BISHOP_MOVES has 512
    // slots, 2 to the power 9.
    static constexpr SquareBytes BISHOP_MOVE_COUNT = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(std::popcount(BISHOP_MASKS[s]));
        return table;
    }();
    // Between 10 and 12 for a rook, 12 only in the corners, hence the 4096 slots in a row of
    // ROOK_MOVES.
    static constexpr SquareBytes ROOK_MOVE_COUNT = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(std::popcount(ROOK_MASKS[s]));
        return table;
    }();
    // Shifting by 64 minus the count keeps just the top bits of the product: 9 relevant squares
    // give 55 and an index below 512.
    static constexpr SquareBytes BISHOP_SHIFTS = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(64 - BISHOP_MOVE_COUNT[s]);
        return table;
    }();
    static constexpr SquareBytes ROOK_SHIFTS = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(64 - ROOK_MOVE_COUNT[s]);
        return table;
    }();

    // Pushes only, without captures. White moves towards row 0, so square 52 gives 44 and, from
    // its start row 6, also 36. The row tests keep the shift amounts within 0 to 63 on the outer
    // rows.
    static constexpr ColourMasks PAWN_MASKS = [] {
        ColourMasks table{};
        for (int s = 0; s < 64; ++s) {
            const int row = s >> 3;
            if (row > 0) table[s][ChessPiece::White] |= std::uint64_t{1} << (s - 8);
            if (row == 6) table[s][ChessPiece::White] |= std::uint64_t{1} << (s - 16);
            if (row < 7) table[s][ChessPiece::Black] |= std::uint64_t{1} << (s + 8);
            if (row == 1) table[s][ChessPiece::Black] |= std::uint64_t{1} << (s + 16);
        }
        return table;
    }();

    // A diagonal shift alone can carry a pawn round the board edge: 48 minus 9 is 39, on the
    // opposite outer file. That is why each shift is combined with a file mask.
    static constexpr ColourMasks PAWN_ATTACKS = [] {
        ColourMasks table{};
        for (int s = 0; s < 64; ++s) {
            const std::uint64_t bit = std::uint64_t{1} << s;
            table[s][ChessPiece::White] =
                ((bit >> 9) & BoardData::mask_file_h) | ((bit >> 7) & BoardData::mask_file_a);
            table[s][ChessPiece::Black] =
                ((bit << 7) & BoardData::mask_file_h) | ((bit << 9) & BoardData::mask_file_a);
        }
        return table;
    }();

    // Shifts are grouped by how far they move sideways: one file left, one right, two left, two
    // right. Jumps of two files can wrap onto two columns, so they take the two-file masks. Jumps
    // past the top or bottom fall out of the 64 bits.
    static constexpr SquareMasks KNIGHT_MOVES = [] {
        SquareMasks table{};
        for (int s = 0; s < 64; ++s) {
            const std::uint64_t b = std::uint64_t{1} << s;
            table[s] = (((b >> 17) | (b << 15)) & BoardData::mask_file_h) |
                       (((b >> 15) | (b << 17)) & BoardData::mask_file_a) |
                       (((b >> 10) | (b << 6)) & BoardData::mask_file_gh) |
                       (((b >> 6) | (b << 10)) & BoardData::mask_file_ab);
        }
        return table;
    }();

    // Straight up and down keep the file and need no mask; the other six steps change file and are
    // masked by direction.
    static constexpr SquareMasks KING_MOVES = [] {
        SquareMasks table{};
        for (int s = 0; s < 64; ++s) {
            const std::uint64_t b = std::uint64_t{1} << s;
            table[s] = (b >> 8) | (b << 8) | (((b >> 9) | (b >> 1) | (b << 7)) & BoardData::mask_file_h) |
                       (((b >> 7) | (b << 1) | (b << 9)) & BoardData::mask_file_a);
        }
        return table;
    }();

    // Indexed by square, then by magic index. Rows are sized for the worst square, so squares with
    // fewer relevant squares use only the front of their row.
    static std::array<std::array<std::uint64_t, 512>, 64> BISHOP_MOVES;
    static std::array<std::array<std::uint64_t, 4096>, 64> ROOK_MOVES;

    // Builds the magic tables once; safe to call from any thread and any number of times.
    static void Init();

    // The index is not masked here, unlike in the pawn, knight and king getters, so square must be
    // below 64. The result includes the first blocker on each ray, of either colour.
    static std::uint64_t GetBishopMoves(std::uint8_t square, std::uint64_t occupancy) {
        const SlidingEntry& e = s_bishopEntries[square];
        return e.attacks[((occupancy & e.mask) * e.magic) >> e.shift];
    }
    static std::uint64_t GetRookMoves(std::uint8_t square, std::uint64_t occupancy) {
        const SlidingEntry& e = s_rookEntries[square];
        return e.attacks[((occupancy & e.mask) * e.magic) >> e.shift];
    }
    static std::uint64_t GetQueenMoves(std::uint8_t square, std::uint64_t occupancy) {
        return GetBishopMoves(square, occupancy) | GetRookMoves(square, occupancy);
    }

    // A piece directly ahead stops both steps, so it returns 0 rather than letting the double step
    // jump over it. From square 52 as White, a piece on 44 gives nothing, while one on 36 leaves
    // only 44.
    static constexpr std::uint64_t GetPawnQuietMoves(std::uint8_t square, std::uint8_t player,
                                                     std::uint64_t occupancy) {
        const std::uint64_t bit = std::uint64_t{1} << (square & 63);
        const std::uint64_t ahead = player == ChessPiece::White ? bit >> 8 : bit << 8;
        if ((ahead & occupancy) != 0) return 0;
        return PAWN_MASKS[square & 63][player & 1] & ~occupancy;
    }
    // Gives the attacked squares whether or not anything stands there; captures still need an
    // enemy piece or the en-passant square.
    static constexpr std::uint64_t GetPawnAttacks(std::uint8_t square, std::uint8_t player) {
        return PAWN_ATTACKS[square & 63][player & 1];
    }
    static constexpr std::uint64_t GetKnightMoves(std::uint8_t square) { return KNIGHT_MOVES[square & 63]; }
    static constexpr std::uint64_t GetKingMoves(std::uint8_t square) { return KING_MOVES[square & 63]; }

    static constexpr bool IsSquareValid(int square) { return square >= 0 && square < 64; }

    // All squares of the file, joined with the squares of the row (row 0 = rank 8) unless rank is -1.
    static constexpr std::uint64_t GetFileRankMask(int file, int rank) {
        std::uint64_t mask = 0x0101010101010101ULL << (file & 7);
        if (rank != -1) mask |= 0xFFULL << ((rank & 7) * 8);
        return mask;
    }

private:
    // One square's lookup data side by side, so a lookup touches one cache line before the attack load.
    struct SlidingEntry {
        std::uint64_t mask;
        std::uint64_t magic;
        // Points into the square's row of BISHOP_MOVES or ROOK_MOVES and owns nothing; those
        // arrays are static, so the pointer stays valid.
        const std::uint64_t* attacks;
        unsigned shift;
    };
    static std::array<SlidingEntry, 64> s_bishopEntries;
    static std::array<SlidingEntry, 64> s_rookEntries;
};

} // namespace TorvaneEngine
