/*
 * Loads, saves, checks and changes a position that is held twice: as eight bitboards, two by
 * colour and six by piece type, and as boardPieces, which gives the type on a square but not its
 * colour. Both must agree, since move checks read them together. MakeMove tests a move code,
 * applies it and takes it back if the mover's king is left attacked. State that a move code cannot
 * restore goes on a record stack, and captures have a stack of their own, so moves must be undone
 * in the reverse of the order they were made.
 */
#include "engine/ChessBoard.h"

#include "engine/BitUtility.h"
#include "engine/BoardData.h"
#include "engine/BoardHash.h"
#include "engine/ChessBoardMoves.h"
#include "engine/EngineLog.h"
#include "engine/MovePattern.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "engine/SquareAttacks.h"

#include <algorithm>
#include <limits>

namespace TorvaneEngine {
namespace {

using BoardMoves::Bit;

} // namespace

ChessBoard::ChessBoard() {
    MovePattern::Init();
}

// The copy lengths are capped at the size of each array, so a longer snapshot cannot write past
// the end and a shorter one leaves the remaining slots as they were. The position key is taken
// from the snapshot, not computed again.
ChessBoard::ChessBoard(const ChessBoardData& data) : ChessBoard() {
    std::copy_n(data.boardPieces.begin(), std::min<std::size_t>(data.boardPieces.size(), 64),
                boardPieces.begin());
    std::copy_n(data.bitboards.begin(), std::min<std::size_t>(data.bitboards.size(), 8), bitboards.begin());
    std::copy_n(data.captures_data.begin(), std::min<std::size_t>(data.captures_data.size(), CAPTURES_LENGTH),
                captures_data.begin());
    std::copy_n(data.board_records.begin(), std::min<std::size_t>(data.board_records.size(), RECORDS_LENGTH),
                board_records.begin());
    // The masks and clamps keep these values within the arrays they index; a stack index of -1
    // means the stack is empty.
    sideToMove = data.sideToMove & 1;
    enPassant = data.enPassant & 63;
    Castling = data.Castling & 15;
    HalfMoveClock = data.HalfMoveClock;
    FullMoveCounter = data.FullMoveCounter;
    hash = data.hash;
    board_record_index = std::clamp(data.board_record_index, -1, RECORDS_LENGTH - 1);
    board_capture_index = std::clamp(data.board_capture_index, -1, CAPTURES_LENGTH - 1);
    // The snapshot holds no pawn key; a zero key would make every later pawn move update a wrong value.
    hash_pawns = BoardHash::HashPawns(*this);
}

// An empty string loads the initial position.
void ChessBoard::LoadPosition(std::string_view fen) {
    LoadPosition(NotationUtility::ParseFEN(fen.empty() ? FEN_INITIAL_POSITION : fen));
}

void ChessBoard::LoadPosition(const BoardPositionData& data) {
    FillData(data);
    if (EngineLog::IsEnabled()) EngineLog::Write(PrintBoard(bitboards[ChessPiece::Pawn]));
    // With empty stacks, UnMakeMove and RestoreState return false, so play cannot be taken back
    // beyond the loaded position.
    moveIndex = -1;
    board_record_index = -1;
    board_capture_index = -1;
}

// Everything is cleared first because the code below writes only occupied squares. The keys come
// last: they are computed from the bitboards, side, castling set and en-passant square set before
// them.
void ChessBoard::FillData(const BoardPositionData& data) {
    boardPieces.fill(0);
    bitboards.fill(0);
    board_records.fill(BoardStateRecord{});
    captures_data.fill(0);

    bitboards[ChessPiece::Pawn] = data.white_pawns | data.black_pawns;
    bitboards[ChessPiece::Knight] = data.white_knights | data.black_knights;
    bitboards[ChessPiece::Bishop] = data.white_bishops | data.black_bishops;
    bitboards[ChessPiece::Rook] = data.white_rooks | data.black_rooks;
    bitboards[ChessPiece::Queen] = data.white_queens | data.black_queens;
    bitboards[ChessPiece::King] = data.white_king | data.black_king;
    bitboards[ChessPiece::Black] = data.black_pawns | data.black_knights | data.black_bishops |
                                   data.black_rooks | data.black_queens | data.black_king;
    bitboards[ChessPiece::White] = data.white_pawns | data.white_knights | data.white_bishops |
                                   data.white_rooks | data.white_queens | data.white_king;
    // Types run from 2 to 7, so the 0 left on the other squares is below Pawn and marks them as
    // empty.
    for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
        for (std::uint64_t men = bitboards[type]; men != 0; BitUtility::RemoveLS1B(men))
            boardPieces[BitUtility::GetLS1BIndex(men)] = type;
    }
    Castling = data.Castling & 15;
    // Square 0 is a8, where no en-passant capture can land, so 0 serves as none.
    enPassant = data.EnPassant & 63;
    sideToMove = data.sideToMove & 1;
    HalfMoveClock = data.HalfMoveClock;
    FullMoveCounter = data.FullMoveCounter;
    hash = BoardHash::Hash(*this);
    hash_pawns = BoardHash::HashPawns(*this);
}

ChessBoardData ChessBoard::Save() const {
    ChessBoardData data;
    data.boardPieces.assign(boardPieces.begin(), boardPieces.end());
    data.bitboards.assign(bitboards.begin(), bitboards.end());
    data.captures_data.assign(captures_data.begin(), captures_data.end());
    for (const BoardStateRecord& record : board_records) {
        // A zero hash is taken as an unused slot, as FillData leaves it. The kept records are
        // packed together and go back from slot 0 on when a board is built from the snapshot.
        if (record.Hash != 0) data.board_records.push_back(record);
    }
    data.sideToMove = sideToMove;
    data.enPassant = enPassant;
    data.Castling = Castling;
    data.HalfMoveClock = HalfMoveClock;
    data.FullMoveCounter = FullMoveCounter;
    data.hash = hash;
    data.board_record_index = board_record_index;
    data.board_capture_index = board_capture_index;
    return data;
}

// Gives the en-passant square only when the side to move has a pawn that can really take there,
// else 0. After e2e4 with a black pawn on d4 the square is e3 (44), the victim is on e4 (36) and
// d4 (35) is a taker, so the result is 44 unless the capture exposes the black king. Without a
// black pawn on d4 or f4 it is 0.
std::uint8_t ChessBoard::HashedEnPassantSquare() const {
    if (enPassant == 0 || ((TotalOccupancy() >> enPassant) & 1) != 0) return 0;
    const std::uint8_t side = sideToMove;
    const std::uint8_t opponent = side ^ 1;
    const std::uint64_t pawns = bitboards[ChessPiece::Pawn];
    const std::uint64_t victim = pawns & bitboards[opponent] & BoardData::enPassantCaptureMasks[enPassant];
    if (victim == 0) return 0;
    const std::uint8_t king = BitUtility::GetLS1BIndex(bitboards[side] & bitboards[ChessPiece::King]);
    // Each pawn that could take is tried on a copy of the bitboards, with MakeMove's own king test.
    for (std::uint64_t takers = MovePattern::PAWN_ATTACKS[enPassant][opponent] & pawns & bitboards[side];
         takers != 0; BitUtility::RemoveLS1B(takers)) {
        const std::uint64_t taker = BitUtility::LS1B(takers);
        std::array<std::uint64_t, 8> after = bitboards;
        const std::uint64_t landing = Bit(enPassant);
        // Taker and victim both leave their rank in one move, which can open it to a rook or
        // queen. A plain pin test looks for one blocker and would not see that, so the resulting
        // board is tested.
        after[ChessPiece::Pawn] = (after[ChessPiece::Pawn] & ~taker & ~victim) | landing;
        after[side] = (after[side] & ~taker) | landing;
        after[opponent] &= ~victim;
        if (!SquareAttacks::IsAttacked(after, king, side)) return enPassant;
    }
    return 0;
}

// Tells whether a move code can be applied to this board and undone again; it does not test that
// the man moves that way. The code holds the from square in bits 0-5, the to square in bits 6-11
// and the flag above them, so from and to are the other way round than in PolyglotMove. Flag
// aside, e2e4 is 36 * 64 + 52 = 2356.
bool ChessBoard::FitsPosition(std::uint16_t move) const {
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const unsigned flagValue = move >> 12;
    // Flags 13-15 are never produced.
    if (move == 0 || flagValue > ToIndex(MoveFlag::Promotion_Capture_Queen)) return false;
    const MoveFlag flag = static_cast<MoveFlag>(flagValue);
    const std::uint8_t side = sideToMove;
    const std::uint64_t own = bitboards[side];
    const std::uint64_t enemy = bitboards[side ^ 1];
    const std::uint8_t piece = boardPieces[from];
    if (((own >> from) & 1) == 0 || piece < ChessPiece::Pawn || ((own >> to) & 1) != 0) return false;
    const bool enemyOnTo = ((enemy >> to) & 1) != 0;
    // A capture needs a man to take, every other move an empty square: else unmake could not restore it.
    if (MoveUtility::Is_Capture(flag) ? (!enemyOnTo || boardPieces[to] < ChessPiece::Pawn) : enemyOnTo)
        return false;
    switch (flag) {
    case MoveFlag::Quiet:
    case MoveFlag::Capture: return true;
    // The pawn taken does not stand on the target square, so it is looked up through the mask
    // table.
    case MoveFlag::EnPassant:
        return piece == ChessPiece::Pawn && enPassant != 0 && to == enPassant &&
               (bitboards[ChessPiece::Pawn] & enemy & BoardData::enPassantCaptureMasks[enPassant]) != 0;
    case MoveFlag::Castling_KingSide:
    case MoveFlag::Castling_QueenSide: {
        const std::uint8_t rookFrom = BoardData::CastlingRookSource[to];
        if (piece != ChessPiece::King || rookFrom == BoardData::NO_SQUARE) return false;
        const std::uint8_t home =
            side == ChessPiece::White ? ToIndex(BoardSquare::e1) : ToIndex(BoardSquare::e8);
        // For White home is 60: 62 is king side with the rook going from 63 to 61, and 58 is queen
        // side. The test below also refuses the other colour's targets, since 6 and 2 are neither
        // home + 2 nor home - 2 for White.
        const bool kingSide = to == home + 2;
        if (from != home || (kingSide != (flag == MoveFlag::Castling_KingSide)) ||
            (!kingSide && to != home - 2))
            return false;
        const std::uint8_t rookTo = BoardData::CastlingRookTarget[rookFrom];
        // The rook must be at home and its target empty, because castling moves it there as well
        // as the king.
        return ((own & bitboards[ChessPiece::Rook]) >> rookFrom & 1) != 0 &&
               ((TotalOccupancy() >> rookTo) & 1) == 0;
    }
    // The remaining flags are all pawn moves.
    default: return piece == ChessPiece::Pawn;
    }
}

// Returns false with the position unchanged if the move does not fit, a stack is full or the
// mover's own king would be attacked. Room is checked before anything changes, so a move is not
// left half made.
bool ChessBoard::MakeMove(std::uint16_t move) {
    if (!FitsPosition(move) || !HasRecordRoom()) return false;
    if (BoardMoves::IsCaptureCode(move) && board_capture_index + 1 >= CAPTURES_LENGTH) return false;
    // Kept before the move is applied, because the king test afterwards concerns the side that
    // moved.
    const std::uint8_t mover = sideToMove;
    ApplyMove(move);
    if (!LeavesOwnKingSafe(mover)) {
        TakeBackMove(move);
        return false;
    }
    return true;
}

// The move must be the last one made: it is undone with the top record, and only a zero code or an
// empty stack is refused.
bool ChessBoard::UnMakeMove(std::uint16_t move) {
    if (move == 0 || board_record_index < 0) return false;
    // The mover as the record holds it, whatever has happened to the side since.
    UndoMove(move, board_records[static_cast<std::size_t>(board_record_index)].Side);
    return true;
}

// Gathers the checkers and pinned men once per position, so that a move's effect on its own king
// can be judged without trying it on the board. Without a king there is nothing to measure from,
// and testEveryMove is set instead.
ChessBoard::MoveContext ChessBoard::GetMoveContext() const {
    MoveContext context;
    const std::uint8_t side = sideToMove;
    const std::uint64_t own = bitboards[side];
    const std::uint64_t enemy = bitboards[side ^ 1];
    const std::uint64_t kingBit = own & bitboards[ChessPiece::King];
    if (kingBit == 0) {
        context.testEveryMove = true;
        return context;
    }
    context.king = BitUtility::GetLS1BIndex(kingBit);
    context.checkers = GetAttackersForSquare(context.king, side);
    // Enemy sliders that would see the king through own men alone.
    const std::uint64_t queens = bitboards[ChessPiece::Queen];
    std::uint64_t snipers =
        ((MovePattern::GetRookMoves(context.king, enemy) & (bitboards[ChessPiece::Rook] | queens)) |
         (MovePattern::GetBishopMoves(context.king, enemy) & (bitboards[ChessPiece::Bishop] | queens))) &
        enemy;
    const std::uint64_t occupancy = own | enemy;
    for (; snipers != 0; BitUtility::RemoveLS1B(snipers)) {
        const std::uint64_t between =
            SquareAttacks::BETWEEN[context.king][BitUtility::GetLS1BIndex(snipers)] & occupancy;
        // Exactly one man between, and an own one, is a pin; x & (x - 1) is 0 only when at most
        // one bit is set. With the king on e1, an own rook on e2 and an enemy rook on e8, e2 is
        // pinned; a second own man on e4 would lift the pin. Nothing between means the slider
        // already gives check.
        if (between != 0 && (between & (between - 1)) == 0 && (between & own) != 0) context.pinned |= between;
    }
    return context;
}

// Pushes a record without making a move. It shares the stack with MakeMove, so it needs a matching
// RestoreState before any earlier move is unmade, or UnMakeMove would read the wrong record.
bool ChessBoard::PreserveState() {
    if (!HasRecordRoom()) return false;
    PushStateRecord();
    return true;
}

bool ChessBoard::RestoreState() {
    if (board_record_index < 0) return false;
    PopStateRecord();
    return true;
}

} // namespace TorvaneEngine
