/*
 * Replays a stored fifteen-move game through the controller and compares what it shows with
 * positions worked out by the engine alone. The fixture wires the controller to the renderer of a
 * non-gameplay board view and counts the controller's state and refusal events. A test first puts
 * a record in the shared DataManager, then starts the game and moves through it by steps, jumps or
 * the timed replay. One helper then holds the controller's FEN, the pieces on the board and the
 * saved record to the same number of moves.
 */
#include "game/gameplay/gameview/GameViewGameController.h"
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/gameplay/core/ControllerFixture.h"
#include "game/gameplay/data/ChessGameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::Board::BoardTables;
using Gameplay::GameView::GameViewGameController;
using TorvaneEngine::ChessBoard;

// Captures fall on moves 3, 4, 14 and 15 and White castles on move 13, so stepping has to take
// back and restore captured pieces and a move of two pieces.
const std::vector<std::string> GAME = {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5", "d2d4", "c7c6",
                                       "g1f3", "c8g4", "f1e2", "e7e6", "e1g1", "g4f3", "e2f3"};

class GameViewGameControllerTest : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        Gameplay::Board::BoardViewOptions options;
        options.gameplay = false;
        view = Gameplay::Board::BuildBoardView(harness.ActiveScene(), options);
        board = view.renderer->OfType<Gameplay::Board::GameViewBoardRenderer>();
        // A fatal failure in SetUp keeps the test body from running, and returning here also
        // avoids the dereference of board below.
        ASSERT_NE(board, nullptr);
        replay = &harness.ActiveScene().CreateObject("replay").AddComponent<GameViewGameController>();
        replay->SetBoardRenderer(Platform::Handle<Gameplay::Board::GameViewBoardRenderer>::From(*board));
        states = replay->ev_OnReplayStateChanged.Subscribe(
            [this](bool running) { replayEvents.push_back(running); });
        refusals = replay->ev_OnReplayRefused.Subscribe([this] { ++refused; });

        // The position after each number of moves, by a fresh replay of the record.
        ChessBoard position;
        position.LoadPosition();
        fens.push_back(FenOf(position));
        for (const std::string& text : GAME) {
            // The text is parsed against a copy, so position changes only through MakeMove. The
            // loop leaves sixteen entries, with fens[n] the position after n moves.
            ChessBoard copy = position;
            position.MakeMove(TorvaneEngine::MoveUtility::ParseLegalMove(copy, text));
            fens.push_back(FenOf(position));
        }
    }

    void Store(const std::vector<std::string>& moves, std::uint8_t perspective) {
        Gameplay::Data::ChessGameData record;
        record.targetScreen = UI::ScreenType::GameView;
        record.targetGameMode = Gameplay::GameMode::HumanVSAI;
        record.fen = std::string(ChessBoard::FEN_INITIAL_POSITION);
        record.moves = moves;
        // The index names the last move made, counted from zero: 14 for the fifteen moves here,
        // and -1 for an empty list.
        record.moveIndex = static_cast<std::int32_t>(moves.size()) - 1;
        record.playerPerspective = perspective;
        Data::DataManager::gamesData().SetGame(record);
    }

    // Starts the game through StartGame, not through the controller's timed StartReplay. It is
    // true only once the game has started and its start routine has ended within the limit.
    bool StartReplay() {
        replay->StartGame();
        return harness.RunUntil([&] { return replay->gameStarted() && !replay->IsStartRunning(); }, 600);
    }

    // The game after `plies` moves, on the controller, on screen and in the saved record.
    void ExpectAt(std::size_t plies) {
        SCOPED_TRACE("after " + std::to_string(plies) + " moves");
        harness.RunFor(1.0);
        EXPECT_EQ(replay->boardFEN(), fens[plies]);
        ChessBoard expected;
        expected.LoadPosition(fens[plies]);
        for (std::uint8_t sq = 0; sq < 64; ++sq) {
            // The loop counts engine squares, while the renderer is asked by display square, so
            // the lookup must follow the current perspective.
            const auto* piece = board->PieceAt(BoardTables::ToDisplay(sq, board->playerPerspective()));
            const std::uint8_t type = expected.boardPieces[sq];
            if (type == 0) {
                EXPECT_EQ(piece, nullptr) << int(sq);
                continue;
            }
            ASSERT_NE(piece, nullptr) << int(sq);
            EXPECT_EQ(piece->pieceType, type) << int(sq);
            // A set bit in bitboards[1] marks a white piece, which the renderer reports as color
            // 1.
            EXPECT_EQ(piece->color, (expected.bitboards[1] >> sq) & 1U ? 1 : 0) << int(sq);
        }
        // The saved index follows each step and reaches -1 at the start, while the move list keeps
        // its full length so that Redo still has moves to play.
        EXPECT_EQ(Data::DataManager::gamesData().Find(0).moveIndex, static_cast<int>(plies) - 1);
        EXPECT_EQ(Data::DataManager::gamesData().Find(0).moves.size(), GAME.size())
            << "the record keeps every move";
        EXPECT_EQ(Data::DataManager::gamesData().Find(0).targetScreen, UI::ScreenType::GameView);
    }

    Gameplay::Board::BoardView view;
    Gameplay::Board::GameViewBoardRenderer* board = nullptr;
    GameViewGameController* replay = nullptr;
    std::vector<std::string> fens;
    std::vector<bool> replayEvents;
    int refused = 0;
    // Members are destroyed in reverse order, so both subscriptions go before the event list that
    // a handler writes to.
    Platform::EventSubscription states;
    Platform::EventSubscription refusals;
};

TEST_F(GameViewGameControllerTest, SteppingBackAndForthShowsEveryPositionOfTheRecord) {
    for (const std::uint8_t perspective : {1, 0}) {
        SCOPED_TRACE(perspective == 1 ? "White at the bottom" : "Black at the bottom");
        // The second pass reuses the same controller, so the game of the first pass is stopped
        // before a new record is stored.
        replay->StopGame(false);
        Store(GAME, perspective);
        ASSERT_TRUE(StartReplay());
        EXPECT_EQ(board->playerPerspective(), perspective);
        EXPECT_EQ(replay->captures().size(), 4u);
        ExpectAt(GAME.size());
        // Counting down to 1 and checking plies - 1 reaches position 0 without wrapping the
        // unsigned counter.
        for (std::size_t plies = GAME.size(); plies > 0; --plies) {
            ASSERT_TRUE(replay->Undo());
            ExpectAt(plies - 1);
        }
        EXPECT_FALSE(replay->Undo());
        for (std::size_t plies = 1; plies <= GAME.size(); ++plies) {
            ASSERT_TRUE(replay->Redo());
            ExpectAt(plies);
        }
        EXPECT_FALSE(replay->Redo());
        // Undo and Redo past the ends return false without raising the refusal event, which is
        // kept for records that do not replay.
        EXPECT_EQ(refused, 0);
    }
}

TEST_F(GameViewGameControllerTest, JumpsToTheStartAndTheEnd) {
    Store(GAME, 1);
    ASSERT_TRUE(StartReplay());
    replay->GoBegining();
    ExpectAt(0);
    // Either no captures at all or a negative index passes.
    EXPECT_FALSE(board->HasCaptures() && board->capture_index() >= 0) << "no capture shown at the start";
    ASSERT_TRUE(replay->Redo());
    ExpectAt(1);
    replay->GoLast();
    ExpectAt(GAME.size());
    // The index counts from zero, so 3 is the last of the four captures.
    EXPECT_EQ(board->capture_index(), 3);
    // From the middle.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(replay->Undo());
    replay->GoBegining();
    ExpectAt(0);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(replay->Redo());
    ExpectAt(4);
    replay->GoLast();
    ExpectAt(GAME.size());
}

TEST_F(GameViewGameControllerTest, TheAutomaticReplayPlaysToTheEndAndStops) {
    Store(GAME, 1);
    ASSERT_TRUE(StartReplay());
    replay->GoBegining();
    replay->StartReplay();
    EXPECT_TRUE(replay->replayRunning());
    EXPECT_EQ(replayEvents, std::vector<bool>{true});
    // From the start the first move gives index 0 and three delays bring it to 3, four moves in
    // all. The extra 0.1 lets the third delay run out.
    harness.RunFor(GameViewGameController::STEP_DELAY * 3 + 0.1);
    EXPECT_EQ(replay->historyIndex(), 3) << "one move at once, then one every step";
    replay->ToggleReplay();
    EXPECT_FALSE(replay->replayRunning());
    harness.RunFor(2.0);
    EXPECT_EQ(replay->historyIndex(), 3) << "stopped";
    replay->ToggleReplay();
    ASSERT_TRUE(harness.RunUntil([&] { return !replay->replayRunning(); }, 2000));
    ExpectAt(GAME.size());
    // The events are the start, the toggle off, the toggle on and the end of the record. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(replayEvents, (std::vector<bool>{true, false, true, false}));

    // At the last move the replay stops at once.
    replayEvents.clear();
    replay->ToggleReplay();
    EXPECT_FALSE(replay->replayRunning());
    // Listeners still get a true followed by a false, even though no move is left to play.
    EXPECT_EQ(replayEvents, (std::vector<bool>{true, false}));
}

TEST_F(GameViewGameControllerTest, ARecordThatDoesNotReplayIsRefusedWhole) {
    std::vector<std::string> broken = GAME;
    // The five moves before this one are legal, so a controller that kept the playable part would
    // fail the checks on history and position below.
    broken[5] = "a7a1"; // a pawn does not move so

    Store(broken, 1);
    // The start still completes after the refusal, leaving a game at the initial position with no
    // history.
    ASSERT_TRUE(StartReplay());
    EXPECT_EQ(refused, 1);
    // Exists is asked first, so Find runs only when there is a record. A missing record passes,
    // and so does one with a different number of moves.
    EXPECT_FALSE(Data::DataManager::gamesData().Exists(0) &&
                 Data::DataManager::gamesData().Find(0).moves.size() == broken.size());
    EXPECT_EQ(replay->historyCount(), 0);
    EXPECT_EQ(replay->boardFEN(), fens[0]);
}

} // namespace
} // namespace Torvane::Testing
