/*
 * Pins down the exact values of the engine's lowest-level helpers: the 64-bit board operations,
 * the 16-bit move code and the precomputed square tables. The tests share no state and build no
 * position, so their order does not matter. Squares are plain indices, with 0 on rank 8 and 63 on
 * rank 1, and the shifts, masks and tables all have to agree on that layout.
 */
#include "engine/BitUtility.h"
#include "engine/BoardData.h"
#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"

#include <gtest/gtest.h>

namespace TorvaneEngine {
namespace {

TEST(BitUtility, BitScanMatchesTheDeBruijnTableOnEverySquareAndGivesZeroForAnEmptyBoard) {
    // An empty board gives the same answer as a board with only square 0 set, so a caller has to
    // test for empty first.
    EXPECT_EQ(BitUtility::GetLS1BIndex(0), 0);
    const std::uint8_t published[8] = {0, 1, 48, 2, 57, 49, 28, 3};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(BitUtility::BitScanValues[i], published[i]);
    for (int s = 0; s < 64; ++s) {
        const std::uint64_t bit = std::uint64_t{1} << s;
        EXPECT_EQ(BitUtility::GetLS1BIndex(bit), s);
        // Multiplying by 1 << s shifts the constant left by s, and >> 58 keeps the top six bits,
        // an index from 0 to 63. Since all 64 squares come back right, no two of them share a
        // table entry.
        EXPECT_EQ(BitUtility::BitScanValues[(bit * BitUtility::DE_BRUIJN) >> 58], s);
        // The lowest bit decides, whatever lies above it.
        EXPECT_EQ(BitUtility::GetLS1BIndex(bit | (s < 63 ? ~((bit << 1) - 1) : 0)), s);
    }
}

TEST(BitUtility, SetPopAndContainTakeTheIndexModulo64) {
    std::uint64_t board = 0;
    // 65 mod 64 is 1, so bit 1 is set and the board reads 2; 129 = 2 * 64 + 1 reaches the same
    // bit.
    BitUtility::SetBit(board, 65);
    EXPECT_EQ(board, 2U);
    EXPECT_TRUE(BitUtility::ContainsBit(board, 1));
    EXPECT_TRUE(BitUtility::ContainsBit(board, 129));
    BitUtility::SetBit(board, 63);
    EXPECT_EQ(BitUtility::CountBits(board), 2);
    BitUtility::PopBit(board, 1);
    EXPECT_EQ(board, std::uint64_t{1} << 63);
    EXPECT_EQ(BitUtility::LS1B(0x50), 0x10U);
    std::uint64_t pair = 0x50;
    BitUtility::RemoveLS1B(pair);
    EXPECT_EQ(pair, 0x40U);
}

TEST(MoveUtility, MoveCodeFieldsAndFlagTests) {
    const std::uint16_t move = MoveUtility::Encode_move(52, 4, MoveFlag::Promotion_Capture_Queen);
    EXPECT_EQ(MoveUtility::Get_square_from(move), 52);
    EXPECT_EQ(MoveUtility::Get_square_to(move), 4);
    EXPECT_EQ(MoveUtility::Get_flag(move), MoveFlag::Promotion_Capture_Queen);
    EXPECT_NE(move & 0x8000, 0);
    // The sum spells out the layout: from-square 60 in the low six bits, 62 << 6 = 0xF80 above it,
    // and flag 2 << 12 = 0x2000 on top.
    EXPECT_EQ(MoveUtility::Encode_move(60, 62, MoveFlag::Castling_KingSide), 0x2F80 + 60);

    struct Case {
        std::uint8_t flag;
        bool capture, castling, promotion;
        std::uint8_t promoted;
    };
    // Promotion is no single bit of the flag: 9 is a promotion while 8 is a plain capture. The
    // piece is flag - 1 for quiet promotions (7 gives 6) and flag - 6 for capturing ones (12 gives
    // 6).
    const Case cases[] = {
        {0, false, false, false, 0}, {1, false, false, false, 0}, {2, false, true, false, 0},
        {3, false, true, false, 0},  {4, false, false, true, 3},  {7, false, false, true, 6},
        {8, true, false, false, 0},  {9, true, false, true, 3},   {12, true, false, true, 6},
    };
    for (const Case& c : cases) {
        const auto flag = static_cast<MoveFlag>(c.flag);
        SCOPED_TRACE(int{c.flag});
        EXPECT_EQ(MoveUtility::Is_Capture(flag), c.capture);
        EXPECT_EQ(MoveUtility::Is_Castling(flag), c.castling);
        EXPECT_EQ(MoveUtility::Is_promotion(flag), c.promotion);
        EXPECT_EQ(MoveUtility::Get_promotion(flag), c.promoted);
    }
}

TEST(BoardData, TablesHoldTheListedValues) {
    // The captured pawn stands one rank from the target square: 20 + 8 = 28 on one side, 44 - 8 =
    // 36 on the other.
    EXPECT_EQ(BoardData::enPassantCaptureMasks[20], std::uint64_t{1} << 28);
    EXPECT_EQ(BoardData::enPassantCaptureMasks[44], std::uint64_t{1} << 36);
    EXPECT_EQ(BoardData::enPassantCaptureMasks[28], 0U);
    EXPECT_EQ(BoardData::CastlingRookSource[60], 88);
    EXPECT_EQ(BoardData::CastlingRookTarget[BoardData::CastlingRookSource[62]], 61);
    EXPECT_EQ(BoardData::CastlingRookTarget[BoardData::CastlingRookSource[2]], 3);
    EXPECT_EQ(BoardData::CastlingRookRights[63], 1);
    EXPECT_EQ(BoardData::CastlingRookRights[0], 8);
    EXPECT_EQ(BoardData::CastlingRookRights[60], 0);
    // Files and ranks add up, 7 + 7 = 14; counting king steps would give 7.
    EXPECT_EQ(BoardData::Distances[ToIndex(BoardSquare::a8)][ToIndex(BoardSquare::h1)], 14);
    EXPECT_EQ(BoardData::CenterManhattanDistance[ToIndex(BoardSquare::e4)], 0);
    EXPECT_EQ(BoardData::CenterManhattanDistance[ToIndex(BoardSquare::a1)], 6);
    EXPECT_EQ(BoardData::PerspectiveSquare(ToIndex(BoardSquare::a1), ChessPiece::Black), 0);
    EXPECT_EQ(BoardData::PerspectiveSquare(ToIndex(BoardSquare::a1), ChessPiece::White), 56);
    EXPECT_EQ(BoardData::Ranks[0], 8);
    EXPECT_EQ(BoardData::Ranks[63], 1);
    EXPECT_EQ(BoardData::RanksIndices[63], 0);
    EXPECT_EQ(BoardData::File_masks[9], 0x0202020202020202ULL);
    EXPECT_EQ(BoardData::Rank_masks[9], 0xFF00ULL);
    EXPECT_EQ(BoardData::GetSquareColor(0), 0);
    EXPECT_EQ(BoardData::GetSquareColor(1), 1);
    EXPECT_EQ(BoardData::GetSquareColor(63), 0);
}

} // namespace
} // namespace TorvaneEngine
