/*
 * Checks the board's state apart from ordinary play: square marks, taps, labels, resumed captures,
 * refused input, skin changes and clearing. Most tests share a gameplay board with animations off,
 * so results can be checked right after a call without running the clock. Calls that take engine
 * squares, such as SetBoardLastMove, are compared with display squares, which differ when Black is
 * below. The last test builds a replay board of its own and does run the clock, because it watches
 * a fade.
 */
#include "BoardFixture.h"

#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/ui/components/LoadingIndicator.h"
#include "platform/ui/Label.h"

#include <vector>

namespace Torvane::Gameplay::Board::Testing {
namespace {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::MoveUtility;
using CapturedPiece = Core::CapturedPiece;

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A missing label yields a text no real label has, so the comparison fails readably instead of
// dereferencing null.
std::string TextOf(const Platform::Handle<Platform::Label>& handle) {
    const auto* label = handle.Get();
    return label ? label->Text() : "<no label>";
}
// False stands for a disabled label and for a missing one; a test that expects false needs a later
// true to tell them apart.
bool EnabledOf(const Platform::Handle<Platform::Label>& handle) {
    const auto* label = handle.Get();
    return label && label->Enabled();
}
// -1 lies outside the alpha range, so a missing label cannot pass for a transparent one.
float AlphaOf(const Platform::Handle<Platform::Label>& handle) {
    const auto* label = handle.Get();
    return label ? label->GetColor().a : -1.0f;
}

class BoardStateTest : public BoardFixture {
protected:
    void SetUp() override {
        Build();
        board->useAnimations = false;
    }
    // Takes a display square and does no range check, so the index must be below 64.
    BSquare& Square(std::uint8_t i) const { return *board->m_squares[i]; }
    // The indicator sprite a square shows, empty when none.
    bool ShowsMark(std::uint8_t i) const { return !Square(i).indicatorGraphic()->GetSprite().IsEmpty(); }
};

// A square shows the held state of highest priority, whatever the order the states came in.
TEST_F(BoardStateTest, SquareShowsItsStateOfHighestPriority) {
    using S = SquareState;
    // States are added and then removed in list order; `mark` says whether the square's indicator
    // should have a sprite.
    struct Case {
        std::vector<S> add;
        std::vector<S> remove;
        S visible;
        bool mark;
    };
    // A square keeps all the states it holds: Check and Selected show Selected, and removing
    // Selected brings Check back. Move_Overlay outranks Selected yet leaves the indicator sprite
    // empty. A state added twice is gone after one removal, so additions are not counted.
    const std::vector<Case> cases = {
        {{S::Check, S::Selected}, {}, S::Selected, true},
        {{S::Check, S::Selected}, {S::Selected}, S::Check, true},
        {{S::Selected, S::Move_Overlay}, {}, S::Move_Overlay, false},
        {{S::Move_Overlay, S::Selected, S::Invalid}, {}, S::Invalid, true},
        {{S::LastMove_From, S::Highlight}, {}, S::Highlight, true},
        {{S::Selected_Opponent, S::Check}, {}, S::Selected_Opponent, true},
        {{S::Highlight, S::Highlight}, {S::Highlight}, S::None, false},
        {{}, {}, S::None, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // All cases use square 20, so states left by the previous case have to go first.
        board->ResetAllSquareStates();
        for (S s : cases[i].add) board->AddSquareState(20, s);
        for (S s : cases[i].remove) board->RemoveSquareState(20, s);
        EXPECT_EQ(board->VisibleState(20), cases[i].visible);
        EXPECT_EQ(ShowsMark(20), cases[i].mark);
    }
    // Squares of 64 and more are ignored.
    board->AddSquareState(64, S::Check);
    // 64 is the first index past the board and 255 the largest the type can hold.
    board->AddSquareState(255, S::Check);
    EXPECT_EQ(board->VisibleState(64), S::None);
}

// The pictures that depend on the game read it when they are drawn: last-move marks never show in a
// two-player game, highlights only with the preference on, and neither falls back to a lower mark.
TEST_F(BoardStateTest, LastMoveAndHighlightMarksFollowModeAndPreference) {
    // With White below, engine and display squares are equal, so 52 and 36 can be used for both.
    board->SetState(START, 1, {}, -1);
    board->SetBoardLastMove(52, 36); // e2e4
    EXPECT_EQ(board->lastMove(), (Core::MoveCoord{52, 36}));
    EXPECT_TRUE(ShowsMark(52));
    EXPECT_TRUE(ShowsMark(36));

    // Changing the mode redraws nothing by itself; the next last-move call draws the marks under
    // the new mode.
    settings.mode = GameMode::HumanVSHuman;
    board->SetBoardLastMove(12, 28); // e7e5
    // The state is still held in a two-player game; only its picture is left out.
    EXPECT_EQ(board->VisibleState(12), SquareState::LastMove_From);
    EXPECT_FALSE(ShowsMark(12));
    EXPECT_FALSE(ShowsMark(28));
    EXPECT_FALSE(ShowsMark(52)) << "the old mark is gone";

    // The pair 255, 255 clears the last move and removes its states from the squares.
    board->SetBoardLastMove(255, 255);
    EXPECT_EQ(board->lastMove(), Core::MoveCoord::EMPTY);
    EXPECT_EQ(board->VisibleState(12), SquareState::None);

    settings.highlight = false;
    board->AddSquareState(40, SquareState::Check);
    board->AddSquareState(40, SquareState::Highlight);
    // Removing Check leaves Highlight as the visible state, but with the preference off no sprite
    // is drawn for it.
    board->RemoveSquareState(40, SquareState::Check);
    EXPECT_EQ(board->VisibleState(40), SquareState::Highlight);
    EXPECT_FALSE(ShowsMark(40)) << "no fall-back to a lower mark";
    settings.highlight = true;
    // The preference is read at drawing time, so the square has to be redrawn before the mark
    // appears.
    Square(40).UpdagreGraphic();
    EXPECT_TRUE(ShowsMark(40));

    // With Black at the bottom the engine squares are mirrored.
    board->SetState(START, 0, {}, -1);
    // 63 - 52 = 11 and 63 - 36 = 27, so the stored move is in display squares.
    board->SetBoardLastMove(52, 36);
    EXPECT_EQ(board->lastMove(), (Core::MoveCoord{11, 27}));
    // 4 becomes 59 and 60 becomes 3, in the order given; 200 is off the board and is dropped.
    const std::uint8_t checking[] = {4, 60, 200};
    board->SetBoardCheckingSquares(checking);
    EXPECT_EQ(board->GetCheckSquares(), (std::vector<std::uint8_t>{59, 3}));
    // An empty list takes the earlier check marks away.
    board->SetBoardCheckingSquares({});
    EXPECT_EQ(board->VisibleState(59), SquareState::None);
}

// Pointer presses and releases become events in display squares, only while the board takes input.
TEST_F(BoardStateTest, TapsRaiseEventsOnlyWhileInteractable) {
    board->SetState(START, 0, {}, -1);
    std::vector<std::pair<int, int>> pieceTaps;
    std::vector<int> squareTaps;
    std::vector<int> releases;
    auto a =
        board->ev_OnPieceTap.Subscribe([&](std::uint8_t s, std::uint8_t c) { pieceTaps.emplace_back(s, c); });
    auto b = board->ev_OnSquareTap.Subscribe([&](std::uint8_t s) { squareTaps.push_back(s); });
    auto r = board->ev_OnSquareReleased.Subscribe([&](std::uint8_t s) { releases.push_back(s); });
    const Platform::PointerEventData pointer{};
    // With Black below, display square 60 is engine square 63 - 60 = 3, which is d8.
    board->PieceAt(60)->OnPointerDown(pointer); // the black king stands bottom-right of centre
    Square(30).OnPointerDown(pointer);
    Square(30).OnPointerUp(pointer);
    // A square off the board raises no tap event, so it must not appear in the lists below.
    board->TapSquare(64);
    // From here on neither a man nor a square may raise a tap.
    board->Interactable = false;
    board->PieceAt(60)->OnPointerDown(pointer);
    Square(31).OnPointerDown(pointer);
    EXPECT_EQ(pieceTaps, (std::vector<std::pair<int, int>>{{60, ChessPiece::Black}}));
    EXPECT_EQ(board->PieceAt(60)->pieceType, ChessPiece::Queen) << "d8 shows at display 60 from Black's side";
    // Exactly one entry also shows that tapping a man raises the piece event without a square
    // event.
    EXPECT_EQ(squareTaps, std::vector<int>{30});
    EXPECT_EQ(releases, std::vector<int>{30});
}

// Start positions from both sides and the labels that go with them.
TEST_F(BoardStateTest, PositionAndLabelsFollowThePerspective) {
    // With White below, e1 is display square 60, the first letter is a and the first number is 1.
    board->SetState(START, 1, {}, -1);
    EXPECT_EQ(board->PieceAt(60)->pieceType, ChessPiece::King);
    EXPECT_EQ(TextOf(board->m_boardLetters[0]), "a");
    EXPECT_EQ(TextOf(board->m_boardNumbers[0]), "1");
    board->SetState(START, 0, {}, -1);
    // The same white king now shows at 63 - 60 = 3, and the letters start from h.
    EXPECT_EQ(board->PieceAt(3)->pieceType, ChessPiece::King);
    EXPECT_EQ(board->PieceAt(3)->color, ChessPiece::White);
    EXPECT_EQ(TextOf(board->m_boardLetters[0]), "h");
    EXPECT_EQ(TextOf(board->m_boardNumbers_twoPlayers[0]), "8");
    EXPECT_FALSE(EnabledOf(board->m_boardLetters_twoPlayers[0]));
    // The second set of labels stays hidden until local mode is switched on.
    board->SetLocalModeLabels(true);
    EXPECT_TRUE(EnabledOf(board->m_boardLetters_twoPlayers[0]));
    EXPECT_FLOAT_EQ(AlphaOf(board->m_boardLetters_twoPlayers[0]), 1.0f);
    EXPECT_EQ(board->PieceAt(3)->GetGameObject().Name(), "[King  - White]");
    board->ClearState();
    // With animations off, clearing returns the men to the pool at once, so all 64 are there
    // without a step.
    EXPECT_EQ(board->PoolCount(), 64u);
    EXPECT_FALSE(board->HasPieceInSquare(3));
}

// A saved game resumed with Black at the bottom: the stored captures (engine squares) come back on the
// squares they were taken on when the moves are taken back.
TEST_F(BoardStateTest, ResumedCapturesWithBlackBelowRestoreTheRightMenOnTheRightSquares) {
    ChessBoard engine;
    engine.LoadPosition(START);
    std::vector<std::uint16_t> moves;
    // The moves are kept because the board is later taken back through them, although it never
    // played them itself.
    for (const char* uci : {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5d2"}) {
        moves.push_back(MoveUtility::ParseMove(uci, engine));
        ASSERT_TRUE(engine.MakeMove(moves.back()));
    }
    // Records are in the order of capture, on engine squares: d5 is 27 and d2 is 51. With Black
    // below, the d2 pawn must come back at display 63 - 51 = 12.
    const std::vector<CapturedPiece> captures = {
        {ChessPiece::Pawn, ChessPiece::Black, 27}, // e4xd5
        {ChessPiece::Pawn, ChessPiece::White, 27}, // Qxd5
        {ChessPiece::Pawn, ChessPiece::White, 51}, // Qxd2+
    };
    // A FEN has no list of captured men, so the records are passed along with it; index 2 is the
    // last of three.
    board->SetState(TorvaneEngine::NotationUtility::GenerateFEN(engine), 0, captures, 2);
    EXPECT_EQ(board->GetCaptures(), captures) << "given back as they were stored";
    EXPECT_EQ(board->capture_index(), 2);
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        ASSERT_TRUE(engine.UnMakeMove(*it));
        // After the engine's undo, sideToMove is again the side that made the move, which is the
        // colour UndoMove expects.
        board->UndoMove(*it, engine.sideToMove);
        ExpectMatches(engine, MoveUtility::GetUCIMove(*it));
    }
    EXPECT_EQ(board->capture_index(), -1);
}

// One call the board must refuse, with a piece of the text its log line must contain.
struct Refusal {
    const char* name;
    std::function<void(BoardRenderer&)> act;
    const char* logged;
};

// What comes from outside and cannot be right leaves the board as it was, with one line and no event.
TEST_F(BoardStateTest, UnusableInputLeavesTheBoardAsItWas) {
    const CapturedPiece pawn{ChessPiece::Pawn, ChessPiece::Black, 27};
    // Each entry breaks one rule. For two captures the highest valid index is 1, so 2 is refused.
    // Moving 57 to 51 would put the b1 knight on White's own d2 pawn, and undoing 59 to 51 would
    // put that pawn back on d1, where the queen stands.
    const std::vector<Refusal> refusals = {
        {"bad FEN", [](BoardRenderer& b) { b.SetState("rnbqkbnr/pppppppp/8/8 w", 1, {}, -1); },
         "unusable FEN"},
        {"bad perspective", [](BoardRenderer& b) { b.SetState(START, 2, {}, -1); }, "perspective"},
        {"65 captures",
         [&](BoardRenderer& b) { b.SetState(START, 1, std::vector<CapturedPiece>(65, pawn), 0); },
         "65 captures"},
        {"index past the list",
         [&](BoardRenderer& b) { b.SetState(START, 1, std::vector<CapturedPiece>(2, pawn), 2); },
         "capture index"},
        {"broken record",
         [](BoardRenderer& b) {
             // Colour 0 and square 3 are in range, so it is the piece type 9 that makes this
             // record unusable.
             b.SetState(START, 1, std::vector<CapturedPiece>{{9, 0, 3}}, 0);
         },
         "capture record"},
        {"move 0", [](BoardRenderer& b) { b.MakeMove(0, 1); }, "no move"},
        {"empty source", [](BoardRenderer& b) { b.MakeMove(MoveUtility::Encode_move(36, 28, {}), 1); },
         "no piece"},
        {"onto a man", [](BoardRenderer& b) { b.MakeMove(MoveUtility::Encode_move(57, 51, {}), 1); },
         "taken"},
        {"capture of nothing",
         [](BoardRenderer& b) {
             // d2 to d4 is flagged as a capture, but d4 is empty.
             b.MakeMove(MoveUtility::Encode_move(51, 35, TorvaneEngine::MoveFlag::Capture), 1);
         },
         "nothing to capture"},
        {"undo without a record",
         [](BoardRenderer& b) {
             // The man on d2 could go back to d3, but the capture stack is empty, so there is
             // nobody to put back on d2.
             b.UndoMove(MoveUtility::Encode_move(43, 51, TorvaneEngine::MoveFlag::Capture), 1);
         },
         "no capture"},
        {"undo onto a man",
         [](BoardRenderer& b) {
             b.UndoMove(MoveUtility::Encode_move(59, 51, TorvaneEngine::MoveFlag::Quiet), 1);
         },
         "taken"},
        {"unknown flag",
         [](BoardRenderer& b) { b.MakeMove(static_cast<std::uint16_t>(51 | 35 << 6 | 13 << 12), 1); },
         "[Board] Invalid promoted piece"},
    };
    board->SetState(START, 1, {}, -1);
    ChessBoard engine;
    engine.LoadPosition(START);
    int events = 0;
    auto subscription = board->ev_OnMoveProcessed.Subscribe([&](auto...) { ++events; });
    // The cases share one board, so a refusal that changed something would also upset the cases
    // after it.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Platform::LogCapture log;
        r.act(*board);
        EXPECT_EQ(log.Count(r.logged), 1);
        // The empty text matches any line, so this allows one warning in total, not just one with
        // the expected words.
        EXPECT_EQ(log.Count("", Platform::LogLevel::Warning), 1);
        ExpectMatches(engine, r.name);
        EXPECT_EQ(events, 0);
        // Several refused calls pass the start position itself, where the men would look right
        // even if it had been loaded; the index staying -1 shows that the captures were not taken
        // over.
        EXPECT_EQ(board->capture_index(), -1);
    }
}

// A skin change re-dresses every man and hides the capturable overlays until they are asked for again.
TEST_F(BoardStateTest, SkinChangeRedressesThePieces) {
    board->SetState(START, 1, {}, -1);
    BoardPiece& king = *board->PieceAt(60);
    const auto* before = king.graphic()->GetSprite().texture.get();
    // The overlay is switched on first, so finding it off later shows that the skin change hid it.
    king.SetOverlayVisibility(true);
    settings.skin = Skins::SkinType::_2D;
    // Setting the skin alone notifies nobody; the event makes the board ask for the skin again.
    skinChanged.Raise();
    EXPECT_NE(king.graphic()->GetSprite().texture.get(), before);
    EXPECT_EQ(king.graphic()->GetSprite().texture.get(),
              board->Context().skin2D.m_whiteSkin.m_king.texture.get());
    EXPECT_FALSE(king.OverlayActive());
    EXPECT_FALSE(king.m_head_collider->Enabled()) << "flat pieces have no head to tap";
}

// The replay screen's board is the plain one; clearing it with animations fades the men out into the pool
// and the busy indicator shows over it on demand.
TEST(BoardViewTest, ReplayBoardClearsWithAFadeAndShowsItsBusyIndicator) {
    Platform::HeadlessHarness harness;
    BoardViewOptions options;
    // Without the gameplay option the view gets a GameViewBoardRenderer, as checked below.
    options.gameplay = false;
    options.environment = BoardEnvironment::Fixed();
    BoardView view = BuildBoardView(harness.ActiveScene(), options);
    BoardRenderer* board = view.renderer.Get();
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->OfType<GameViewBoardRenderer>(), nullptr);
    EXPECT_EQ(board->OfType<GameplayBoardRenderer>(), nullptr);
    board->SetState(START, 1, {}, -1);
    // Lets the men finish appearing, so that the fade measured below is the one from clearing.
    harness.RunFor(0.5);
    // The pointer is taken before clearing, because the man is watched while he fades and goes
    // back to the pool.
    BoardPiece* king = board->PieceAt(60);
    ASSERT_NE(king, nullptr);
    board->ClearState();
    harness.Step();
    EXPECT_GT(king->graphic()->GetColor().a, 0.0f) << "still fading";
    // Together with the step before, this covers the whole fade, after which the graphic is
    // disabled too.
    harness.RunFor(0.3);
    EXPECT_FLOAT_EQ(king->graphic()->GetColor().a, 0.0f);
    EXPECT_FALSE(king->graphic()->Enabled());
    EXPECT_EQ(board->PoolCount(), 64u);

    auto* indicator = board->m_loadingIndicator.Get();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->IsPlaying());
    board->DisplayLoadingIndicator(true);
    // Starting is given two steps before it is checked, while stopping must take effect at once.
    harness.Step(2);
    EXPECT_TRUE(indicator->IsPlaying());
    board->DisplayLoadingIndicator(false);
    EXPECT_FALSE(indicator->IsPlaying());
}

} // namespace
} // namespace Torvane::Gameplay::Board::Testing
