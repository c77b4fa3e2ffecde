/*
 * Checks the precomputed attack tables against a ray walk, hand-worked squares and a distance
 * bound. Squares count from a8 = 0 along each rank down to h1 = 63, so White pawns move towards
 * lower numbers and square & 7 gives the file. Bits builds expected boards from such numbers. The
 * tests change no shared state, so their order does not matter.
 */
#include "engine/BitUtility.h"
#include "engine/MovePattern.h"

#include <gtest/gtest.h>

namespace TorvaneEngine {
namespace {

// Each square must be 0 to 63, since shifting a 64-bit value further is undefined. Order and
// duplicates make no difference: Bits({0, 2}) and Bits({2, 0, 2}) both give 0b101.
constexpr std::uint64_t Bits(std::initializer_list<int> squares) {
    std::uint64_t board = 0;
    for (const int s : squares) board |= std::uint64_t{1} << s;
    return board;
}

// The stored multipliers must reproduce the ray walk for every blocker subset of every square, and the
// lookup must ignore occupancy outside the mask.
TEST(MagicTables, EveryLookupEqualsTheRayWalkForEveryOccupancySubset) {
    for (std::uint8_t s = 0; s < 64; ++s) {
        const struct {
            std::uint8_t piece;
            std::uint64_t mask;
        } kinds[] = {{ChessPiece::Bishop, MovePattern::BISHOP_MASKS[s]},
                     {ChessPiece::Rook, MovePattern::ROOK_MASKS[s]}};
        for (const auto& kind : kinds) {
            const int count = BitUtility::CountBits(kind.mask);
            const std::uint64_t outside = ~kind.mask;
            for (int i = 0; i < (1 << count); ++i) {
                const std::uint64_t subset = Magics::GetMagicBlockerBoardVariation(i, count, kind.mask);
                const std::uint64_t expected = MovePattern::ComputeSlidingAttacks(s, kind.piece, subset);
                // Using i + 1 gives the empty subset noise as well. The AND with outside leaves
                // the mask squares alone, so the result expected for the bare subset still
                // applies.
                const std::uint64_t noise =
                    outside & (0x9E3779B97F4A7C15ULL * static_cast<std::uint64_t>(i + 1));
                const std::uint64_t got = kind.piece == ChessPiece::Bishop
                                              ? MovePattern::GetBishopMoves(s, subset | noise)
                                              : MovePattern::GetRookMoves(s, subset | noise);
                ASSERT_EQ(got, expected)
                    << "square " << int{s} << " piece " << int{kind.piece} << " subset " << i;
            }
        }
    }
}

TEST(MagicTables, MaskSizesAndShifts) {
    // The last square of a ray is not in the mask, because a man there cannot shorten the ray. A
    // bishop on a8 sees b7 to h1, seven squares, and dropping h1 leaves 6.
    EXPECT_EQ(MovePattern::BISHOP_MOVE_COUNT[0], 6);
    EXPECT_EQ(MovePattern::BISHOP_MOVE_COUNT[27], 9);
    EXPECT_EQ(MovePattern::BISHOP_MOVE_COUNT[1], 5);
    EXPECT_EQ(MovePattern::ROOK_MOVE_COUNT[0], 12);
    EXPECT_EQ(MovePattern::ROOK_MOVE_COUNT[1], 11);
    EXPECT_EQ(MovePattern::ROOK_MOVE_COUNT[9], 10);
    // 64 - 12 mask bits: the shift keeps the top 12 bits as the index.
    EXPECT_EQ(MovePattern::ROOK_SHIFTS[0], 52);
    EXPECT_EQ(MovePattern::GetSlidingBlockerMask(0, ChessPiece::Queen), 0U);
    EXPECT_EQ(MovePattern::ComputeSlidingAttacks(0, ChessPiece::Knight, 0), 0U);
    // Bit 0 of the index keeps the lowest set bit of the mask.
    EXPECT_EQ(Magics::GetMagicBlockerBoardVariation(0b101, 3, Bits({4, 9, 30})), Bits({4, 30}));
}

TEST(AttackPatterns, ListedEdgeCases) {
    constexpr std::uint8_t a1 = 56, a4 = 32, d4 = 35, e2 = 52, e3 = 44, e4 = 36, e7 = 12, a2 = 48, a8 = 0,
                           h1 = 63;
    const std::uint64_t rookA1 = MovePattern::GetRookMoves(a1, 0);
    EXPECT_EQ(BitUtility::CountBits(rookA1), 14);
    // The ray takes in the blocker and ends there: a2 (48), a3 (40), a4 (32).
    EXPECT_EQ(MovePattern::GetRookMoves(a1, Bits({a4})) & BoardData::File_masks[a1], Bits({a4, 40, 48}));
    EXPECT_EQ(BitUtility::CountBits(MovePattern::GetBishopMoves(d4, 0)), 13);
    EXPECT_EQ(MovePattern::GetQueenMoves(d4, 0),
              MovePattern::GetBishopMoves(d4, 0) | MovePattern::GetRookMoves(d4, 0));

    EXPECT_EQ(MovePattern::GetPawnQuietMoves(e2, ChessPiece::White, 0), Bits({e3, e4}));
    EXPECT_EQ(MovePattern::GetPawnQuietMoves(e2, ChessPiece::White, Bits({e4})), Bits({e3}));
    EXPECT_EQ(MovePattern::GetPawnQuietMoves(e2, ChessPiece::White, Bits({e3})), 0U);
    EXPECT_EQ(MovePattern::GetPawnQuietMoves(e7, ChessPiece::Black, 0), Bits({20, 28}));
    // A pawn on its last row has nothing ahead and must not read off the board.
    EXPECT_EQ(MovePattern::GetPawnQuietMoves(4, ChessPiece::White, 0), 0U);
    EXPECT_EQ(MovePattern::GetPawnQuietMoves(60, ChessPiece::Black, 0), 0U);

    // The other diagonal from a2 would be 48 - 9 = 39, which is h4 across the board, so b3 (41)
    // stands alone.
    EXPECT_EQ(MovePattern::PAWN_ATTACKS[a2][ChessPiece::White], Bits({41}));
    EXPECT_EQ(MovePattern::PAWN_ATTACKS[15][ChessPiece::Black], Bits({22}));
    EXPECT_EQ(MovePattern::KNIGHT_MOVES[a8], Bits({17, 10}));
    EXPECT_EQ(MovePattern::KING_MOVES[h1], Bits({62, 54, 55}));
    // A rank of -1 adds no rank; rank 0 adds the low byte, a8 to h8, to the a-file.
    EXPECT_EQ(MovePattern::GetFileRankMask(0, -1), 0x0101010101010101ULL);
    EXPECT_EQ(MovePattern::GetFileRankMask(0, 0), 0x01010101010101FFULL);
    EXPECT_TRUE(MovePattern::IsSquareValid(63));
    EXPECT_FALSE(MovePattern::IsSquareValid(64));
    EXPECT_FALSE(MovePattern::IsSquareValid(-1));
}

TEST(AttackPatterns, LeapersNeverWrapAroundTheBoardEdge) {
    for (int s = 0; s < 64; ++s) {
        const int file = s & 7;
        // Clearing the lowest set bit visits each target once. A step wrapped round the edge
        // changes the file by 6 or 7, so one limit of 2 serves both pieces.
        for (std::uint64_t t = MovePattern::KNIGHT_MOVES[s] | MovePattern::KING_MOVES[s]; t != 0;
             t &= t - 1) {
            const int to = BitUtility::GetLS1BIndex(t);
            EXPECT_LE(std::abs((to & 7) - file), 2) << s << " -> " << to;
        }
    }
}

} // namespace
} // namespace TorvaneEngine
