/*
 * Checks what is drawn on and around the board besides the men: move markers, highlights, captured
 * figures, hint arrows, the ghost piece, the capture effect and the hand and square marks. The
 * fixture builds the board, lets the decorations appear a frame later and then loads a position.
 * Tests call the gameplay board and read back square states, transforms and active flags, changing
 * the settings to switch groups and preferences.
 */
#include "BoardFixture.h"

#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"
#include "game/gameplay/board/BoardFigure.h"
#include "game/gameplay/board/BoardMove.h"
#include "game/gameplay/board/HintPiece.h"
#include "game/ui/components/CenterController.h"
#include "platform/world/ParticleBurst.h"

#include <vector>

namespace Torvane::Gameplay::Board::Testing {
namespace {

using Torvane::Data::ABGroup;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::MoveFlag;
using TorvaneEngine::MoveUtility;

// Square numbers in these tests run rank by rank from a8 as 0 to h1 as 63, so e2 is 52 and e4 is
// 36.
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class BoardDecorationsTest : public BoardFixture {
protected:
    void Start(std::uint8_t perspective = 1) {
        Build();
        // Without animations a move or a new position can be checked at once, with no time to run.
        board->useAnimations = false;
        EXPECT_FALSE(gameplayBoard->DecorationsBuilt()) << "they come one frame later";
        // The decorations have to exist before the position is set, since the tests use them
        // straight afterwards.
        harness.Step(2);
        ASSERT_TRUE(gameplayBoard->DecorationsBuilt());
        board->SetState(START, perspective, {}, -1);
    }
    // A missing row gives 99, so a test that expects 0 or 1 fails instead of reading through a
    // null pointer.
    static std::size_t RowSize(const Platform::Handle<Utility::UI::CenterController>& row) {
        const auto* controller = row.Get();
        return controller ? controller->items.size() : 99;
    }
};

// Markers stand on the targets, take taps while the board does, and stay tappable when invisible.
TEST_F(BoardDecorationsTest, MoveMarkersShowTargetsAndHonourInteractable) {
    Start();
    std::vector<std::uint16_t> taps;
    auto subscription = gameplayBoard->ev_OnMoveTap.Subscribe([&](std::uint16_t m) { taps.push_back(m); });
    const std::uint16_t e3 = MoveUtility::Encode_move(52, 44, MoveFlag::Quiet);
    const std::uint16_t e4 = MoveUtility::Encode_move(52, 36, MoveFlag::Quiet);
    // The third move goes from e2 to e2, a case that must not put a marker on the man itself.
    const std::uint16_t moves[] = {e3, e4, MoveUtility::Encode_move(52, 52, MoveFlag::Quiet)};
    gameplayBoard->DisplayMoves(moves, false);
    EXPECT_EQ(board->VisibleState(44), SquareState::Move_Overlay);
    ASSERT_TRUE(gameplayBoard->MoveMarker(44)->IsDisplayed());
    EXPECT_FALSE(gameplayBoard->MoveMarker(52)->IsDisplayed()) << "a move onto its own square shows nothing";
    const Platform::PointerEventData pointer{};
    gameplayBoard->MoveMarker(36)->OnPointerDown(pointer);
    // The markers are already on show when the board is locked, so the tap is refused at the
    // moment it arrives and not when the marker is placed.
    board->Interactable = false;
    gameplayBoard->MoveMarker(44)->OnPointerDown(pointer);
    EXPECT_EQ(taps, std::vector<std::uint16_t>{e4}) << "a locked board takes no marker taps";
    board->Interactable = true;

    settings.displayMoves = false;
    gameplayBoard->DisplayMoves(moves, false);
    // With the preference off the marker is only transparent; it stays in place, and a tap on it
    // still reports its move.
    EXPECT_FLOAT_EQ(gameplayBoard->MoveMarker(44)->graphic()->GetColor().a, 0.0f);
    EXPECT_TRUE(gameplayBoard->MoveMarker(44)->IsInteractable());
    gameplayBoard->MoveMarker(44)->OnPointerDown(pointer);
    EXPECT_EQ(taps.back(), e3);

    // An opponent's marker on a man lets the tap through to the man.
    const std::uint16_t opponent[] = {MoveUtility::Encode_move(1, 52, MoveFlag::Capture),
                                      MoveUtility::Encode_move(1, 18, MoveFlag::Quiet)};
    // The first move captures on e2, where a man stands; the second goes to the empty c6, so its
    // marker may keep the tap.
    gameplayBoard->DisplayMoves(opponent, true);
    EXPECT_FALSE(gameplayBoard->MoveMarker(52)->IsInteractable());
    EXPECT_TRUE(gameplayBoard->MoveMarker(18)->IsInteractable());
    EXPECT_EQ(board->VisibleState(44), SquareState::None) << "the old markers went first";

    gameplayBoard->HideMoves();
    EXPECT_EQ(board->VisibleState(18), SquareState::None);
    // Hiding also resets the marker's move to 0, so no old move stays attached to the square.
    EXPECT_EQ(gameplayBoard->MoveMarker(18)->move, 0);
}

// Hidden highlights are dropped too, so they do not come back when the higher mark goes.
TEST_F(BoardDecorationsTest, ClearedHighlightsStayClearedUnderHigherMarks) {
    Start();
    const std::uint8_t squares[] = {52, 51};
    gameplayBoard->HighlightSquares(squares);
    // Square 52 now carries two states, and the selection is the one that shows.
    board->AddSquareState(52, SquareState::Selected);
    gameplayBoard->ClearHighlightSquares();
    // Taking the selection away would bring back a highlight that had only been covered; square 51
    // is the plain case beside it.
    board->RemoveSquareState(52, SquareState::Selected);
    EXPECT_EQ(board->VisibleState(52), SquareState::None);
    EXPECT_EQ(board->VisibleState(51), SquareState::None);
    settings.highlight = false;
    gameplayBoard->HighlightSquares(squares);
    EXPECT_EQ(board->VisibleState(52), SquareState::None) << "the preference is off";
}

// Capturable overlays show only from group B on; group A still clears the old ones.
TEST_F(BoardDecorationsTest, CapturableOverlaysFollowTheirGroup) {
    Start();
    const std::uint8_t squares[] = {12};
    settings.group = ABGroup::B;
    gameplayBoard->HighlightCapturablePieces(squares);
    EXPECT_TRUE(board->PieceAt(12)->OverlayActive());
    // The overlay from group B is still on the e7 pawn here, so the call in group A has something
    // to clear.
    settings.group = ABGroup::A;
    gameplayBoard->HighlightCapturablePieces(squares);
    EXPECT_FALSE(board->PieceAt(12)->OverlayActive());
}

// Three black pawns taken and taken back one by one: the count, then the label, then the figure go.
TEST_F(BoardDecorationsTest, CapturedFiguresCountAndLeaveTheirRow) {
    Start();
    // White's pawns on c4, e4 and g4 can take the black ones on b5, d5 and f5; the black king
    // steps to e7 and back to fill the turns between.
    const char* fen = "4k3/8/8/1p1p1p2/2P1P1P1/8/8/4K3 w - - 0 1";
    board->SetState(fen, 1, {}, -1);
    ChessBoard engine;
    engine.LoadPosition(fen);
    std::vector<std::uint16_t> moves;
    for (const char* uci : {"c4b5", "e8e7", "e4d5", "e7e8", "g4f5"}) {
        // The text is parsed against the position before the move, because the flag for a capture
        // depends on what stands on the target.
        moves.push_back(MoveUtility::ParseMove(uci, engine));
        // The side is read before the engine makes the move and passes the turn.
        const std::uint8_t side = engine.sideToMove;
        ASSERT_TRUE(engine.MakeMove(moves.back()));
        board->MakeMove(moves.back(), side);
    }
    BoardFigure* pawns = gameplayBoard->Figure(ChessPiece::Black, ChessPiece::Pawn);
    ASSERT_NE(pawns, nullptr);
    EXPECT_EQ(pawns->CountText(), "X3");
    EXPECT_TRUE(pawns->GetGameObject().ActiveSelf());
    EXPECT_EQ(RowSize(gameplayBoard->m_figures_bottom), 1u) << "Black's losses sit below White";
    // Taking back g4f5 leaves two pawns, and the king move after it changes nothing. Taking back
    // e4d5 leaves one, which shows the figure without a label, and only c4b5 at the end removes
    // the figure.
    const std::vector<std::string> texts = {"X2", "X2", "", "", ""};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The moves are taken back from the last to the first: i = 0 picks index 4, the capture on
        // f5.
        const std::uint16_t move = moves[moves.size() - 1 - i];
        ASSERT_TRUE(engine.UnMakeMove(move));
        // After the engine has taken the move back, its side to move is again the side that made
        // it, which is what the board needs.
        board->UndoMove(move, engine.sideToMove);
        EXPECT_EQ(pawns->CountText(), texts[i]) << i;
    }
    EXPECT_FALSE(pawns->GetGameObject().ActiveSelf());
    EXPECT_EQ(RowSize(gameplayBoard->m_figures_bottom), 0u);

    // A loaded game shows its captures one frame after the position.
    const std::vector<Core::CapturedPiece> captures = {{ChessPiece::Pawn, ChessPiece::Black, 25},
                                                       {ChessPiece::Knight, ChessPiece::White, 30}};
    board->SetState(fen, 1, captures, 1);
    // The position is loaded but the figures are not there yet; reading them without a step would
    // find an empty row.
    EXPECT_FALSE(pawns->GetGameObject().ActiveSelf());
    harness.Step(2);
    EXPECT_TRUE(pawns->GetGameObject().ActiveSelf());
    // The white knight is the single entry at the top, as White's losses sit on Black's side.
    EXPECT_EQ(RowSize(gameplayBoard->m_figures_top), 1u);
}

// The knight arrow is turned and mirrored by the jump; the drawn sprite is one right and two up.
TEST_F(BoardDecorationsTest, KnightHintTurnsByItsJump) {
    Start();
    struct Case {
        std::uint8_t from, to;
        Platform::Vector3 scale;
        float angle;
    };
    // From b1 to c3 the jump matches the sprite, and a3 mirrors it in x. From c3 to e2 both axes
    // are mirrored, which gives one left and two down, and the turn by 90 degrees makes that two
    // right and one down.
    const Case cases[] = {{57, 42, {1, 1, 1}, 0.0f},
                          {57, 40, {-1, 1, 1}, 0.0f},
                          {42, 59, {1, -1, 1}, 0.0f},
                          {42, 52, {-1, -1, 1}, 90.0f},
                          {42, 32, {1, 1, 1}, 90.0f}};
    for (const Case& c : cases) {
        gameplayBoard->DisplayHintMoveGraphic(MoveUtility::Encode_move(c.from, c.to, MoveFlag::Quiet),
                                              ChessPiece::Knight, ChessPiece::White);
        const auto& t = gameplayBoard->HintKnight()->GetTransform();
        EXPECT_TRUE(gameplayBoard->HintKnight()->ActiveSelf());
        // One arrow replaces the other, so a knight hint must leave the straight arrow switched
        // off.
        EXPECT_FALSE(gameplayBoard->HintNormal()->ActiveSelf());
        EXPECT_EQ(t.LocalScale().x, c.scale.x) << int(c.to);
        EXPECT_EQ(t.LocalScale().y, c.scale.y) << int(c.to);
        EXPECT_NEAR(t.EulerAngles().z, c.angle, 0.01f) << int(c.to);
        EXPECT_TRUE(gameplayBoard->IsHintDisplaying());
    }
    gameplayBoard->HideHintMoveGraphic(false);
    EXPECT_FALSE(gameplayBoard->HintKnight()->ActiveSelf());
    gameplayBoard->ShowHintMoveIfAny();
    EXPECT_TRUE(gameplayBoard->HintKnight()->ActiveSelf()) << "a hide without reset keeps the hint";
    // With true the hint itself is forgotten, so the next call to show it finds nothing.
    gameplayBoard->HideHintMoveGraphic(true);
    gameplayBoard->ShowHintMoveIfAny();
    EXPECT_FALSE(gameplayBoard->IsHintDisplaying());

    // A straight arrow points from the source to the target at two thirds of the distance.
    gameplayBoard->DisplayHintMoveGraphic(MoveUtility::Encode_move(52, 36, MoveFlag::Quiet), ChessPiece::Pawn,
                                          1);
    const auto& arrow = gameplayBoard->HintNormal()->GetTransform();
    EXPECT_NEAR(arrow.EulerAngles().z, 0.0f, 0.01f);
    // The sprite is 4 units tall for two squares, and e2 to e4 is also 4 units. Two thirds of that
    // distance therefore come out as a scale of 0.67.
    EXPECT_NEAR(arrow.LocalScale().y * 4.0f, 0.67f * 4.0f, 0.01f) << "the arrow sprite is two squares tall";
}

// In group D the ghost piece plays three times while the hinted man is dimmed, then all is as before.
TEST_F(BoardDecorationsTest, GhostHintDimsThePieceUntilItHasPlayedThreeTimes) {
    settings.hintArrowGroup = ABGroup::D;
    Start();
    gameplayBoard->DisplayHintMoveGraphic(MoveUtility::Encode_move(52, 36, MoveFlag::Quiet), ChessPiece::Pawn,
                                          ChessPiece::White);
    // The real pawn is dimmed, not hidden, while the ghost moves; its alpha has to return to 1
    // when the hint ends.
    EXPECT_FLOAT_EQ(board->PieceAt(52)->pieceAlpha(), 0.75f);
    EXPECT_TRUE(gameplayBoard->GhostPiece()->IsLooping());
    // One play lasts 1.3 seconds and three last 3.9. The first check falls at 3.7, within the
    // third play, and the next at 4.1, just after it.
    harness.RunFor(3.0 * 1.3 - 0.2);
    EXPECT_TRUE(gameplayBoard->IsHintDisplaying());
    harness.RunFor(0.4);
    EXPECT_FALSE(gameplayBoard->IsHintDisplaying());
    EXPECT_FLOAT_EQ(board->PieceAt(52)->pieceAlpha(), 1.0f);
    // The hint ends by itself here, and its move is cleared without a call to hide it.
    EXPECT_EQ(gameplayBoard->HintMove(), 0);
}

// The capture effect plays from group B of the exploding pieces test, when the taken man fades.
TEST_F(BoardDecorationsTest, CaptureEffectPlaysInItsGroups) {
    settings.group = ABGroup::C;
    Start();
    ASSERT_NE(gameplayBoard->CaptureEffect(ChessPiece::Black), nullptr);
    // Start switched the animations off, but the effect is tied to the fade of the taken man, so
    // they are needed again.
    board->useAnimations = true;
    board->SetState("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 1, {}, -1);
    // Time passes before the capture so that the new position has settled and the fade starts from
    // rest.
    harness.RunFor(0.5);
    // The white pawn on e4 takes on d5; the effect is looked up by the colour of the man that was
    // taken, Black.
    board->MakeMove(MoveUtility::Encode_move(36, 27, MoveFlag::Capture), ChessPiece::White);
    EXPECT_FALSE(gameplayBoard->CaptureEffect(ChessPiece::Black)->IsPlaying()) << "it waits for the fade";
    harness.RunFor(0.25);
    EXPECT_TRUE(gameplayBoard->CaptureEffect(ChessPiece::Black)->IsPlaying());
}

// The hand stays on screen at the edges of the board.
TEST_F(BoardDecorationsTest, HandMarkKeepsToTheBoard) {
    Start();
    struct Case {
        std::uint8_t square;
        float dx, dy, angle;
    };
    // On the bottom rank (56, 60 and 63) dy is positive, for the other squares it is negative. On
    // the h-file (7, 23 and 63) dx is negative, which pulls the hand inwards, and the angle turns
    // it to suit.
    const Case cases[] = {{60, 0.8f, 2.7f, 153.0f},  {16, 0.0f, -2.0f, 0.0f},   {23, -1.2f, -2.0f, 320.0f},
                          {0, 0.4f, -2.7f, 0.0f},    {7, -2.0f, -1.8f, 300.0f}, {56, 2.0f, 2.2f, 130.0f},
                          {63, -1.0f, 2.7f, 195.0f}, {27, 0.6f, -2.7f, 0.0f}};
    for (const Case& c : cases) {
        gameplayBoard->HighlightHandMark(c.square);
        // The offsets are added to the square's own position, so the table does not depend on
        // where the board stands.
        const auto at = board->GetPoisitionAtSquare(c.square);
        const auto& t = gameplayBoard->HandMark()->GetTransform();
        EXPECT_NEAR(t.Position().x, at.x + c.dx, 1e-4f) << int(c.square);
        EXPECT_NEAR(t.Position().y, at.y + c.dy, 1e-4f) << int(c.square);
        EXPECT_NEAR(t.EulerAngles().z, c.angle, 0.01f) << int(c.square);
    }
    gameplayBoard->HideHandMark();
    EXPECT_FALSE(gameplayBoard->HandMark()->ActiveSelf());
}

// The lesson's square mark is hidden again by a new position and by clearing the piece marks.
TEST_F(BoardDecorationsTest, SquareMarkGoesWithTheNextPositionOrClearedMarks) {
    Start();
    gameplayBoard->HighlightSquareMark(36);
    ASSERT_TRUE(gameplayBoard->SquareMark()->ActiveSelf());
    EXPECT_FLOAT_EQ(gameplayBoard->SquareMark()->GetTransform().Position().x,
                    board->GetPoisitionAtSquare(36).x);
    gameplayBoard->ClearPieceState();
    EXPECT_FALSE(gameplayBoard->SquareMark()->ActiveSelf());
    // The mark is shown a second time, so that the new position alone has to hide it and the
    // earlier clearing cannot be the cause.
    gameplayBoard->HighlightSquareMark(36);
    board->SetState(START, 1, {}, -1);
    EXPECT_FALSE(gameplayBoard->SquareMark()->ActiveSelf());
}

} // namespace
} // namespace Torvane::Gameplay::Board::Testing
