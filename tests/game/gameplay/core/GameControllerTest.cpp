/*
 * Plays games through a GameController and checks what is kept beside its board: history cursor,
 * repetition table, saved record, AI mirror and view. Expected values come from a second board,
 * from a small model the test moves along itself, or from what the first controller held before a
 * restart. The games share save slot 0, so a case that must not be resumed gives the slot up at
 * its end, while a resume test leaves the record for a second controller. The puzzle and lesson
 * sources are set through static functions and outlive a test, so the tests that set them empty
 * them again.
 */
#include "ControllerFixture.h"

#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/core/BoardRendererView.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/core/SavedGameReplay.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Gameplay::GameMode;
using Gameplay::Core::ChessFENProvider;
using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;
using Testing::TestController;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIController;

class GameControllerTest : public Testing::ControllerFixture {
protected:
    // The board, the AI's mirror, the cursor, the hash table and the saved record all tell the game that a
    // fresh replay of `moves` from the start position gives.
    void ExpectInStep(const TestController& controller, const std::vector<std::string>& moves,
                      const std::string& context) {
        // Replayed with the engine alone from the initial position, so the check fits only games
        // that began there.
        ChessBoard fresh;
        fresh.LoadPosition();
        // One hash is taken after each move and none for the start: e2e4 e7e5 gives two entries.
        std::vector<std::uint64_t> hashes;
        for (const std::string& text : moves) {
            ChessBoard copy = fresh;
            ASSERT_TRUE(fresh.MakeMove(MoveUtility::ParseLegalMove(copy, text))) << context << " " << text;
            hashes.push_back(fresh.hash);
        }
        EXPECT_EQ(FenOf(controller.board()), FenOf(fresh)) << context;
        EXPECT_EQ(controller.boardFEN(), FenOf(fresh)) << context;
        // The mirror is reached through a static call and not through the controller, so it is
        // compared only if this controller may use the AI; otherwise it could hold another game.
        if (controller.AI_allowed()) {
            EXPECT_EQ(FenOf(AIController::GetBoard()), FenOf(fresh)) << context;
        }
        // The cursor is the index of the last move played: two moves give 1, none gives -1. The
        // size is cast to int before the subtraction, because an unsigned zero would wrap.
        EXPECT_EQ(controller.historyIndex(), static_cast<int>(moves.size()) - 1) << context;
        EXPECT_EQ(controller.movesPlayedIndex(), static_cast<int>(moves.size()) - 1) << context;
        const auto table = controller.Repetitions();
        EXPECT_EQ(std::vector<std::uint64_t>(table.begin(), table.end()), hashes) << context;
        EXPECT_EQ(controller.sideToMove(), fresh.sideToMove) << context;
        // The record is expected to end at the cursor. Moves that were undone are missing from it
        // although the controller can still redo them.
        const auto record = Data::DataManager::gamesData().Find(0);
        EXPECT_EQ(record.moves, moves) << context;
        EXPECT_EQ(record.moveIndex, static_cast<int>(moves.size()) - 1) << context;
    }

    // Forgets the controller and reads the games file again, as a new run would.
    TestController& Restart(TestController& old) {
        // The step lets the destruction take effect before a new controller appears. ResetData
        // empties the table in memory, so Load brings back just what had been written to the file.
        // The old reference must not be used afterwards.
        old.GetGameObject().Destroy();
        harness.Step();
        Data::DataManager::gamesData().ResetData();
        Data::DataManager::gamesData().Load();
        return MakeController();
    }
};

TEST_F(GameControllerTest, PlayMoveTakesOnlyALegalMoveOfThePlayerInTurnOneAtATime) {
    auto& controller = MakeController();
    auto [white, black] = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    EXPECT_EQ(white->begun, 1);
    EXPECT_EQ(white->turnsEntered, 1);

    std::vector<std::string> events;
    auto s1 = controller.ev_OnGameMove.Subscribe(
        [&](std::uint16_t m) { events.push_back("move " + MoveUtility::GetUCIMove(m)); });
    auto s2 = controller.ev_OnTurnExit.Subscribe(
        [&](std::uint8_t c) { events.push_back("exit " + std::to_string(c)); });
    auto s3 = controller.ev_OnTurnEnter.Subscribe(
        [&](std::uint8_t c) { events.push_back("enter " + std::to_string(c)); });
    auto s4 = controller.ev_OnTurnChanged.Subscribe([&](std::uint8_t a, std::uint8_t b) {
        events.push_back("changed " + std::to_string(a) + std::to_string(b));
    });

    Platform::LogCapture log;
    // Both moves are parsed from the starting position, where both are legal, so d4 is later
    // refused for its timing and not for its shape.
    ChessBoard copy = controller.board();
    const std::uint16_t e4 = MoveUtility::ParseLegalMove(copy, "e2e4");
    const std::uint16_t d4 = MoveUtility::ParseLegalMove(copy, "d2d4");
    EXPECT_FALSE(controller.PlayMove(e4, *black)) << "not Black's turn";
    EXPECT_TRUE(log.Contains("this is not this player's turn"));
    // ParseMove is used because ParseLegalMove would answer 0 for e2e5, and zero is the next case.
    EXPECT_FALSE(controller.PlayMove(MoveUtility::ParseMove("e2e5", copy), *white)) << "not a legal move";
    EXPECT_FALSE(controller.PlayMove(std::uint16_t{0}, *white));
    ASSERT_TRUE(controller.PlayMove(e4, *white));
    EXPECT_TRUE(controller.IsMoveInPipeline());
    EXPECT_FALSE(controller.PlayMove(d4, *white)) << "one move in the pipeline at a time";
    EXPECT_TRUE(log.Contains("a move is already being played"));
    ASSERT_TRUE(harness.RunUntil([&] { return !controller.IsMoveInPipeline(); }));

    EXPECT_EQ(controller.sideToMove(), 0);
    EXPECT_EQ(controller.GetPlayedMoves(), std::vector<std::uint16_t>{e4});
    // Listeners hear the move first, then White's exit, Black's entry and the change; "changed 10"
    // is colour 1 followed by colour 0, not the number ten.
    EXPECT_EQ(events, (std::vector<std::string>{"move e2e4", "exit 1", "enter 0", "changed 10"}));
    EXPECT_EQ(m_view.shownMoves, std::vector<std::uint16_t>{e4});
    EXPECT_EQ(black->turnsEntered, 1);
    EXPECT_EQ(white->turnsExited, 1);
}

TEST_F(GameControllerTest, ALessonRestrictionBlocksOtherMoves) {
    auto& controller = MakeController();
    auto [white, black] = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    ChessBoard copy = controller.board();
    const std::uint16_t e4 = MoveUtility::ParseLegalMove(copy, "e2e4");
    // d2d4 is legal here and White is in turn, so the restriction alone can refuse it.
    controller.RestrictMoveTo(e4);
    EXPECT_FALSE(controller.PlayMove(MoveUtility::ParseLegalMove(copy, "d2d4"), *white));
    controller.ClearMoveRectriction();
    // Squares count from a8 as 0, row by row down to h1: e2 is row 6, column 4, so 6 * 8 + 4 = 52,
    // and d2 is 51.
    controller.RestrictSourceTo(52); // e2
    EXPECT_FALSE(controller.PlayMove(MoveUtility::ParseLegalMove(copy, "d2d4"), *white));
    bool isOpponent = true;
    EXPECT_TRUE(controller.HasMoves(52, isOpponent));
    EXPECT_FALSE(controller.HasMoves(51, isOpponent));
    EXPECT_TRUE(Play(controller, "e2e4"));
}

struct HistoryCase {
    const char* name;
    std::vector<std::string> steps; // a UCI move, "undo" or "redo"
};

TEST_F(GameControllerTest, UndoAndRedoKeepBoardMirrorCursorTableAndRecordInStep) {
    const HistoryCase cases[] = {
        {"two moves undone", {"e2e4", "e7e5", "undo", "undo"}},
        {"undo then a different move", {"e2e4", "e7e5", "undo", "c7c5", "g1f3"}},
        {"undo redo of the same move", {"e2e4", "e7e5", "g1f3", "undo", "redo", "b8c6"}},
        {"captures undone and redone",
         {"e2e4", "d7d5", "e4d5", "d8d5", "undo", "undo", "redo", "redo", "b1c3"}},
        {"castling and en passant",
         {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "undo", "redo", "c7d6", "g1f3", "b8c6", "f1e2", "c8g4",
          "e1g1", "undo", "undo", "redo", "redo"}},
        {"nothing to undo or redo", {"undo", "redo", "e2e4", "redo"}},
    };
    for (const HistoryCase& c : cases) {
        auto& controller = MakeController();
        controller.useAI = true;
        auto players = TwoHumans(controller);
        ASSERT_TRUE(Start(controller)) << c.name;
        // The model of the game: all holds the whole line including undone moves, cursor the last
        // one in force. After e2e4, e7e5, undo, all has two entries and cursor is 0.
        std::vector<std::string> all;
        int cursor = -1;
        for (const std::string& step : c.steps) {
            if (step == "undo") {
                EXPECT_EQ(controller.Undo(), cursor >= 0) << c.name;
                if (cursor >= 0) --cursor;
            } else if (step == "redo") {
                // A redo needs an undone move beyond the cursor: with three moves and cursor 1, 2
                // < 3 holds; at the end of the line, or with no moves, Redo has to return false.
                const bool can = cursor + 1 < static_cast<int>(all.size());
                EXPECT_EQ(controller.Redo(), can) << c.name;
                if (can) ++cursor;
            } else {
                ASSERT_TRUE(Play(controller, step)) << c.name << " " << step;
                ++cursor;
                // A new move cuts off what could be redone. For e2e4, e7e5, undo, c7c5 the cursor
                // is back at 1, the list shrinks to e2e4 and then takes c7c5.
                all.resize(static_cast<std::size_t>(cursor));
                all.push_back(step);
            }
            harness.Step(2);
            // The end is exclusive, hence the 1: a cursor of -1 gives an empty list.
            const std::vector<std::string> upToCursor(all.begin(), all.begin() + (cursor + 1));
            ExpectInStep(controller, upToCursor, std::string(c.name) + " after " + step);
        }
        // The next case starts in the same slot and must not find this game there, so true is
        // passed here where the resume tests pass false.
        controller.StopGame(true);
        controller.GetGameObject().Destroy();
        harness.Step();
    }
}

TEST_F(GameControllerTest, AGameResumesInEveryModeWithPositionSideCapturesAndHistory) {
    // In this position f3e5 and c6e5 both capture, so the puzzle case below expects two captures.
    ChessFENProvider::SetPuzzleSource(
        [] { return std::string("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"); });
    ChessFENProvider::SetLessonSource([] { return std::string("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1"); });
    struct ModeCase {
        GameMode mode;
        std::uint8_t perspective;
        std::vector<std::string> moves;
        int captures;
    };
    const ModeCase cases[] = {
        {GameMode::HumanVSHuman, 1, {"e2e4", "d7d5", "e4d5", "g8f6"}, 1},
        {GameMode::HumanVSAI, 0, {"d2d4", "e7e5", "d4e5", "b8c6", "g1f3"}, 1},
        {GameMode::Puzzles, 1, {"f3e5", "c6e5"}, 2},
        {GameMode::LearningLessons, 1, {"e4d5", "e8d7"}, 1},
    };
    for (const ModeCase& c : cases) {
        const std::string name = std::to_string(static_cast<int>(c.mode));
        m_gameplay->ChangeGameMode(c.mode);
        auto& first = MakeController();
        first.perspectiveColor = c.perspective;
        first.useAI = c.mode != GameMode::Puzzles;
        auto players = TwoHumans(first);
        ASSERT_TRUE(Start(first)) << name;
        for (const std::string& move : c.moves) ASSERT_TRUE(Play(first, move)) << name << " " << move;
        // Copied out before Restart destroys the first controller.
        const std::string fen = first.boardFEN();
        const auto played = first.GetPlayedMoves();
        const std::uint8_t side = first.sideToMove();
        first.StopGame(false);

        auto& second = Restart(first);
        second.perspectiveColor = 1 - c.perspective; // the stored perspective wins over the screen's
        second.useAI = c.mode != GameMode::Puzzles;
        auto local = std::make_shared<Testing::TestHuman>();
        auto other = std::make_shared<Testing::TestHuman>();
        second.config = {local, other};
        ASSERT_TRUE(Start(second)) << name;
        EXPECT_EQ(second.boardFEN(), fen) << name;
        EXPECT_EQ(second.GetPlayedMoves(), played) << name;
        EXPECT_EQ(second.sideToMove(), side) << name;
        EXPECT_EQ(second.perspective(), c.perspective) << name;
        EXPECT_EQ(second.historyCount(), static_cast<int>(c.moves.size())) << name;
        // The view is shared with the first controller, but its MakeMove leaves shownFEN alone, so
        // the final position can be there only through a SetState that was given it.
        EXPECT_EQ(m_view.shownFEN, fen) << name;
        EXPECT_EQ(static_cast<int>(m_view.captures.size()), c.captures) << name;
        EXPECT_EQ(m_view.captureIndex, c.captures - 1) << name;
        // The config's local player takes the perspective colour.
        EXPECT_EQ(second.GetPlayerOfType<Testing::TestHuman>(c.perspective), local.get()) << name;
        if (second.AI_allowed()) {
            EXPECT_EQ(FenOf(AIController::GetBoard()), fen) << name;
        }
        EXPECT_TRUE(second.Undo()) << name;
        second.StopGame(true);
        second.GetGameObject().Destroy();
        harness.Step();
    }
    ChessFENProvider::SetPuzzleSource({});
    ChessFENProvider::SetLessonSource({});
}

TEST_F(GameControllerTest, ARecordThatDoesNotReplayStartsAFreshGameAndKeepsTheOtherSlots) {
    using Gameplay::Data::ChessGameData;
    ChessGameData good;
    good.id = 0;
    good.targetScreen = UI::ScreenType::Game;
    good.targetGameMode = GameMode::HumanVSHuman;
    good.fen = std::string(ChessBoard::FEN_INITIAL_POSITION);
    good.moves = {"e2e4", "e7e5", "g1f3"};
    // Index of the last of the three moves. The truncated case drops one and leaves 2 pointing
    // past the end of a list whose last index is 1.
    good.moveIndex = 2;
    good.playerPerspective = 1;

    struct Corruption {
        const char* name;
        std::function<void(ChessGameData&)> spoil;
    };
    const Corruption cases[] = {
        {"an illegal move", [](ChessGameData& r) { r.moves[1] = "e7e4"; }},
        {"an unreadable move", [](ChessGameData& r) { r.moves[2] = ""; }},
        {"a foreign position", [](ChessGameData& r) { r.fen = "this is no position"; }},
        {"a position with a king missing", [](ChessGameData& r) { r.fen = "8/8/8/8/8/8/8/4K3 w - - 0 1"; }},
        {"a truncated move list", [](ChessGameData& r) { r.moves.pop_back(); }},
        {"a cursor out of range", [](ChessGameData& r) { r.moveIndex = -7; }},
        {"a result out of range",
         [](ChessGameData& r) { r.endGameResult.endingState = static_cast<EndGameState>(9); }},
        {"a lesson with a broken position",
         [](ChessGameData& r) {
             r.targetGameMode = GameMode::LearningLessons;
             r.fen = "kkkkkkkk/8/8/8/8/8/8/8 w - - 0 1";
         }},
    };
    for (const Corruption& c : cases) {
        // Each case spoils a copy of the good record, so no damage carries over. The good game in
        // slot 5 is there to show that dropping slot 0 leaves other slots alone.
        ChessGameData record = good;
        c.spoil(record);
        ChessGameData other = good;
        other.id = 5;
        auto& games = Data::DataManager::gamesData();
        games.SetGame(record);
        games.SetGame(other);
        games.Save();

        Platform::LogCapture log;
        auto& controller = MakeController();
        auto players = TwoHumans(controller);
        ASSERT_TRUE(Start(controller)) << c.name;
        EXPECT_EQ(controller.boardFEN(), std::string(ChessBoard::FEN_INITIAL_POSITION)) << c.name;
        EXPECT_EQ(controller.historyCount(), 0) << c.name;
        EXPECT_FALSE(controller.currentGameResult().GameFinished()) << c.name;
        EXPECT_EQ(log.Count("dropped the saved game of slot 0"), 1) << c.name;
        EXPECT_TRUE(games.Exists(5)) << c.name;
        EXPECT_TRUE(games.Find(0).moves.empty()) << c.name << ": the fresh game's record replaced it";
        EXPECT_TRUE(Play(controller, "d2d4")) << c.name;
        controller.GetGameObject().Destroy();
        harness.Step();
        // d2d4 was played in slot 0, so that game is removed before the next record goes in.
        games.Remove(0);
    }
}

TEST_F(GameControllerTest, ARecordOfAnOlderVersionWithTheFinalPositionStillResumes) {
    using Gameplay::Data::ChessGameData;
    ChessBoard board;
    board.LoadPosition();
    for (const char* text : {"e2e4", "e7e5"}) {
        ChessBoard copy = board;
        board.MakeMove(MoveUtility::ParseLegalMove(copy, text));
    }
    ChessGameData record;
    record.targetGameMode = GameMode::HumanVSHuman;
    // Here fen is the position after both moves. Replaying the list from it cannot work, since e2
    // is already empty, so the controller has to find the game's start by itself for the resume to
    // succeed.
    record.fen = NotationUtility::GenerateFEN(board);
    record.moves = {"e2e4", "e7e5"};
    record.moveIndex = 1;
    record.playerPerspective = 1;
    Data::DataManager::gamesData().SetGame(record);

    auto& controller = MakeController();
    auto players = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    EXPECT_EQ(controller.boardFEN(), record.fen);
    EXPECT_EQ(controller.historyCount(), 2);
    // From now on the record keeps the position its moves start from.
    EXPECT_EQ(Data::DataManager::gamesData().Find(0).fen, std::string(ChessBoard::FEN_INITIAL_POSITION));
}

TEST_F(GameControllerTest, ADrawByRuleIsAnnouncedOnceWhileTheGameGoesOn) {
    m_gameplay->ChangeGameMode(GameMode::LearningLessons);
    // The half-move clock stands at 99, so one quiet rook move brings it to 100 and the fifty-move
    // rule applies at once.
    ChessFENProvider::SetLessonSource([] { return std::string("8/8/4k3/8/8/4K3/4R3/8 w - - 99 90"); });
    auto& controller = MakeController();
    auto players = TwoHumans(controller);
    int announced = 0;
    auto sub = controller.ev_OnGameFinished.Subscribe([&](const EndGameResult&) { ++announced; });
    ASSERT_TRUE(Start(controller));
    ASSERT_TRUE(Play(controller, "e2a2"));
    EXPECT_EQ(controller.currentGameResult().endingState, EndGameState::FiftyMoveDraw);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(controller.sideToMove(), 0) << "the turn passes after a draw by rule";
    // No pawn moves and nothing is captured from here on, so the clock stays at 100 or more
    // through the undo, the redo and a2a5. The draw could be found again after each step, yet it
    // may be announced just once.
    ASSERT_TRUE(Play(controller, "e6d5"));
    EXPECT_TRUE(controller.Undo());
    harness.Step(3);
    EXPECT_TRUE(controller.Redo());
    harness.Step(3);
    ASSERT_TRUE(Play(controller, "a2a5"));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(controller.finished, 1);
    EXPECT_EQ(m_view.endings, 1);
    EXPECT_TRUE(controller.currentGameResult().GameFinished());
    ChessFENProvider::SetLessonSource({});
}

TEST_F(GameControllerTest, AGameLongerThanTheTablesKeepsPlayingAndResumes) {
    auto& controller = MakeController();
    controller.useAI = true;
    auto players = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    // Four plies bring the knights home. As 600 is a multiple of 4, the loop ends with the
    // starting placement and White to move, which makes b1c3 legal afterwards.
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    const int plies = 600; // past the table of 512 hashes
    for (int i = 0; i < plies; ++i) ASSERT_TRUE(Play(controller, shuffle[i % 4])) << i;
    // The count may reach the table's length, while an index into it must stay below.
    EXPECT_LE(controller.historyCount(), Gameplay::Data::REPETITIONS_LENGTH);
    EXPECT_LT(controller.repetition_index(), Gameplay::Data::REPETITIONS_LENGTH);
    EXPECT_EQ(FenOf(AIController::GetBoard()), controller.boardFEN());
    EXPECT_TRUE(controller.currentGameResult().GameFinished()) << "a threefold repetition long ago";
    EXPECT_TRUE(controller.Undo());
    EXPECT_TRUE(controller.Redo());
    ASSERT_TRUE(Play(controller, "b1c3"));
    const std::string fen = controller.boardFEN();
    const int count = controller.historyCount();
    controller.StopGame(false);

    auto& resumed = Restart(controller);
    resumed.useAI = true;
    auto again = TwoHumans(resumed);
    ASSERT_TRUE(Start(resumed));
    // The 601 moves played no longer fit in the history, so the game cannot be rebuilt from the
    // initial position. An equal FEN shows that the stored start and the moves kept still lead to
    // the same place, counters included.
    EXPECT_EQ(resumed.boardFEN(), fen);
    EXPECT_EQ(resumed.historyCount(), count);
}

// The controller drives the real board view, built headless: after moves, a capture, an undo, a redo and a
// resume, every man of the game board stands on its display square and the captures are counted.
TEST_F(GameControllerTest, TheRealBoardViewFollowsMovesUndoRedoAndResume) {
    using Gameplay::Board::BoardRenderer;
    using Gameplay::Board::BoardTables;
    Gameplay::Board::BoardViewOptions options;
    options.environment = Gameplay::Board::BoardEnvironment::Fixed();
    const auto built = Gameplay::Board::BuildBoardView(harness.ActiveScene(), options);
    BoardRenderer* renderer = built.renderer.Get();
    ASSERT_NE(renderer, nullptr);
    Gameplay::Core::BoardRendererView view(built.renderer);

    const auto expectShown = [&](const TestController& controller, const std::string& context) {
        harness.RunFor(1.0); // past every animation
        const ChessBoard& engine = controller.board();
        // Engine squares are turned into display squares for the current perspective. Empty
        // squares are checked as well, which catches a captured man left standing.
        for (std::uint8_t sq = 0; sq < 64; ++sq) {
            const auto* piece = renderer->PieceAt(BoardTables::ToDisplay(sq, renderer->playerPerspective()));
            if (engine.boardPieces[sq] == 0) {
                EXPECT_EQ(piece, nullptr) << context << " square " << int(sq);
            } else if (piece == nullptr) {
                ADD_FAILURE() << context << " no piece on square " << int(sq);
            } else {
                EXPECT_EQ(piece->pieceType, engine.boardPieces[sq]) << context << " square " << int(sq);
            }
        }
    };

    auto& controller = MakeController();
    controller.boardViewOverride = &view;
    controller.perspectiveColor = 0;
    auto players = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    EXPECT_EQ(renderer->playerPerspective(), 0);
    expectShown(controller, "start");
    for (const char* move : {"e2e4", "d7d5", "e4d5"}) ASSERT_TRUE(Play(controller, move)) << move;
    expectShown(controller, "after a capture");
    // The index points at the last captured man: 0 after e4d5, back to -1 when it is undone.
    EXPECT_EQ(renderer->capture_index(), 0);
    ASSERT_TRUE(controller.Undo());
    expectShown(controller, "after the undo");
    EXPECT_EQ(renderer->capture_index(), -1);
    ASSERT_TRUE(controller.Redo());
    expectShown(controller, "after the redo");
    EXPECT_EQ(renderer->capture_index(), 0);
    controller.StopGame(false);

    // Only the controller is replaced. The renderer stays in the scene with its men from before,
    // so the resume has to set the board anew without leftovers.
    auto& resumed = Restart(controller);
    resumed.boardViewOverride = &view;
    auto again = TwoHumans(resumed);
    ASSERT_TRUE(Start(resumed));
    expectShown(resumed, "resumed");
    EXPECT_EQ(renderer->capture_index(), 0);
    // The queen takes back on d5, the second capture, so the index moves from 0 to 1; this shows
    // that the count continues from the resumed one.
    EXPECT_TRUE(Play(resumed, "d8d5"));
    expectShown(resumed, "a move after the resume");
    EXPECT_EQ(renderer->capture_index(), 1);
}

} // namespace
