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

// A capture that would leave the own king attacked is no capture: the key of a double step that only such a
// pawn could answer equals the key of the same position without the square, so a repetition is seen on time.
TEST(BoardHash, EnPassantCountsOnlyWhenTheCaptureIsLegal) {
    struct Case {
        const char* name;
        const char* fen;
        const char* doubleStep;
        std::uint8_t hashed;
    };
    const Case cases[] = {
        {"free capture", "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", 19},
        {"pinned on the diagonal", "4k2b/3p4/8/4P3/8/8/1K6/8 b - - 0 1", "d7d5", 0},
        {"pinned on the file", "3qk3/3p4/8/4P3/8/8/8/3K4 b - - 0 1", "d7d5", 19},
        {"both pawns leave the king's rank", "4k3/3p4/8/K3P2r/8/8/8/8 b - - 0 1", "d7d5", 0},
        {"one of two takers is pinned", "4k2b/3p4/8/2P1P3/8/8/1K6/8 b - - 0 1", "d7d5", 19},
        {"the capture does not answer a check", "4k3/3p4/8/4P3/8/8/8/3rK3 b - - 0 1", "d7d5", 0},
        {"the double step gives check", "8/4p3/8/3P4/3K4/8/8/7k b - - 0 1", "e7e5", 20},
        {"Black's pinned taker", "k7/8/8/8/4p3/8/3P4/4K2B w - - 0 1", "d2d4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChessBoard board = Loaded(c.fen);
        Play(board, {c.doubleStep});
        EXPECT_NE(board.enPassant, 0);
        EXPECT_EQ(board.HashedEnPassantSquare(), c.hashed);
        EXPECT_TRUE(Consistent(board));
        // The key agrees with the same position loaded without the square exactly when nothing is hashed.
        std::string fen = NotationUtility::GenerateFEN(board);
        const std::string square(NotationUtility::SquareToCoord[board.enPassant]);
        fen.replace(fen.find(" " + square + " "), square.size() + 2, " - ");
        EXPECT_EQ(board.hash == Loaded(fen).hash, c.hashed == 0) << fen;
    }
}

} // namespace
} // namespace TorvaneEngine
