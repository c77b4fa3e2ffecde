#include "game/gameplay/core/EndGameRules.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Torvane::Gameplay::Core::EndGameRules;
using Torvane::Gameplay::Core::EndGameState;
using TorvaneEngine::ChessBoard;

struct Case {
    std::string_view name;
    std::string_view fen;
    EndGameState state;
    std::uint8_t winner;
};

// Each verdict was checked with chess.js (isCheckmate, isStalemate, isDraw, isInsufficientMaterial). Where
// the game's own material rule is wider than chess.js's (any number of knights on either side), the row says
// so.
const Case CASES[] = {
    {"fool's mate, Black wins", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
     EndGameState::Checkmate, 0},
    {"back-rank mate, Black wins", "6k1/5ppp/8/8/8/8/5PPP/3r2K1 w - - 0 1", EndGameState::Checkmate, 0},
    {"White mates", "3R2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1", EndGameState::Checkmate, 1},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", EndGameState::Stalemate, 0},
    {"fifty moves", "8/8/4k3/8/8/4K3/4R3/8 w - - 100 90", EndGameState::FiftyMoveDraw, 0},
    {"one half-move short of fifty", "8/8/4k3/8/8/4K3/4R3/8 w - - 99 90", EndGameState::None, 0},
    {"bare kings", "8/8/4k3/8/8/4K3/8/8 w - - 0 1", EndGameState::InsufficientMaterial, 0},
    {"king and bishop", "8/8/4k3/8/8/4K3/5B2/8 w - - 0 1", EndGameState::InsufficientMaterial, 0},
    {"king and knight", "8/8/4k3/8/8/4K3/5N2/8 w - - 0 1", EndGameState::InsufficientMaterial, 0},
    {"bishops of both sides on one colour", "8/2b5/4k3/8/8/4K3/5B2/8 w - - 0 1",
     EndGameState::InsufficientMaterial, 0},
    {"bishops on opposite colours", "8/3b4/4k3/8/8/4K3/5B2/8 w - - 0 1", EndGameState::None, 0},
    // chess.js plays these on; the game calls any knights-only ending a draw.
    {"two knights against a king", "8/8/4k3/8/8/4K3/4NN2/8 w - - 0 1", EndGameState::InsufficientMaterial, 0},
    {"knight against knight", "8/3n4/4k3/8/8/4K3/5N2/8 w - - 0 1", EndGameState::InsufficientMaterial, 0},
    {"knight and bishop", "8/8/4k3/8/8/4K3/4NB2/8 w - - 0 1", EndGameState::None, 0},
    {"a pawn is enough", "8/8/4k3/8/8/4K3/4P3/8 w - - 0 1", EndGameState::None, 0},
    {"check with a way out", "4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", EndGameState::None, 0},
};

bool HasLegalMove(ChessBoard& board) {
    ChessBoard::MoveList list{};
    const int last = board.GenerateMoves(list, true);
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(list, last)) {
        if (board.MakeMove(move)) {
            board.UnMakeMove(move);
            return true;
        }
    }
    return false;
}

TEST(EndGameRulesTest, JudgesEachPositionAsTheOracleDid) {
    for (const Case& c : CASES) {
        ChessBoard board;
        board.LoadPosition(c.fen);
        std::uint8_t winner = 9;
        const std::vector<std::uint64_t> repetitions{board.hash};
        EXPECT_EQ(EndGameRules::Judge(board, HasLegalMove(board), repetitions, winner), c.state) << c.name;
        EXPECT_EQ(winner, c.winner) << c.name;
    }
}

TEST(EndGameRulesTest, ThreefoldCountsTheCurrentPositionButNotTheStart) {
    // After 1.e4 e5 the knights go out and back twice: chess.js calls the tenth ply a threefold repetition.
    ChessBoard board;
    board.LoadPosition();
    std::vector<std::uint64_t> repetitions;
    const char* moves[] = {"e2e4", "e7e5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    std::vector<EndGameState> states;
    for (const char* text : moves) {
        ChessBoard copy = board;
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(copy, text);
        ASSERT_TRUE(board.MakeMove(move)) << text;
        repetitions.push_back(board.hash);
        std::uint8_t winner = 0;
        states.push_back(EndGameRules::Judge(board, true, repetitions, winner));
    }
    for (std::size_t i = 0; i + 1 < states.size(); ++i) EXPECT_EQ(states[i], EndGameState::None) << i;
    EXPECT_EQ(states.back(), EndGameState::ThreeFoldRepetition);

    // From the start the knights' shuffle repeats the initial position, which is not among the entries: two
    // shuffles (eight plies) are not yet a repetition for the game, though chess.js counts the start.
    ChessBoard start;
    start.LoadPosition();
    std::vector<std::uint64_t> fromStart;
    for (std::size_t i = 2; i < 10; ++i) {
        ChessBoard copy = start;
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(copy, moves[i]);
        ASSERT_TRUE(start.MakeMove(move));
        fromStart.push_back(start.hash);
    }
    std::uint8_t winner = 0;
    EXPECT_EQ(EndGameRules::Judge(start, true, fromStart, winner), EndGameState::None);
}

} // namespace
