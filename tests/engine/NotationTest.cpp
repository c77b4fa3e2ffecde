/*
 * Checks the two text formats in both directions: FEN to and from a position, and UCI text to and
 * from 16-bit move codes. On the FEN side ParseFEN throws on bad text, IsValidFEN judges it and
 * names a reason, and TryParseFEN gives either the data or that same reason. On the move side
 * ParseMove reads text against a board without asking whether the move is legal, while
 * ParseLegalMove accepts legal moves alone and must leave the board as it was. Both answer 0 when
 * they find no move. Most tests are tables whose rows pair a text with its expected result.
 */
#include "BoardChecks.h"

#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace TorvaneEngine {
namespace {

using Testing::Loaded;
using Testing::SameLiveState;

// Lets the tables give squares as plain numbers, counted from a8 as 0 to h1 as 63, so e2e4 is 52
// to 36.
std::uint16_t Code(int from, int to, MoveFlag flag) {
    return MoveUtility::Encode_move(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), flag);
}

TEST(ParseFEN, FieldsAndTheirDefaults) {
    struct Case {
        std::string tail;
        // The side is 1 for White and 0 for Black. The castling rights are added up as bits: K is
        // 1 and q is 8, so Kq gives 9 and all four give 15. An en-passant value of 0 means no
        // square, and e3 is 44.
        std::uint8_t side, castling, enPassant;
        std::int32_t halfMove, fullMove;
    };
    const std::string placement = "r3k2r/8/8/8/8/8/8/R3K2R ";
    // A missing clock falls back to 0 and a missing move number to 1, while a number out of range
    // gives 0 even for the move number. Letters are case-sensitive: W does not count as White, and
    // E3 is not taken as a square. Signed numbers are accepted.
    const Case cases[] = {
        {"w KQkq -", 1, 15, 0, 0, 1},
        {"w KQkq - 5", 1, 15, 0, 5, 1},
        {"w KQkq - x 200", 1, 15, 0, 0, 200},
        {"w KQkq - 3 40000", 1, 15, 0, 3, 0}, // outside the 16-bit range
        {"w KQkq - -4 +7", 1, 15, 0, -4, 7},
        {"W - - 0 1", 0, 0, 0, 0, 1},
        {"b Kq e3 0 1", 0, 9, 44, 0, 1},
        {"b qqqq E3 0 1", 0, 8, 0, 0, 1}, // a right counted once
        {"w KQkq - 0 1 ", 1, 15, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // The placement ends in a blank, so the tail can follow directly.
        const BoardPositionData data = NotationUtility::ParseFEN(placement + c.tail);
        EXPECT_EQ(data.sideToMove, c.side);
        EXPECT_EQ(data.Castling, c.castling);
        EXPECT_EQ(data.EnPassant, c.enPassant);
        EXPECT_EQ(data.HalfMoveClock, c.halfMove);
        EXPECT_EQ(data.FullMoveCounter, c.fullMove);
        // The rooks stand on a1 (56) and h1 (63), and the black king on e8 is bit 4. These stay
        // the same whatever the tail holds.
        EXPECT_EQ(data.white_rooks, (std::uint64_t{1} << 56) | (std::uint64_t{1} << 63));
        EXPECT_EQ(data.black_king, std::uint64_t{1} << 4);
    }
    const BoardPositionData tricky = NotationUtility::ParseFEN(ChessBoard::FEN_TRICKY_POSITION);
    EXPECT_EQ(tricky.HalfMoveClock, 0);
    EXPECT_EQ(tricky.FullMoveCounter, 1);
    // Three fields are too few and X is no piece letter. ParseFEN reports both by throwing, so
    // callers with unchecked text need TryParseFEN or a catch.
    EXPECT_THROW(NotationUtility::ParseFEN("8/8/8/8/8/8/8/8 w -"), std::invalid_argument);
    EXPECT_THROW(NotationUtility::ParseFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w - - 0 1"),
                 std::invalid_argument);
}

TEST(IsValidFEN, AcceptsSanePositionsOnly) {
    struct Case {
        const char* fen;
        bool valid;
    };
    // Many rows differ from an accepted position in one detail, so that a failure points at one
    // rule. In the castling field Kx passes because K is a real right, while x alone and the
    // five-character KQkqK are refused. The en-passant rows need an enemy pawn just past the
    // square, with the square itself and the pawn's start square empty: for d6 that means a black
    // pawn on d5, nothing on d6 or d7, and White to move.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ", true},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", true},
        {"4k3/8/8/8/8/8/8/4K2R w Kx - 0 1", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", true},
        {"4k3/8/8/8/8/8/8/4K3 b - - x y", true}, // the clocks are not checked
        {"", false},
        {"8/8/8/8/8/8/8/8 w", false},
        {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", false},
        {"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/ppppppppp/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkqK - 0 1", false},
        {"4k3/8/8/8/8/8/8/4K3 w x - 0 1", false},
        {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", false},
        // Hardened: each of these used to pass and then threw in ParseFEN or built nonsense.
        {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", false},  // unknown piece letter
        {"4k3/8/8/8/7/8/8/4K3 w - - 0 1", false},   // a row of seven squares
        {"4k3/8/8/8/8/8/8/8/4K3 w - - 0 1", false}, // a ninth row
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", false},     // seven rows
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", false},   // short last row
        {"4k3/8/8/9/8/8/8/4K3 w - - 0 1", false},   // digit 9
        {" 4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},  // leading blank
        {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", false},  // doubled blank
        {"4k3/8/8/8/8/8/8/4K3 w -  - 0 1", false},  // doubled blank later on
        {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", false},  // pawn on the last rank
        {"4k3/8/8/8/8/8/8/p3K3 w - - 0 1", false},  // pawn on the first rank
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", false},   // right without its rook
        {"4k3/8/8/8/8/8/8/3K3R w K - 0 1", false},  // right without its king at home
        {"4k3/8/8/8/8/8/8/4K2R b K - 0 1", true},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", false}, // side not to move in check
        {"4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", true},
        // An en-passant square only where the other side's pawn can just have made its double step.
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", true},
        {"4k3/8/4n3/4pP2/8/8/8/4K3 w - e6 0 1", false}, // a man on the square
        {"4k3/4n3/8/4pP2/8/8/8/4K3 w - e6 0 1", false}, // a man on the pawn's start square
        {"4k3/8/8/5P2/8/8/8/4K3 w - e6 0 1", false},    // no pawn in front of it
        {"4k3/8/8/4NP2/8/8/8/4K3 w - e6 0 1", false},   // a knight in front of it
        {"4k3/8/8/4PP2/8/8/8/4K3 w - e6 0 1", false},   // a pawn of the side to move in front of it
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", false},   // rank 6 with Black to move
        {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3 0 1", false},   // rank 3 with White to move
        {"4k3/8/8/8/4P3/8/8/4K3 w - e4 0 1", false},    // the pawn's own square
        {"4k3/8/8/8/8/8/8/4K3 w - a8 0 1", false},      // a corner
    };
    // The quotes make leading and doubled blanks visible in a failure message.
    for (const Case& c : cases) EXPECT_EQ(NotationUtility::IsValidFEN(c.fen), c.valid) << '"' << c.fen << '"';
}

TEST(IsValidFEN, NamesTheReasonOfEveryRefusal) {
    struct Case {
        const char* fen;
        const char* reason;
    };
    // When a text breaks several rules, the reason shows which check comes first: the second row
    // lacks both kings as well as two fields, and the field count is what gets reported.
    // Reordering the checks can therefore change these messages.
    const Case cases[] = {
        {"", "the text is empty"},
        {"8/8/8/8/8/8/8/8 w", "fewer than four fields"},
        {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", "a leading or doubled blank"},
        {"4k3/8/8/8/7/8/8/4K3 w - - 0 1", "a row does not hold eight squares"},
        {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", "an unknown character in the placement"},
        {"4k3/8/8/8/8/8/8/4KK2 w - - 0 1", "not exactly one king of each colour"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "the side to move is neither w nor b"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "a castling right without its king and rook at home"},
        {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "the en-passant field is not a square"},
        {"4k3/8/4n3/4pP2/8/8/8/4K3 w - e6 0 1", "the en-passant square e6 cannot follow a double step"},
        {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        // Starting from a filled string shows that the reason is replaced, not appended to or left
        // alone.
        std::string reason = "stale";
        EXPECT_FALSE(NotationUtility::IsValidFEN(c.fen, reason));
        EXPECT_EQ(reason, c.reason);
        // TryParseFEN refuses the same texts for the same reason, without throwing.
        std::string tryReason;
        EXPECT_FALSE(NotationUtility::TryParseFEN(c.fen, &tryReason).has_value());
        EXPECT_EQ(tryReason, c.reason);
        // The reason pointer may be left out, and the refusal must be the same without it.
        EXPECT_FALSE(NotationUtility::TryParseFEN(c.fen).has_value());
    }
    std::string reason = "stale";
    // An accepted text must overwrite the old reason too, or a caller reusing the string would
    // read a refusal that no longer applies.
    EXPECT_TRUE(NotationUtility::IsValidFEN(ChessBoard::FEN_INITIAL_POSITION, reason));
    EXPECT_EQ(reason, "");
}

TEST(TryParseFEN, GivesWhatParseFENGivesForValidTexts) {
    // Beside the two named positions this covers an en-passant square with clocks other than the
    // defaults, and a text that ends in a blank.
    for (const std::string_view fen : {ChessBoard::FEN_INITIAL_POSITION, ChessBoard::FEN_TRICKY_POSITION,
                                       std::string_view("4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 42"),
                                       std::string_view("4k3/8/8/8/8/8/8/4K2R b K - 0 1 ")}) {
        SCOPED_TRACE(fen);
        std::string reason = "stale";
        const std::optional<BoardPositionData> parsed = NotationUtility::TryParseFEN(fen, &reason);
        // The data is dereferenced below, so a refused text has to end the test here.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(reason, "");
        ChessBoard viaTry;
        viaTry.LoadPosition(*parsed);
        // Comparing loaded boards instead of the parsed fields also shows that the data is
        // complete enough to set up a position.
        EXPECT_TRUE(Testing::SameLiveState(viaTry, Loaded(std::string(fen))));
    }
}

TEST(GenerateFEN, WritesPlacementSideRightsSquareAndClocks) {
    ChessBoard board = Loaded("");
    EXPECT_EQ(NotationUtility::GenerateFEN(board), ChessBoard::FEN_INITIAL_POSITION);
    // Each text is read against the board left by the move before, so the order matters. The
    // c-pawn's step resets the half-move clock and the knight move raises it to 1; Black's one
    // move brings the move number to 2. The knight move also clears the en-passant square, hence
    // the dash.
    for (const char* text : {"e2e4", "c7c5", "g1f3"})
        ASSERT_TRUE(board.MakeMove(MoveUtility::ParseLegalMove(board, text)));
    EXPECT_EQ(NotationUtility::GenerateFEN(board),
              "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    // The output must match character for character, so these texts carry both clocks and no
    // trailing blank. The last one keeps an en-passant square and a move number too large for
    // eight bits.
    const char* roundTrips[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                                "4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 300"};
    for (const char* fen : roundTrips) EXPECT_EQ(NotationUtility::GenerateFEN(Loaded(fen)), fen);
    EXPECT_EQ(NotationUtility::GetSquareIndex("h1"), 63);
    // File letters must be lower case; anything that is not a square gives -1.
    EXPECT_EQ(NotationUtility::GetSquareIndex("H1"), -1);
    EXPECT_EQ(NotationUtility::PieceTypeNames[3], "Knigh");
}

TEST(UciText, WritesMoves) {
    // The text is made from the code alone, without a board. The flag adds nothing but the
    // promotion letter, so captures and castling look like plain moves.
    EXPECT_EQ(MoveUtility::GetUCIMove(Code(12, 4, MoveFlag::Promotion_Capture_Queen)), "e7e8q");
    EXPECT_EQ(MoveUtility::GetUCIMove(Code(12, 4, MoveFlag::Promotion_Knight)), "e7e8n");
    EXPECT_EQ(MoveUtility::GetUCIMove(Code(36, 27, MoveFlag::Capture)), "e4d5");
    EXPECT_EQ(MoveUtility::GetUCIMove(Code(60, 62, MoveFlag::Castling_KingSide)), "e1g1");
    // Code 0 has both squares at 0, which reads as a8a8. No real move starts and ends on one
    // square, so 0 can stand for no move.
    EXPECT_EQ(MoveUtility::GetUCIMove(0), "a8a8");
}

TEST(UciText, ParsesMovesWithoutALegalityCheck) {
    struct Case {
        const char* fen;
        const char* text;
        std::uint16_t expected;
    };
    const char* kq = "4k3/P7/8/8/8/8/8/R3K2R w KQ - 0 1";
    // The flag comes from the board, not from the text. The king's step to g1 is castling while
    // the right exists and a quiet move once it is gone, and a pawn reaching the occupied b8 gives
    // a capturing promotion. Castling may also be written as the king moving onto its own rook:
    // e1h1 still gives target 62, which is g1. Upper-case letters are accepted here, unlike in the
    // FEN square.
    const Case cases[] = {
        {"", "E2E4", Code(52, 36, MoveFlag::Quiet)},
        {"", "e2e2", 0},
        {"", "e2e", 0},
        {"", "e2e4qq", 0},
        {"", "i2e4", 0},
        {kq, "e1g1", Code(60, 62, MoveFlag::Castling_KingSide)},
        {kq, "e1h1", Code(60, 62, MoveFlag::Castling_KingSide)},
        {kq, "e1c1", Code(60, 58, MoveFlag::Castling_QueenSide)},
        {kq, "e1a1", Code(60, 58, MoveFlag::Castling_QueenSide)},
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1g1", Code(60, 62, MoveFlag::Quiet)},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6",
         Code(28, 21, MoveFlag::EnPassant)},
        {kq, "a7a8N", Code(8, 0, MoveFlag::Promotion_Knight)},
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", Code(8, 1, MoveFlag::Promotion_Capture_Queen)},
        // The letter is honoured whatever moves: the reason outside text needs ParseLegalMove.
        {"", "g1f3q", Code(62, 45, MoveFlag::Promotion_Queen)},
    };
    for (const Case& c : cases) {
        const ChessBoard board = Loaded(c.fen);
        EXPECT_EQ(MoveUtility::ParseMove(c.text, board), c.expected) << c.text;
    }
}

TEST(UciText, ParseLegalMoveTakesOnlyLegalMovesAndLeavesTheBoardAsItWas) {
    struct Case {
        const char* fen;
        const char* text;
        std::uint16_t expected;
    };
    const char* pinned = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";
    // The rows cover both ways to fail: moves that the piece cannot make, and moves such as e2c3
    // that would open the e-file to the rook on e7. A promotion without its letter is refused, not
    // turned into a queen.
    const Case cases[] = {
        {"", "e2e4", Code(52, 36, MoveFlag::Quiet)},
        {"", "g1f3q", 0}, // a knight does not become a queen
        {"", "e7e5", 0},  // the other side's pawn
        {"", "d1d2", 0},  // onto an own man
        {"", "e2e5", 0},  // not a pawn move
        {"", "", 0},
        {pinned, "e2c3", 0}, // pinned
        {pinned, "e1d1", Code(60, 59, MoveFlag::Quiet)},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8", 0}, // a promotion needs its letter
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8r", Code(8, 0, MoveFlag::Promotion_Rook)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1", "e8a8", Code(4, 2, MoveFlag::Castling_QueenSide)},
        {"r3k2r/8/8/8/8/8/8/R3K2R b kq - 0 1", "e8h8", Code(4, 6, MoveFlag::Castling_KingSide)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", Code(28, 19, MoveFlag::EnPassant)},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6", 0}, // no en-passant right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ChessBoard board = Loaded(c.fen);
        ChessBoard::MoveList scratch{};
        // Leaves moveIndex at the value of a captures-only run, which in the start position is -1
        // against 19 for a full run. A parse that generated moves and did not put the index back
        // would show up below.
        board.GenerateMoves(scratch, false);
        const ChessBoard before = board;
        EXPECT_EQ(MoveUtility::ParseLegalMove(board, c.text), c.expected);
        EXPECT_TRUE(SameLiveState(board, before));
        // Compared on its own because it belongs to move generation, not to the position.
        EXPECT_EQ(board.moveIndex, before.moveIndex);
    }
}

} // namespace
} // namespace TorvaneEngine
