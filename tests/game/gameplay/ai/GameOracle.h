/*
 * Lets the computer play itself through the real controller and compares the reported end of the
 * game with a second judgement. The fixture copies the start position and the moves when the game
 * finishes, and the oracle replays them on a board of its own, so it shares the engine's move
 * rules but none of the controller's state.
 */
#pragma once

#include "engine/ChessBoard.h"
#include "engine/NotationUtility.h"
#include "game/gameplay/core/ControllerFixture.h"
#include "game/gameplay/core/EndGameResult.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Torvane::Testing {

using Gameplay::Core::EndGameState;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::NotationUtility;

// The end of a game judged from its move list alone: legal moves and check on a fresh board, positions
// compared as FEN text, the half-move clock and the men as the FEN lists them.
inline EndGameState Oracle(const std::string& startFEN, const std::vector<std::uint16_t>& moves) {
    ChessBoard board;
    board.LoadPosition(startFEN);
    std::map<std::string, int> seen;
    std::string position;
    for (const std::uint16_t move : moves) {
        EXPECT_TRUE(board.MakeMove(move));
        const std::string fen = NotationUtility::GenerateFEN(board);
        // The cut at the third space keeps placement, side to move and castling rights; the move
        // counters after it would keep two equal positions from matching.
        position = fen.substr(0, fen.find(' ', fen.find(' ', fen.find(' ') + 1) + 1));
        ++seen[position];
    }
    ChessBoard::MoveList list{};
    const int last = board.GenerateMoves(list, true);
    int legal = 0;
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(list, last)) {
        // The generated list can hold moves that leave the king in check, so a move counts only if
        // the board accepts it. Just the accepted ones are taken back.
        if (board.MakeMove(move)) {
            board.UnMakeMove(move);
            ++legal;
        }
    }
    // The order of the checks matters: a mate that also completes the hundredth half-move is a
    // mate, not a draw.
    if (legal == 0)
        return board.InCheck(board.sideToMove) ? EndGameState::Checkmate : EndGameState::Stalemate;
    if (seen[position] >= 3) return EndGameState::ThreeFoldRepetition;
    const std::string fen = NotationUtility::GenerateFEN(board);
    std::istringstream fields(fen);
    std::string placement, side, castling, passant;
    int halfMoves = 0;
    fields >> placement >> side >> castling >> passant >> halfMoves;
    // The FEN counts half-moves, so 100 stand for fifty moves by both sides.
    if (halfMoves >= 100) return EndGameState::FiftyMoveDraw;
    std::map<char, int> men;
    int lightBishops = 0;
    int darkBishops = 0;
    int square = 0;
    for (const char c : placement) {
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            square += c - '0';
            continue;
        }
        ++men[static_cast<char>(std::tolower(c))];
        // Squares run from a8 as 0, and an even sum of row and column is a light square: f1 is row
        // 7, column 5, sum 12, light; c1 has sum 9, dark.
        if (c == 'b' || c == 'B') (((square >> 3) + (square & 7)) % 2 == 0 ? lightBishops : darkBishops)++;
        ++square;
    }
    const bool onlyMinor = men['p'] == 0 && men['r'] == 0 && men['q'] == 0;
    // Bare kings, knights alone or bishops on one colour qualify; a knight together with a bishop
    // does not, whichever side owns them.
    if (onlyMinor && (men['n'] == 0 || men['b'] == 0) && (lightBishops == 0 || darkBishops == 0))
        return EndGameState::InsufficientMaterial;
    return EndGameState::None;
}

// Computer against computer at one level row, to the first end of the game, judged by the oracle.
class ComputerGameTest : public ControllerFixture {
protected:
    void PlayToTheEnd(int level) {
        SetLevel(level);
        auto& controller = MakeController();
        controller.useAI = true;
        controller.config = {std::make_shared<Gameplay::AI::AIPlayer>(),
                             std::make_shared<Gameplay::AI::AIPlayer>()};
        std::optional<Gameplay::Core::EndGameResult> result;
        std::vector<std::uint16_t> moves;
        std::string start;
        // The moves and the start position are copied inside the event, before StopGame below can
        // touch the controller's history.
        auto sub = controller.ev_OnGameFinished.Subscribe([&](const Gameplay::Core::EndGameResult& r) {
            result = r;
            moves = controller.GetPlayedMoves();
            start = controller.historyStartFEN();
        });
        ASSERT_TRUE(Start(controller));
        ASSERT_TRUE(harness.RunUntil([&] { return result.has_value(); }, 2'000'000)) << "level " << level;
        controller.StopGame(true);
        EXPECT_EQ(result->endingState, Oracle(start, moves))
            << "level " << level << " after " << moves.size();
        if (result->endingState == EndGameState::Checkmate) {
            // White moves first, so an odd number of moves means White gave mate: 7 moves give
            // winner 1, 4 moves give winner 0.
            EXPECT_EQ(result->winner, moves.size() % 2 == 1 ? 1 : 0) << "level " << level;
        }
        controller.GetGameObject().Destroy();
        harness.Step();
    }
};

} // namespace Torvane::Testing
