/*
 * Plays moves on the rules engine and on the board renderer side by side and checks that both
 * agree after each move, each undo or a whole line. The engine parses the move and supplies the
 * expected position, while the board gets the encoded move and the side that made it. Captures are
 * checked as a stack, where capture_index is the top entry and -1 means empty. Squares in captured
 * pieces are engine squares, whichever colour is below.
 */
#include "BoardFixture.h"

#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"

#include <vector>

namespace Torvane::Gameplay::Board::Testing {
namespace {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::MoveUtility;
using CapturedPiece = Core::CapturedPiece;

struct MoveCase {
    const char* name;
    const char* fen;
    const char* uci;
    // The piece taken, with its engine square; type 0 for none.
    CapturedPiece captured;
};

// A captured piece is type, colour, engine square. For en passant that square is not the target:
// e5f6 lands on f6 (21) but takes the black pawn on f5, row 3 * 8 + file 5 = 29.
const std::vector<MoveCase>& MoveCases() {
    static const std::vector<MoveCase> cases = {
        {"quiet", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", {}},
        {"capture", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", {2, 0, 27}},
        {"white king side", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1g1", {}},
        {"white queen side", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1c1", {}},
        {"black king side", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8g8", {}},
        {"black queen side", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "e8c8", {}},
        {"white en passant",
         "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
         "e5f6",
         {2, 0, 29}},
        {"black en passant",
         "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3",
         "e4d3",
         {2, 1, 35}},
        {"promotion knight", "8/P6k/8/8/8/8/6K1/8 w - - 0 1", "a7a8n", {}},
        {"promotion bishop", "8/P6k/8/8/8/8/6K1/8 w - - 0 1", "a7a8b", {}},
        {"promotion rook", "8/P6k/8/8/8/8/6K1/8 w - - 0 1", "a7a8r", {}},
        {"promotion queen", "8/P6k/8/8/8/8/6K1/8 w - - 0 1", "a7a8q", {}},
        {"capture promotion knight", "1n5k/P7/8/8/8/8/6K1/8 w - - 0 1", "a7b8n", {3, 0, 1}},
        {"capture promotion queen", "1n5k/P7/8/8/8/8/6K1/8 w - - 0 1", "a7b8q", {3, 0, 1}},
        {"black capture promotion", "7k/8/8/8/8/8/p5K1/1N6 b - - 0 1", "a2b1r", {3, 1, 57}},
    };
    return cases;
}

// The last event's values plus a running count, so a move reported twice shows up as a count of 2.
struct Processed {
    std::uint16_t move = 0;
    std::uint8_t colour = 0;
    bool undo = false;
    CapturedPiece captured;
    int count = 0;
};

// The parameter is the perspective (1 for White below, 0 for Black below) and whether moves are
// animated.
class BoardMovesTest : public BoardFixture, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// Every kind of move and its undo, from both sides of the board, animated and not: the men stand where the
// rules engine says, the capture record follows, the event says what happened, and undo restores exactly.
TEST_P(BoardMovesTest, MovesAndUndosLeaveTheBoardWhereTheEngineIs) {
    const auto [perspective, animated] = GetParam();
    Build();
    Processed processed;
    auto subscription = board->ev_OnMoveProcessed.Subscribe(
        [&](std::uint16_t move, std::uint8_t colour, bool undo, CapturedPiece captured) {
            // The old count is read before the assignment replaces the struct, so it carries over
            // until a test step resets `processed`.
            processed = {move, colour, undo, captured, processed.count + 1};
        });
    for (const MoveCase& c : MoveCases()) {
        const std::string trace = std::string(c.name) + (perspective ? " white below" : " black below") +
                                  (animated ? " animated" : " at once");
        SCOPED_TRACE(trace);
        board->useAnimations = animated;
        ChessBoard engine;
        engine.LoadPosition(c.fen);
        // Loading with no captures and index -1 gives each case an empty stack, so a capture below
        // must land at index 0.
        board->SetState(c.fen, static_cast<std::uint8_t>(perspective), {}, -1);
        Settle();
        ExpectMatches(engine, "loaded");

        // Parse the move and read the side before the engine plays it, because both depend on the
        // position the move starts from.
        const std::uint16_t move = MoveUtility::ParseMove(c.uci, engine);
        ASSERT_NE(move, 0);
        const std::uint8_t side = engine.sideToMove;
        ASSERT_TRUE(engine.MakeMove(move));
        processed = {};
        board->MakeMove(move, side);
        // Without animations nothing advances the clock here, so the men must already be in place
        // when MakeMove returns.
        if (animated) Settle();
        ExpectMatches(engine, "after the move");
        EXPECT_EQ(processed.count, 1);
        EXPECT_EQ(processed.move, move);
        EXPECT_EQ(processed.colour, side);
        EXPECT_FALSE(processed.undo);
        EXPECT_EQ(processed.captured, c.captured);
        if (c.captured.pieceType != 0) {
            EXPECT_EQ(board->capture_index(), 0);
            EXPECT_EQ(board->GetCaptures(), std::vector<CapturedPiece>{c.captured});
        } else {
            EXPECT_EQ(board->capture_index(), -1);
            EXPECT_FALSE(board->HasCaptures());
        }

        // The engine steps back first, so it holds the position the board has to return to.
        ASSERT_TRUE(engine.UnMakeMove(move));
        processed = {};
        board->UndoMove(move, side);
        if (animated) Settle();
        ExpectMatches(engine, "after the undo");
        EXPECT_EQ(processed.count, 1);
        EXPECT_TRUE(processed.undo);
        // The undo event names the man put back, the same record that the move reported as taken.
        EXPECT_EQ(processed.captured, c.captured);
        EXPECT_EQ(board->capture_index(), -1);
        EXPECT_FALSE(board->HasCaptures());
    }
}

// Two perspectives times animated or not gives four runs, each going through the whole case list.
INSTANTIATE_TEST_SUITE_P(BothSidesWithAndWithoutAnimations, BoardMovesTest,
                         ::testing::Combine(::testing::Values(1, 0), ::testing::Bool()));

// Castling moves the rook between the display squares of the table, whichever colour is at the bottom.
TEST_F(BoardMovesTest, CastlingRookUsesTheDisplaySquaresOfItsPerspective) {
    Build();
    board->useAnimations = false;
    struct Case {
        std::uint8_t perspective;
        const char* uci;
        std::uint8_t rookFrom;
        std::uint8_t rookTo;
    };
    // For e1g1 the rook goes from h1 (63) to f1 (61). With Black below that becomes 63 - 63 = 0 to
    // 63 - 61 = 2.
    const Case cases[] = {{1, "e1g1", 63, 61}, {0, "e1g1", 0, 2}, {1, "e1c1", 56, 59}, {0, "e1c1", 7, 4}};
    for (const Case& c : cases) {
        const char* fen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
        ChessBoard engine;
        engine.LoadPosition(fen);
        board->SetState(fen, c.perspective, {}, -1);
        board->MakeMove(MoveUtility::ParseMove(c.uci, engine), ChessPiece::White);
        EXPECT_FALSE(board->HasPieceInSquare(c.rookFrom)) << c.uci << int(c.perspective);
        const BoardPiece* rook = board->PieceAt(c.rookTo);
        ASSERT_TRUE(rook != nullptr) << c.uci << int(c.perspective);
        EXPECT_EQ(static_cast<int>(rook->pieceType), ChessPiece::Rook);
    }
}

// Captures stack up and undo takes them from the top, in a real game line with animations running into
// each other (no settling between moves).
TEST_F(BoardMovesTest, AGameLinePlayedAndTakenBackKeepsTheCaptureStack) {
    Build();
    const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Six of these moves capture: e4d5, d8d5, c4f7, e8f7, a5a2 and a1a2. The stack therefore ends
    // at index 5.
    const std::vector<const char*> line = {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5a5", "f1c4",
                                           "g8f6", "c4f7", "e8f7", "d1f3", "a5a2", "a1a2"};
    ChessBoard engine;
    engine.LoadPosition(fen);
    board->SetState(fen, 0, {}, -1);
    std::vector<std::pair<std::uint16_t, std::uint8_t>> played;
    int captures = 0;
    for (const char* uci : line) {
        const std::uint16_t move = MoveUtility::ParseMove(uci, engine);
        const std::uint8_t side = engine.sideToMove;
        ASSERT_TRUE(engine.MakeMove(move)) << uci;
        board->MakeMove(move, side);
        // A few steps only, so the next move arrives while this one is still animating.
        harness.Step(3);
        // The top bit of the encoded move marks a capture.
        if (move & 0x8000) ++captures;
        played.emplace_back(move, side);
        EXPECT_EQ(board->capture_index(), captures - 1) << uci;
    }
    Settle();
    ExpectMatches(engine, "after the line");
    EXPECT_EQ(board->GetCaptures().size(), static_cast<std::size_t>(captures));
    // The newest record is the black queen taken by a1a2; a2 is row 6 * 8 + file 0 = 48.
    EXPECT_EQ(board->GetCaptures().back(), (CapturedPiece{ChessPiece::Queen, ChessPiece::Black, 48}));
    // Moves must be undone newest first, since each capture undone takes the record on top of the
    // stack.
    for (auto it = played.rbegin(); it != played.rend(); ++it) {
        ASSERT_TRUE(engine.UnMakeMove(it->first));
        board->UndoMove(it->first, it->second);
        harness.Step(2);
    }
    Settle();
    ExpectMatches(engine, "after taking everything back");
    EXPECT_EQ(board->capture_index(), -1);
}

} // namespace
} // namespace Torvane::Gameplay::Board::Testing
