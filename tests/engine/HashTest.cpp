#include "BoardChecks.h"

#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "engine/PseudoRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace TorvaneEngine {
namespace {

using Testing::Consistent;
using Testing::Loaded;

void Play(ChessBoard& board, std::initializer_list<std::string_view> moves) {
    for (const std::string_view text : moves) {
        const std::uint16_t move = MoveUtility::ParseLegalMove(board, text);
        ASSERT_TRUE(move != 0 && board.MakeMove(move)) << text;
    }
}

TEST(PseudoRandom, FixedSequenceFromTheSeed) {
    PseudoRandom::ResetSeed();
    EXPECT_EQ(PseudoRandom::Random(), 0x4BA6E84CU);
    PseudoRandom::ResetSeed();
    std::uint32_t r[4];
    for (auto& value : r) value = PseudoRandom::Random();
    PseudoRandom::ResetSeed();
    const std::uint64_t wide = PseudoRandom::Random64();
    EXPECT_EQ(wide, (r[0] & 0xFFFFULL) | (std::uint64_t{r[1] & 0xFFFFU} << 16) |
                        (std::uint64_t{r[2] & 0xFFFFU} << 32) | (std::uint64_t{r[3] & 0xFFFFU} << 48));
    EXPECT_NE(wide >> 48, 0U);
    PseudoRandom::ResetSeed();
    const std::uint64_t a = PseudoRandom::Random64(), b = PseudoRandom::Random64(),
                        c = PseudoRandom::Random64();
    PseudoRandom::ResetSeed();
    EXPECT_EQ(PseudoRandom::GenerateMagicNumber(), a & b & c);
    PseudoRandom::ResetSeed();
}

TEST(BoardHash, KeysAreDistinctAndTheSideKeySeparatesSides) {
    std::set<std::uint64_t> keys;
    for (int c = 0; c < 2; ++c)
        for (int t = 2; t < 8; ++t)
            for (int s = 0; s < 64; ++s) keys.insert(BoardHash::PiecesHashKeys[c][t][s]);
    for (const std::uint64_t key : BoardHash::CastlingHashKeys) keys.insert(key);
    for (const std::uint64_t key : BoardHash::EnpassantHashKeys) keys.insert(key);
    keys.insert(BoardHash::sideHash);
    EXPECT_EQ(keys.size(), 768U + 17U + 64U + 1U);

    const ChessBoard white = Loaded("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const ChessBoard black = Loaded("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    EXPECT_EQ(white.hash ^ black.hash, BoardHash::sideHash);
    EXPECT_EQ(white.hash_pawns, black.hash_pawns);
    EXPECT_EQ(Loaded("").hash, Loaded(std::string(ChessBoard::FEN_INITIAL_POSITION)).hash);
}

TEST(BoardHash, APositionReachedByMovesHashesLikeTheSameFen) {
    const std::initializer_list<std::initializer_list<std::string_view>> games = {
        {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"},
        {"d2d4", "e7e5", "d4d5", "c7c5"},
        {"e2e4", "d7d5", "e4e5", "f7f5", "e5f6", "g7f6", "d1h5", "e8d7"},
        {"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8q"},
    };
    for (const auto& game : games) {
        ChessBoard board = Loaded("");
        Play(board, game);
        ASSERT_TRUE(Consistent(board));
        const ChessBoard fromFen = Loaded(NotationUtility::GenerateFEN(board));
        EXPECT_EQ(board.hash, fromFen.hash) << NotationUtility::GenerateFEN(board);
        EXPECT_EQ(board.hash_pawns, fromFen.hash_pawns);
    }
}

// A double step that no pawn can answer must not make the position look new: otherwise the third
// occurrence of the position after 1. e4 is only seen one repetition late.
TEST(BoardHash, EnPassantCountsOnlyWhenACaptureIsPossible) {
    ChessBoard board = Loaded("");
    Play(board, {"e2e4"});
    const std::uint64_t afterDoubleStep = board.hash;
    EXPECT_EQ(board.enPassant, 44);
    EXPECT_EQ(board.HashedEnPassantSquare(), 0);
    Play(board, {"g8f6", "g1f3", "f6g8", "f3g1"});
    EXPECT_EQ(board.enPassant, 0);
    EXPECT_EQ(board.hash, afterDoubleStep);

    // With a Black pawn on d4 the capture exists, so the en-passant square is part of the key.
    ChessBoard capturable = Loaded("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    Play(capturable, {"e2e4"});
    EXPECT_EQ(capturable.HashedEnPassantSquare(), 44);
    const ChessBoard sameWithoutRight = Loaded("4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(capturable.hash ^ sameWithoutRight.hash,
              BoardHash::EnpassantHashKeys[44] ^ BoardHash::EnpassantHashKeys[0]);
    EXPECT_TRUE(Consistent(capturable));
    // The FEN keeps the square either way.
    EXPECT_EQ(NotationUtility::GenerateFEN(capturable), "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
}

} // namespace
} // namespace TorvaneEngine
