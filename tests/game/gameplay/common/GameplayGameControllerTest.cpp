/*
 * Drives the board with taps, as a finger would, and checks selection, square marks, moves,
 * promotion, undo, hints and whose turn it is. A typical test starts a game from a FEN, acts
 * through Tap and TapMarker, runs the harness clock for whatever takes time, and compares the
 * position, the selected square and the square states. Selection is kept in display coordinates,
 * which depend on the side at the bottom, so square names go through Display before they are
 * compared. The A/B groups change how taps on empty squares and on the other side's pieces are
 * answered, and tests set them before starting the game.
 */
#include "PlayFixture.h"

#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::GameMode;

class GameplayGameControllerTest : public PlayFixture {};

// One finger step: tap a piece or a bare square ("e2"), tap the marker on a square ("m:e4"), or answer the
// promotion dialog with a piece letter ("=q").
struct TapCase {
    const char* name;
    const char* fen;
    std::vector<std::string> steps;
    const char* position; // placement and side after the steps
    const char* selected; // "" none
    // Just the squares listed are checked, so an empty list says nothing about the marks on the
    // board.
    std::vector<std::pair<std::string, SquareState>> marks;
    // Both groups default to A. A case that needs the opponent group must spell out this one
    // first, because the values are given by position.
    Data::ABGroup deselectGroup = Data::ABGroup::A;
    Data::ABGroup opponentGroup = Data::ABGroup::A;
};

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// With e8 free and nothing to capture on d8 or f8, the pawn has one target square and four
// possible pieces.
constexpr const char* PROMOTION = "k7/4P3/8/8/8/8/8/K7 w - - 0 1";
// All four castling rights are present and the squares between kings and rooks are empty, so both
// wings can be tried from one position.
constexpr const char* CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

TEST_F(GameplayGameControllerTest, TapSequencesOfATwoPlayerGame) {
    // Each case is a game of its own. The expected position holds placement and side to move, so
    // castling rights and the en passant square are not compared. The special moves show in the
    // placement: castling also moves the rook, and the en passant capture on d6 empties d5.
    const std::vector<TapCase> cases = {
        {"select",
         START,
         {"e2"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "e2",
         {{"e2", SquareState::Selected}}},
        {"reselect",
         START,
         {"e2", "g1"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "g1",
         {{"g1", SquareState::Selected}}},
        {"a piece that cannot move is warned",
         START,
         {"a1"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "",
         {}},
        {"an empty square keeps the selection in group A",
         START,
         {"e2", "e5"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "e2",
         {{"e2", SquareState::Selected}}},
        {"an empty square deselects in group B",
         START,
         {"e2", "e5"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "",
         {},
         Data::ABGroup::B},
        {"the other side's piece is warned in group A",
         START,
         {"e7"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "",
         {}},
        {"the other side's piece shows its moves only in group B",
         START,
         {"e7", "m:e5"},
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
         "e7",
         {{"e7", SquareState::Selected_Opponent}},
         Data::ABGroup::A,
         Data::ABGroup::B},
        {"move", START, {"e2", "m:e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b", "", {}},
        {"the last move is marked for the side it faces",
         START,
         {"e2", "m:e4", "e7", "m:e5"},
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w",
         "",
         {{"e7", SquareState::LastMove_From}, {"e5", SquareState::LastMove_To}}},
        {"promotion to a knight", PROMOTION, {"e7", "m:e8", "=n"}, "k3N3/8/8/8/8/8/8/K7 b", "", {}},
        {"promotion to a bishop", PROMOTION, {"e7", "m:e8", "=b"}, "k3B3/8/8/8/8/8/8/K7 b", "", {}},
        {"promotion to a rook", PROMOTION, {"e7", "m:e8", "=r"}, "k3R3/8/8/8/8/8/8/K7 b", "", {}},
        {"promotion to a queen", PROMOTION, {"e7", "m:e8", "=q"}, "k3Q3/8/8/8/8/8/8/K7 b", "", {}},
        {"castling king side by king tap", CASTLING, {"e1", "m:g1"}, "r3k2r/8/8/8/8/8/8/R4RK1 b", "", {}},
        {"castling queen side by king tap", CASTLING, {"e1", "m:c1"}, "r3k2r/8/8/8/8/8/8/2KR3R b", "", {}},
        {"en passant",
         "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         {"e5", "m:d6"},
         "4k3/8/3P4/8/8/8/8/4K3 b",
         "",
         {}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the game of the case before, so that neither its position nor its selection reaches
        // the next one.
        play->StopGame(true);
        // Both groups are written for every case, including the A defaults, because a B left by an
        // earlier case would otherwise carry over.
        Data::DataManager::abTestData().SetABTest({Data::ABTestId::DESELECT_SELECTED_PIECE, c.deselectGroup});
        Data::DataManager::abTestData().SetABTest({Data::ABTestId::OPPONENT_PIECES_MOVES, c.opponentGroup});
        ASSERT_TRUE(StartAt(c.fen, GameMode::HumanVSHuman));
        harness.RunFor(0.5);
        std::vector<std::uint16_t> offered;
        // While something listens for this request, a promotion waits for an answer. Without a
        // listener the knight is taken and the other three pieces could not be tested.
        auto chooser = board->ev_OnPromotionRequested.Subscribe(
            [&](std::vector<std::uint16_t> moves, std::uint8_t) { offered = std::move(moves); });
        for (const std::string& step : c.steps) {
            if (step.starts_with("m:")) {
                const bool shown = TapMarker(step.substr(2));
                // The other side's markers are shown and tapped, and nothing is played.
                EXPECT_TRUE(shown) << step;
            } else if (step.starts_with("=")) {
                // The choices must have arrived through the event before an answer is given, so a
                // "=" step has to follow the marker tap on the last rank.
                ASSERT_EQ(offered.size(), 4u);
                // "=q" becomes "e7e8q". The squares are fixed, so a promotion case in the table
                // must use the pawn on e7 moving to e8.
                const std::string uci = "e7e8" + step.substr(1);
                // The move text is parsed against a copy, which keeps the board of the running
                // game out of the parsing.
                TorvaneEngine::ChessBoard copy = play->board();
                play->SetPromotionMove(TorvaneEngine::MoveUtility::ParseLegalMove(copy, uci));
                // The answered promotion is played over several harness steps, so the position is
                // compared after the pipeline has emptied.
                ASSERT_TRUE(harness.RunUntil([&] { return !play->IsMoveInPipeline(); }, 600));
            } else {
                Tap(step);
            }
        }
        harness.RunFor(0.3);
        EXPECT_EQ(Position(), c.position);
        // An empty string asks for no selection. Real squares run from 0 to 63, and a value of 64
        // or more means that nothing is selected.
        if (*c.selected == 0)
            EXPECT_GE(play->square_piece_selected(), 64);
        else
            EXPECT_EQ(play->square_piece_selected(), Display(c.selected));
        for (const auto& [square, state] : c.marks) EXPECT_EQ(StateAt(square), state) << square;
    }
}

TEST_F(GameplayGameControllerTest, AWarnedSquareShowsInvalidUntilTheFingerLifts) {
    ASSERT_TRUE(StartAt(START, GameMode::HumanVSHuman));
    Tap("e2");
    // Passing false keeps the finger down, which is needed to see the warning, since it is gone
    // after the release.
    Tap("e5", false);
    EXPECT_EQ(StateAt("e5"), SquareState::Invalid);
    board->ReleaseSquare(Display("e5"));
    EXPECT_NE(StateAt("e5"), SquareState::Invalid);
    // A piece that cannot move: invalid while pressed.
    Tap("a1", false);
    EXPECT_EQ(StateAt("a1"), SquareState::Invalid);
    // A warned piece is released through the piece call with its colour, here 1 for White, while
    // the bare square above uses the square call.
    board->ReleasePiece(Display("a1"), 1);
    EXPECT_NE(StateAt("a1"), SquareState::Invalid);
    EXPECT_TRUE(MarkerShown("e4")) << "the selection and its markers stay";
}

TEST_F(GameplayGameControllerTest, BadInputChangesNothing) {
    ASSERT_TRUE(StartAt(PROMOTION, GameMode::HumanVSHuman));
    const std::string before = Position();
    // 64 is the first index past the board and 200 is far beyond it. Neither may select anything.
    board->TapPiece(64, 1);
    board->TapSquare(200);
    EXPECT_GE(play->square_piece_selected(), 64);

    // A locked board takes no taps.
    board->Interactable = false;
    Tap("e7");
    EXPECT_GE(play->square_piece_selected(), 64);
    board->Interactable = true;

    // A promotion answer that was not offered (not a piece of the choice, or no choice open) is ignored.
    std::vector<std::uint16_t> offered;
    auto chooser = board->ev_OnPromotionRequested.Subscribe(
        [&](std::vector<std::uint16_t> moves, std::uint8_t) { offered = std::move(moves); });
    // No promotion is open yet, so this answer has nothing to match.
    play->SetPromotionMove(0x1234);
    Tap("e7");
    ASSERT_TRUE(TapMarker("e8"));
    ASSERT_EQ(offered.size(), 4u);
    play->SetPromotionMove(0);
    // The right squares but no promotion piece, so it matches none of the four offered moves.
    play->SetPromotionMove(static_cast<std::uint16_t>(Sq("e7") | (Sq("e8") << 6)));
    harness.RunFor(0.5);
    EXPECT_EQ(Position(), before);
    // The wrong answers must not close the choice either: all four moves are still waiting.
    EXPECT_EQ(play->PendingPromotion().size(), 4u);
}

TEST_F(GameplayGameControllerTest, WithoutAPromotionDialogTheKnightIsChosen) {
    ASSERT_TRUE(StartAt(PROMOTION, GameMode::HumanVSHuman));
    // Nothing listens for the promotion request in this test, so the move completes without an
    // answer.
    Tap("e7");
    ASSERT_TRUE(TapMarker("e8"));
    EXPECT_EQ(Position(), "k3N3/8/8/8/8/8/8/K7 b");
}

// Fool's mate by taps: the board turns to the side to move 0.55 s after each turn and stays put after the
// mate, which keeps the turn; the two-player judge books nothing.
TEST_F(GameplayGameControllerTest, AFullTwoPlayerGameByTaps) {
    ASSERT_TRUE(StartAt("", GameMode::HumanVSHuman));
    EXPECT_EQ(orientation->currentOrientation(), OrientationType::Normal);
    const auto levelsBefore = Data::DataManager::playerProgress().Levels().size();
    const auto eloBefore = Data::DataManager::userData().Stats().player_elo;
    int finished = 0;
    Gameplay::Core::EndGameResult result;
    // Counting the calls as well as keeping the last result shows that the end is reported once.
    auto sub = play->ev_OnGameFinished.Subscribe([&](Gameplay::Core::EndGameResult r) {
        ++finished;
        result = r;
    });
    const std::vector<std::pair<const char*, const char*>> moves = {
        {"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(moves[i].first);
        Tap(moves[i].first);
        ASSERT_TRUE(TapMarker(moves[i].second));
        // The turn is checked on both sides of the 0.55 s mark: 0.3 s after the move the board
        // still faces the mover, and with the 0.4 s below, 0.7 s in all, it has turned. For the
        // first move, i = 0, that is Normal and then Flipped.
        harness.RunFor(0.3);
        // The mating move is left out, because no turn of the board follows it.
        if (i + 1 < moves.size()) {
            EXPECT_EQ(orientation->currentOrientation(),
                      i % 2 == 0 ? OrientationType::Normal : OrientationType::Flipped)
                << "not before 0.55 s";
            harness.RunFor(0.4);
            EXPECT_EQ(orientation->currentOrientation(),
                      i % 2 == 0 ? OrientationType::Flipped : OrientationType::Normal);
        }
    }
    harness.RunFor(1.0);
    EXPECT_EQ(Position(), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w");
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(result.endingState, Gameplay::Core::EndGameState::Checkmate);
    EXPECT_EQ(result.winner, 0);
    EXPECT_EQ(result.localColor, 1);
    EXPECT_EQ(result.eloChange, 0);
    // The board turned to Black after g2g4 and stays there, although the position has White to
    // move.
    EXPECT_EQ(orientation->currentOrientation(), OrientationType::Flipped);
    EXPECT_EQ(Data::DataManager::playerProgress().Levels().size(), levelsBefore);
    EXPECT_EQ(Data::DataManager::userData().Stats().player_elo, eloBefore);
}

TEST_F(GameplayGameControllerTest, UndoTurnTakesBackAWholeTurnAndTurnsTheBoardBack) {
    ASSERT_TRUE(StartAt("", GameMode::HumanVSHuman));
    Tap("e2");
    ASSERT_TRUE(TapMarker("e4"));
    harness.RunFor(1.0);
    Tap("e7");
    ASSERT_TRUE(TapMarker("e5"));
    Tap("g1");
    ASSERT_TRUE(TapMarker("f3"));
    harness.RunFor(1.0);
    // Three moves have been played, so Black is to move and at the bottom.
    EXPECT_EQ(orientation->currentOrientation(), OrientationType::Flipped);
    play->UndoTurn();
    // The undo runs over time and is not finished when the call returns, so the position is read
    // after the harness has run.
    EXPECT_TRUE(play->UndoRunning());
    harness.RunFor(1.0);
    EXPECT_FALSE(play->UndoRunning());
    // A whole turn is two moves: g1f3 and e7e5 are gone and e2e4 remains, with Black to move
    // again.
    EXPECT_EQ(Position(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b");
    EXPECT_EQ(orientation->currentOrientation(), OrientationType::Flipped);
    // The stored game must shrink with the board, or resuming it would bring the undone moves
    // back.
    EXPECT_EQ(Data::DataManager::gamesData().Find(0).moves, std::vector<std::string>{"e2e4"});

    // At the start there is nothing to take back; the routine still saves and orients.
    play->UndoTurn();
    harness.RunFor(1.0);
    // A single move was left before these two calls, less than a whole turn. After both, the start
    // position must stand with White at the bottom.
    play->UndoTurn();
    harness.RunFor(1.0);
    EXPECT_EQ(Position(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w");
    EXPECT_EQ(orientation->currentOrientation(), OrientationType::Normal);
}

TEST_F(GameplayGameControllerTest, AgainstTheComputerItsPiecesAreWarnedInGroupAAndShownInGroupB) {
    AddAIManager();
    SetLevel(0);
    Data::DataManager::offlineMenuData().playAsMode = Data::LocalPlayAsMode::White;
    ASSERT_TRUE(StartAt("", GameMode::HumanVSAI));
    harness.RunFor(0.5);
    // The finger stays down so that the warning can be read, and the piece is then released with
    // colour 0, Black.
    Tap("e7", false);
    EXPECT_EQ(StateAt("e7"), SquareState::Invalid);
    EXPECT_GE(play->square_piece_selected(), 64);
    board->ReleasePiece(Display("e7"), 0);

    // The group is switched between two games, so the second one starts under the new rule.
    play->StopGame(true);
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::OPPONENT_PIECES_MOVES, Data::ABGroup::B});
    ASSERT_TRUE(StartAt("", GameMode::HumanVSAI));
    harness.RunFor(0.5);
    Tap("e7");
    EXPECT_EQ(StateAt("e7"), SquareState::Selected_Opponent);
    EXPECT_TRUE(MarkerShown("e5"));
    // The marker is there to tap, but the tap must leave the position as it was.
    ASSERT_TRUE(TapMarker("e5"));
    EXPECT_EQ(Position(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w")
        << "the computer's move is not ours";

    // While the computer is to move, taps do nothing for anybody.
    Tap("e2");
    ASSERT_TRUE(TapMarker("e4"));
    const std::string afterOurs = Position();
    EXPECT_EQ(afterOurs, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b");
    // This is the player's own pawn, tapped before the computer has replied. It is neither
    // selected nor warned, unlike a wrong tap during the player's own turn.
    Tap("d2", false);
    EXPECT_FALSE(MarkerShown("d4"));
    EXPECT_GE(play->square_piece_selected(), 64);
    EXPECT_NE(StateAt("d2"), SquareState::Invalid);
    EXPECT_EQ(Position(), afterOurs);
}

TEST_F(GameplayGameControllerTest, AHintIsShownOnlyForAMoveOfThisPosition) {
    std::vector<std::uint16_t> answers;
    // With no game running, the callback is answered at once with 0, before the harness takes a
    // step.
    play->RequestHintMove([&](std::uint16_t move) { answers.push_back(move); }, {});
    EXPECT_EQ(answers, std::vector<std::uint16_t>{0}) << "no game, no hint";

    ASSERT_TRUE(StartAt(START, GameMode::HumanVSHuman));
    EXPECT_FALSE(play->DisplayHintMove(0));
    // The squares are real but a pawn cannot go from e2 to e5, so the hint is refused and nothing
    // is displayed.
    EXPECT_FALSE(play->DisplayHintMove(static_cast<std::uint16_t>(Sq("e2") | (Sq("e5") << 6))));
    EXPECT_FALSE(board->IsHintDisplaying());
    // A piece is selected first, so that the last check can show that a displayed hint clears the
    // selection.
    Tap("e2");
    const auto move = static_cast<std::uint16_t>(Sq("g1") | (Sq("f3") << 6));
    EXPECT_TRUE(play->DisplayHintMove(move));
    EXPECT_TRUE(board->IsHintDisplaying());
    EXPECT_EQ(board->HintMove(), move);
    EXPECT_GE(play->square_piece_selected(), 64);
}

TEST_F(GameplayGameControllerTest, AModeWithoutItsHooksDoesNotStart) {
    // No hooks were registered for this mode. The start request must then leave the game
    // unstarted, even after time has passed.
    m_gameplay->ChangeGameMode(GameMode::Puzzles);
    play->StartGame();
    harness.RunFor(0.5);
    EXPECT_FALSE(play->gameStarted());
}

} // namespace
} // namespace Torvane::Testing

namespace Torvane::Testing {
namespace {

// A puzzle's scripted side: it never takes taps.
class ScriptedOpponent final : public Gameplay::Core::ChessPlayer {
public:
    bool IsInteractable() const override { return false; }
};

TEST_F(GameplayGameControllerTest, APlugInModePlaysWithBlackAtTheBottom) {
    auto opponent = std::make_shared<ScriptedOpponent>();
    // The hooks bring the opponent, a maker for the validator and a function that returns 0. They
    // must be registered before StartAt, since this mode does not start without them.
    play->SetPlayModeHooks(
        Gameplay::GameMode::Puzzles,
        {opponent, [] { return std::make_shared<RuleValidator>(); }, [] { return std::uint8_t{0}; }});
    // The last argument, 0, puts Black at the bottom, and the FEN has Black to move, so the first
    // turn belongs to the side that takes taps.
    ASSERT_TRUE(StartAt("4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", Gameplay::GameMode::Puzzles, 0));
    EXPECT_EQ(board->playerPerspective(), 0);
    EXPECT_EQ(play->GetPlayerInTurn(), play->player_black());
    Tap("e7");
    EXPECT_EQ(play->square_piece_selected(), Display("e7"));
    // With Black at the bottom the board is rotated by half a turn: square 0 is displayed at 63
    // and square 63 at 0.
    EXPECT_EQ(Display("e7"), 63 - Sq("e7"));
    ASSERT_TRUE(TapMarker("e5"));
    EXPECT_EQ(Position(), "4k3/8/8/4p3/8/8/8/4K3 w");
    // The scripted side's turn takes no taps.
    Tap("e1");
    EXPECT_GE(play->square_piece_selected(), 64);
    EXPECT_FALSE(MarkerShown("d1"));
}

} // namespace
} // namespace Torvane::Testing
