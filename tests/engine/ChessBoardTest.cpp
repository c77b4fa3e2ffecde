/*
 * Exercises the board through whole cycles: load a position, make moves, undo them, and compare
 * with a copy taken beforehand. Moves come either from text through the legal-move parser, using
 * Move and Play, or as raw codes from Encode_move when a test needs a move the parser would not
 * give. Undoing needs the same code that was made, in reverse order, because the board's record
 * and capture stacks are last in, first out. The remaining tests cover copies, snapshots,
 * counters, the log hook and printed output.
 */
#include "BoardChecks.h"

#include "engine/EngineLog.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace TorvaneEngine {
namespace {

using Testing::Consistent;
using Testing::Loaded;
using Testing::SameLiveState;

// Returns 0 when the text is not a legal move, and MakeMove refuses 0, so a bad text also fails at
// the caller. EXPECT is used because ASSERT returns without a value and so needs a void function.
std::uint16_t Move(ChessBoard& board, std::string_view text) {
    const std::uint16_t move = MoveUtility::ParseLegalMove(board, text);
    EXPECT_NE(move, 0) << text;
    return move;
}

// Each text is parsed against the position left by the one before. A failed ASSERT leaves this
// helper only; the calling test carries on with the moves made so far.
void Play(ChessBoard& board, std::initializer_list<std::string_view> moves) {
    for (const std::string_view text : moves) ASSERT_TRUE(board.MakeMove(Move(board, text))) << text;
}

TEST(ChessBoard, LoadingAnEmptyTextGivesTheStartPosition) {
    auto board = std::make_unique<ChessBoard>();
    board->LoadPosition("");
    EXPECT_EQ(NotationUtility::GenerateFEN(*board), ChessBoard::FEN_INITIAL_POSITION);
    board->LoadPosition();
    EXPECT_EQ(board->sideToMove, ChessPiece::White);
    // One bit for each of the four castling rights.
    EXPECT_EQ(board->Castling, 15);
    // -1 marks an empty stack, so the first entry goes to index 0.
    EXPECT_EQ(board->moveIndex, -1);
    EXPECT_EQ(board->board_record_index, -1);
    EXPECT_EQ(board->board_capture_index, -1);
    // White's second rank is squares 48 to 55, hence the seventh byte.
    EXPECT_EQ(board->GetBitboard(ChessPiece::White, ChessPiece::Pawn), 0x00FF000000000000ULL);
    EXPECT_TRUE(Consistent(*board));
    EXPECT_THROW(board->LoadPosition("rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
                 std::invalid_argument);
}

TEST(ChessBoard, DoubleStepsSetTheEnPassantSquareAndBlackMovesAdvanceTheMoveNumber) {
    ChessBoard board = Loaded("");
    Play(board, {"e2e4"});
    // The square stepped over, e3, not the pawn's own square e4 (36).
    EXPECT_EQ(board.enPassant, 44);
    EXPECT_EQ(board.sideToMove, ChessPiece::Black);
    EXPECT_EQ(board.HalfMoveClock, 0);
    EXPECT_EQ(board.FullMoveCounter, 1);
    Play(board, {"e7e5"});
    EXPECT_EQ(board.enPassant, 20);
    EXPECT_EQ(board.FullMoveCounter, 2);
    Play(board, {"g1f3"});
    // 0 means no en-passant square. It can stand for that because square 0 is a8, which no double
    // step crosses.
    EXPECT_EQ(board.enPassant, 0);
    EXPECT_EQ(board.HalfMoveClock, 1);
    EXPECT_TRUE(Consistent(board));
}

// One move that MakeMove must refuse. An empty fen means the start position, and the move is a raw
// code so that illegal and ill-formed ones can be expressed.
struct Refusal {
    const char* name;
    const char* fen;
    std::uint16_t move;
};

// Every refused move leaves the board, both keys, both stacks and their indices untouched.
TEST(ChessBoard, RefusedMovesLeaveNoTrace) {
    // A code holds the from square in bits 0 to 5, the target in bits 6 to 11 and the flag in bits
    // 12 to 15, as the flag 13 case spells out by hand. The cases fall into two groups: moves that
    // leave or put the own king in check, and codes whose flag, squares or mover do not match the
    // position.
    const Refusal cases[] = {
        {"move 0", "", 0},
        {"empty from square", "", MoveUtility::Encode_move(36, 28, MoveFlag::Quiet)},
        {"pinned knight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1",
         MoveUtility::Encode_move(52, 42, MoveFlag::Quiet)},
        {"king into check", "4k3/4r3/8/8/8/8/8/3K4 w - - 0 1",
         MoveUtility::Encode_move(59, 60, MoveFlag::Quiet)},
        {"en passant without a victim", "4k3/8/8/3P4/8/8/8/4K3 w - e6 0 1",
         MoveUtility::Encode_move(27, 20, MoveFlag::EnPassant)},
        {"flag 13", "", static_cast<std::uint16_t>(52 | (36 << 6) | (13 << 12))},
        {"castling flag off a castling square", "",
         MoveUtility::Encode_move(52, 36, MoveFlag::Castling_KingSide)},
        {"capture leaving the king in check", "4k3/4r3/8/8/8/3p4/4B3/4K3 w - - 0 1",
         MoveUtility::Encode_move(52, 43, MoveFlag::Capture)},
        // Codes that do not fit the position: making them could not be undone exactly.
        {"en passant onto a man", "4k3/8/4n3/4pP2/8/8/8/4K3 w - e6 0 1",
         MoveUtility::Encode_move(29, 20, MoveFlag::EnPassant)},
        {"en passant onto a man, leaving the king in check", "4k3/8/4n3/K3pP1r/8/8/8/8 w - e6 0 1",
         MoveUtility::Encode_move(29, 20, MoveFlag::EnPassant)},
        {"en passant off the en-passant square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         MoveUtility::Encode_move(28, 20, MoveFlag::EnPassant)},
        {"en passant by a knight", "4k3/8/8/3pN3/8/8/8/4K3 w - d6 0 1",
         MoveUtility::Encode_move(28, 19, MoveFlag::EnPassant)},
        {"quiet flag onto an enemy man", "", MoveUtility::Encode_move(59, 11, MoveFlag::Quiet)},
        {"capture flag onto an empty square", "", MoveUtility::Encode_move(52, 36, MoveFlag::Capture)},
        {"onto an own man", "", MoveUtility::Encode_move(57, 51, MoveFlag::Quiet)},
        {"a man of the side not to move", "", MoveUtility::Encode_move(12, 28, MoveFlag::Quiet)},
        {"promotion of a knight", "", MoveUtility::Encode_move(62, 45, MoveFlag::Promotion_Queen)},
        {"castling past a man on the rook's square", "4k3/8/8/8/8/8/8/4KN1R w K - 0 1",
         MoveUtility::Encode_move(60, 62, MoveFlag::Castling_KingSide)},
        {"castling with the king off its square", "4k3/8/8/8/8/8/8/5K1R w K - 0 1",
         MoveUtility::Encode_move(61, 62, MoveFlag::Castling_KingSide)},
        {"castling flag of the other wing", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
         MoveUtility::Encode_move(60, 58, MoveFlag::Castling_KingSide)},
        {"castling without the rook", "4k3/8/8/8/8/8/8/4K3 w K - 0 1",
         MoveUtility::Encode_move(60, 62, MoveFlag::Castling_KingSide)},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ChessBoard board = Loaded(c.fen);
        Play(board, {});
        // The copy must be taken before the attempt, as it is the reference for the stacks and
        // keys as well as the pieces.
        const ChessBoard before = board;
        EXPECT_FALSE(board.MakeMove(c.move));
        EXPECT_TRUE(SameLiveState(board, before));
        EXPECT_TRUE(Consistent(board));
    }
}

TEST(ChessBoard, AFullRecordStackRefusesTheNextMoveAndUnwindsExactly) {
    auto board = std::make_unique<ChessBoard>();
    board->LoadPosition("");
    const auto start = std::make_unique<ChessBoard>(*board);
    // Four knight moves that bring back the start position, so the cycle can be repeated until the
    // stack is full without captures or pawn moves.
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < ChessBoard::RECORDS_LENGTH; ++i)
        ASSERT_TRUE(board->MakeMove(Move(*board, shuffle[i % 4])));
    // The index names the top entry, so a full stack stands at the length minus one.
    EXPECT_EQ(board->board_record_index, ChessBoard::RECORDS_LENGTH - 1);

    const auto full = std::make_unique<ChessBoard>(*board);
    const std::uint16_t next = MoveUtility::Encode_move(62, 45, MoveFlag::Quiet);
    EXPECT_FALSE(board->MakeMove(next));
    EXPECT_FALSE(board->PreserveState());
    EXPECT_TRUE(SameLiveState(*board, *full));
    // The parser reports no legal move either once there is no free record.
    EXPECT_EQ(MoveUtility::ParseLegalMove(*board, "g1f3"), 0);

    // Undo runs from the last move to the first. The codes are rebuilt from coordinates because
    // the parser works for the side to move, while the move being undone belongs to the other
    // side. For i = 0, "g1f3" gives 62 to 45.
    for (int i = ChessBoard::RECORDS_LENGTH - 1; i >= 0; --i) {
        const std::string_view text = shuffle[i % 4];
        const std::uint16_t move = MoveUtility::Encode_move(
            static_cast<std::uint8_t>(NotationUtility::GetSquareIndex(text.substr(0, 2))),
            static_cast<std::uint8_t>(NotationUtility::GetSquareIndex(text.substr(2, 2))), MoveFlag::Quiet);
        ASSERT_TRUE(board->UnMakeMove(move));
    }
    // With the stack empty both calls must refuse and leave the board as it is, which the
    // comparison with start then confirms.
    EXPECT_FALSE(board->UnMakeMove(next));
    EXPECT_FALSE(board->RestoreState());
    EXPECT_TRUE(SameLiveState(*board, *start));
}

TEST(ChessBoard, CastlingMovesTheRookAndRookCapturesRemoveRights) {
    ChessBoard board = Loaded("r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 0 1");
    const ChessBoard before = board;
    const std::uint16_t castle = Move(board, "e1g1");
    EXPECT_EQ(MoveUtility::Get_flag(castle), MoveFlag::Castling_KingSide);
    ASSERT_TRUE(board.MakeMove(castle));
    // The rook goes from h1 (63) to f1 (61), beside the king on g1 (62).
    EXPECT_EQ(board.boardPieces[61], ChessPiece::Rook);
    EXPECT_EQ(board.boardPieces[63], 0);
    EXPECT_EQ(board.boardPieces[62], ChessPiece::King);
    EXPECT_EQ(board.Castling, CastleFlags::Castling_bk | CastleFlags::Castling_bq);
    EXPECT_TRUE(Consistent(board));
    ASSERT_TRUE(board.UnMakeMove(castle));
    EXPECT_TRUE(SameLiveState(board, before));

    // The bishop's path f3, e4, d5, c6, b7 is clear, so it takes the rook on a8. That ends Black's
    // queenside right and leaves the other three.
    const std::uint16_t capture = Move(board, "g2a8");
    ASSERT_TRUE(board.MakeMove(capture));
    EXPECT_EQ(board.Castling, CastleFlags::Castling_wk | CastleFlags::Castling_wq | CastleFlags::Castling_bk);
    // Captures are stored by type without colour; the undo has to supply the victim's colour
    // itself.
    EXPECT_EQ(board.captures_data[0], ChessPiece::Rook);
    EXPECT_TRUE(Consistent(board));
    ASSERT_TRUE(board.UnMakeMove(capture));
    EXPECT_TRUE(SameLiveState(board, before));
}

TEST(ChessBoard, CapturingPromotionRestoresTheVictimAndThePawn) {
    ChessBoard board = Loaded("4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1");
    const ChessBoard before = board;
    // The fifth letter selects the piece. The capture lands on h8, so it changes the material of
    // both sides and Black's last castling right in one move.
    const std::uint16_t move = Move(board, "g7h8q");
    EXPECT_EQ(MoveUtility::Get_flag(move), MoveFlag::Promotion_Capture_Queen);
    ASSERT_TRUE(board.MakeMove(move));
    EXPECT_EQ(board.boardPieces[7], ChessPiece::Queen);
    EXPECT_EQ(board.captures_data[0], ChessPiece::Rook);
    EXPECT_EQ(board.Castling, 0);
    EXPECT_TRUE(Consistent(board));
    ASSERT_TRUE(board.UnMakeMove(move));
    EXPECT_TRUE(SameLiveState(board, before));
    // The queen stood on h8, but the undo must put a pawn back on g7 (14) and the rook on h8 (7).
    EXPECT_EQ(board.boardPieces[14], ChessPiece::Pawn);
    EXPECT_EQ(board.boardPieces[7], ChessPiece::Rook);
}

TEST(ChessBoard, ACopyOwnsAllOfItsStateIncludingThePawnKey) {
    ChessBoard board = Loaded(std::string(ChessBoard::FEN_TRICKY_POSITION));
    Play(board, {"e5f7", "e8f7", "d5e6"});
    const ChessBoard copy = board;
    EXPECT_TRUE(SameLiveState(copy, board));
    EXPECT_EQ(copy.hash_pawns, BoardHash::HashPawns(board));
    // Playing on a copy of the copy would change copy too if the boards shared storage.
    ChessBoard scratch = copy;
    Play(scratch, {"f7e6"});
    EXPECT_TRUE(SameLiveState(copy, board));
    EXPECT_NE(scratch.hash, copy.hash);
}

TEST(ChessBoard, ASnapshotRebuildsTheBoardAndItsPawnKey) {
    ChessBoard board = Loaded("");
    Play(board, {"e2e4", "d7d5", "e4d5"});
    ChessBoard rebuilt(board.Save());
    EXPECT_TRUE(SameLiveState(rebuilt, board));
    EXPECT_TRUE(Consistent(rebuilt));
    // Taking back e4 (36) takes d5 (27) works only if the snapshot carried the record and the
    // captured pawn as well as the position.
    ASSERT_TRUE(rebuilt.UnMakeMove(MoveUtility::Encode_move(36, 27, MoveFlag::Capture)));
    EXPECT_EQ(rebuilt.boardPieces[27], ChessPiece::Pawn);

    ChessBoardData damaged = board.Save();
    // Too few bitboards and an index beyond the stack. The constructor must pull the index back to
    // the last valid entry, and the FEN falls back to the start position although the saved game
    // had moved on from it.
    damaged.bitboards.resize(3);
    damaged.board_record_index = 5000;
    const ChessBoard clamped(damaged);
    EXPECT_EQ(clamped.board_record_index, ChessBoard::RECORDS_LENGTH - 1);
    EXPECT_EQ(NotationUtility::GenerateFEN(damaged), ChessBoard::FEN_INITIAL_POSITION);
}

TEST(ChessBoard, ClocksDoNotWrapInLongGames) {
    ChessBoard board = Loaded("4k3/8/8/8/8/8/8/4K2N w - - 127 200");
    // Neither move is a pawn move or a capture, so the clock runs 127, 128, 129, past what a
    // signed 8-bit value can hold. Black's reply takes the move number from 200 to 201.
    Play(board, {"h1g3", "e8d8"});
    EXPECT_EQ(board.HalfMoveClock, 129);
    EXPECT_EQ(board.FullMoveCounter, 201);
    EXPECT_EQ(NotationUtility::GenerateFEN(board), "3k4/8/8/8/8/6N1/8/4K3 w - - 129 201");

    // Counters set from outside stop at the top of their range instead of overflowing.
    BoardPositionData data = NotationUtility::ParseFEN("4k3/8/8/8/8/8/8/4K2N b - - 0 1");
    data.HalfMoveClock = std::numeric_limits<std::int32_t>::max();
    data.FullMoveCounter = std::numeric_limits<std::int32_t>::max();
    board.FillData(data);
    // Black moves the king, so this single move would advance both counters.
    Play(board, {"e8d8"});
    EXPECT_EQ(board.HalfMoveClock, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(board.FullMoveCounter, std::numeric_limits<std::int32_t>::max());
}

TEST(ChessBoard, PreserveAndRestoreStateAroundAFlipKeepTheKeys) {
    ChessBoard board = Loaded(std::string(ChessBoard::FEN_TRICKY_POSITION));
    const ChessBoard before = board;
    ASSERT_TRUE(board.PreserveState());
    board.FlipSide();
    EXPECT_EQ(board.sideToMove, ChessPiece::Black);
    // FlipSide changes the side but not the key, so the two disagree until RestoreState.
    // Consistent would fail in between, as the key depends on the side to move.
    EXPECT_EQ(board.hash, before.hash);
    ASSERT_TRUE(board.RestoreState());
    EXPECT_TRUE(SameLiveState(board, before));
}

// The hook is a plain function with no argument for context, so the text is collected in a global.
std::string g_logged;
void CaptureLog(std::string_view message) {
    // Appending keeps every message, so the exact comparison in the test also notices extra
    // output.
    g_logged += message;
}

TEST(ChessBoard, ThePositionDumpGoesToTheLogHookOnlyWhenOneIsSet) {
    g_logged.clear();
    ChessBoard board;
    board.LoadPosition("");
    EXPECT_TRUE(g_logged.empty());
    EngineLog::SetSink(&CaptureLog);
    board.LoadPosition("");
    // Cleared before the checks so that boards loaded later do not write to the hook.
    EngineLog::SetSink(nullptr);
    EXPECT_EQ(g_logged, ChessBoard::PrintBoard(board.bitboards[ChessPiece::Pawn]));
    EXPECT_NE(g_logged.find("2   1  1  1  1  1  1  1  1 \n"), std::string::npos);
    // Pawns fill bits 8 to 15 and 48 to 55; the leading zeros of the 64-bit value are not printed.
    EXPECT_NE(g_logged.find("Hex: 0xFF00000000FF00\n"), std::string::npos);
}

TEST(ChessBoard, PrintShowsThePositionAndItsState) {
    ChessBoard board = Loaded("");
    Play(board, {"e2e4"});
    const std::string text = board.Print();
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("ChessBoard: \n\n8   r  n  b  q  k  b  n  r \n", 0), 0U);
    EXPECT_NE(text.find("1   R  N  B  Q  K  B  N  R \n"), std::string::npos);
    // A White pawn prints as I, here in the fifth column for e4; Black's men use lower case.
    EXPECT_NE(text.find("4   .  .  .  .  I  .  .  . \n"), std::string::npos);
    EXPECT_NE(text.find("\n    a  b  c  d  e  f  g  h \n"), std::string::npos);
    EXPECT_NE(text.find("Castling   : KQkq"), std::string::npos);
    EXPECT_NE(text.find("En-passant : e3"), std::string::npos);
    EXPECT_NE(text.find("SideToMove : Black"), std::string::npos);
    EXPECT_NE(text.find("InCheck    : False"), std::string::npos);
    EXPECT_NE(text.find("FEN        : rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"),
              std::string::npos);
}

} // namespace
} // namespace TorvaneEngine
