/*
 * Makes and takes back moves in place on the board. ApplyMove notes the hashed en-passant square,
 * pushes the state fields as a record, moves the men on the bitboards and in the piece array while
 * it updates both keys, and flips the side. UndoMove pops that record to bring back side, rights,
 * clocks and keys, so it only has to reverse the men. MakeGeneratedMove adds the stack-room checks
 * and the king test where one is needed. Records and captured men lie on two stacks, so moves must
 * be taken back in exact reverse order, with the same move code.
 */
#pragma once

// The inline bodies of make and unmake, shared by ChessBoard::MakeMove (outside moves, in ChessBoard.cpp) and
// the trusted path of generated moves (perft). Include it only where MakeGeneratedMove or TakeBackMove is
// called.
#include "engine/BitUtility.h"
#include "engine/BoardData.h"
#include "engine/BoardHash.h"
#include "engine/ChessBoard.h"
#include "engine/MovePattern.h"
#include "engine/SquareAttacks.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

namespace TorvaneEngine {
namespace BoardMoves {

// The mask keeps the shift count at 0 to 63, because shifting a 64-bit value by 64 or more is
// undefined.
constexpr std::uint64_t Bit(unsigned square) {
    return std::uint64_t{1} << (square & 63U);
}

// Clocks handed in through FillData or a snapshot may hold any value; they stop at the top instead of
// overflowing.
constexpr std::int32_t Increment(std::int32_t clock) {
    return clock + (clock < std::numeric_limits<std::int32_t>::max() ? 1 : 0);
}

// A 16-bit move leaves 0 to 15 here: 0x8000 gives 8, Capture. The values 13 to 15 have no MoveFlag
// name.
constexpr MoveFlag FlagOf(std::uint16_t move) {
    return static_cast<MoveFlag>(move >> 12);
}

// The piece type a promotion flag makes (knight .. queen).
constexpr std::uint8_t PromotedPiece(MoveFlag flag) {
    // Both promotion groups run knight to queen, so one offset each is enough: flag 7 gives 7 - 4
    // + 3 = 6, a queen, and flag 12 gives 12 - 9 + 3 = 6 as well. Call it for promotion flags
    // only; other flags give no valid piece type.
    const unsigned value = ToIndex(flag);
    return static_cast<std::uint8_t>(value < ToIndex(MoveFlag::Capture)
                                         ? value - ToIndex(MoveFlag::Promotion_Knight) + ChessPiece::Knight
                                         : value - ToIndex(MoveFlag::Promotion_Capture_Knight) +
                                               ChessPiece::Knight);
}

// Bit 15: flags 8-15, every capture but en passant (the ones that push onto the capture stack).
constexpr bool IsCaptureCode(std::uint16_t move) {
    return (move & 0x8000) != 0;
}

} // namespace BoardMoves

// The state fields of the board and a record share one layout, so one block copy saves and restores them.
static_assert(std::is_standard_layout_v<ChessBoard> && std::is_trivially_copyable_v<BoardStateRecord>);
// Offsets are counted from sideToMove, where the block copy starts. Adding or reordering a field
// in only one of the two types stops the build here instead of restoring wrong values.
static_assert(offsetof(ChessBoard, Castling) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, Castling));
static_assert(offsetof(ChessBoard, enPassant) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, EnPassant));
static_assert(offsetof(ChessBoard, HalfMoveClock) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, HalfMoveClock));
static_assert(offsetof(ChessBoard, FullMoveCounter) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, FullMoveCounter));
static_assert(offsetof(ChessBoard, hash) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, Hash));
static_assert(offsetof(ChessBoard, hash_pawns) - offsetof(ChessBoard, sideToMove) ==
              offsetof(BoardStateRecord, PawnHash));
// The block must end right behind hash_pawns: a longer record would overwrite the start of
// board_records when popped, a shorter one would leave fields unrestored.
static_assert(offsetof(ChessBoard, hash_pawns) + sizeof(std::uint64_t) - offsetof(ChessBoard, sideToMove) ==
              sizeof(BoardStateRecord));

// Colours (0, 1) and piece types (2 to 7) index the same bitboard array, so each man is held in
// two bitboards and the piece array, and all three change together. Bits of another man on the
// target are not cleared; the caller has to remove a captured man first. Keys are left to the
// caller too.
inline void ChessBoard::MovePieceBits(std::uint8_t colour, std::uint8_t piece, std::uint8_t from,
                                      std::uint8_t to) {
    const std::uint64_t fromBit = BoardMoves::Bit(from);
    const std::uint64_t toBit = BoardMoves::Bit(to);
    bitboards[piece] = (bitboards[piece] & ~fromBit) | toBit;
    bitboards[colour] = (bitboards[colour] & ~fromBit) | toBit;
    boardPieces[from] = 0;
    boardPieces[to] = piece;
}

// Leaves the keys alone: ApplyMove removes the man's key itself, and UndoMove gets the old keys
// from the record.
inline void ChessBoard::RemovePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square) {
    bitboards[piece] &= ~BoardMoves::Bit(square);
    bitboards[colour] &= ~BoardMoves::Bit(square);
    boardPieces[square] = 0;
}

// Expects an empty square, since it does not clear the bits of a man already standing there.
inline void ChessBoard::PlacePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square) {
    bitboards[piece] |= BoardMoves::Bit(square);
    bitboards[colour] |= BoardMoves::Bit(square);
    boardPieces[square] = piece;
}

// The index rises before the write, so it names the newest record, and -1 means empty. There is no
// bounds check; callers test HasRecordRoom first.
inline void ChessBoard::PushStateRecord() {
    std::memcpy(&board_records[static_cast<std::size_t>(++board_record_index)],
                reinterpret_cast<const unsigned char*>(this) + offsetof(ChessBoard, sideToMove),
                sizeof(BoardStateRecord));
}

// Brings back the state fields only. Men and the capture stack are not part of a record and have
// to be reversed separately.
inline void ChessBoard::PopStateRecord() {
    std::memcpy(reinterpret_cast<unsigned char*>(this) + offsetof(ChessBoard, sideToMove),
                &board_records[static_cast<std::size_t>(board_record_index--)], sizeof(BoardStateRecord));
}

// Looks backwards from the en-passant square: the squares an enemy pawn would attack from there
// are the ones from which a pawn of the side to move could take on it. Field value 0 means none,
// which costs nothing because a8 can't be an en-passant square.
inline bool ChessBoard::MayHashEnPassant() const {
    return enPassant != 0 && (MovePattern::PAWN_ATTACKS[enPassant][sideToMove ^ 1] &
                              bitboards[ChessPiece::Pawn] & bitboards[sideToMove]) != 0;
}

// The mover is passed in because sideToMove already names the opponent once ApplyMove has run.
inline bool ChessBoard::LeavesOwnKingSafe(std::uint8_t mover) const {
    const std::uint8_t king = BitUtility::GetLS1BIndex(bitboards[mover] & bitboards[ChessPiece::King]);
    return !SquareAttacks::IsAttacked(bitboards, king, mover);
}

// Needs a move that fits the position and room on both stacks; nothing is checked here. Keys and
// castling rights are worked on in local copies and written back at the end, and XOR both removes
// and adds a key.
[[gnu::always_inline]] inline void ChessBoard::ApplyMove(std::uint16_t move) {
    using namespace BoardMoves;
    const auto& pieceKeys = BoardHash::PiecesHashKeys;
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const MoveFlag flag = FlagOf(move);
    const std::uint8_t piece = boardPieces[from];
    const std::uint8_t side = sideToMove;
    const std::uint8_t opponent = side ^ 1;
    // Has to be read before any man moves or the side flips: this is the en-passant square the
    // current hash contains, and the same key must be taken out again below.
    const std::uint8_t oldHashedEnPassant = MayHashEnPassant() ? HashedEnPassantSquare() : 0;

    // Pushed before the first state field changes, so that the record holds the position exactly
    // as it was before the move.
    PushStateRecord();
    std::uint64_t key = hash;
    std::uint64_t pawnKey = hash_pawns;
    std::uint8_t castling = Castling;

    if (!IsCaptureCode(move)) {
        HalfMoveClock = piece == ChessPiece::Pawn ? 0 : Increment(HalfMoveClock);
    } else {
        // The captured man goes before the mover arrives. When a rook takes a rook both share one
        // bitboard, and clearing the square afterwards would wipe out the mover. The piece array
        // needs no clearing, as MovePieceBits overwrites that entry.
        const std::uint8_t captured = boardPieces[to];
        const std::uint64_t capturedKey = pieceKeys[opponent][captured][to];
        key ^= capturedKey;
        bitboards[captured] &= ~Bit(to);
        bitboards[opponent] &= ~Bit(to);
        if (captured == ChessPiece::Pawn) pawnKey ^= capturedKey;
        // A rook taken on its corner ends that castling right, although the opponent himself has
        // moved neither king nor rook.
        if (captured == ChessPiece::Rook) castling &= ~BoardData::CastlingRookRights[to];
        // The move code says only that something was captured, so the type is kept here for
        // UndoMove.
        captures_data[static_cast<std::size_t>(++board_capture_index)] = captured;
        HalfMoveClock = 0;
    }

    MovePieceBits(side, piece, from, to);
    // One XOR pair takes the man's key off the old square and puts it on the new one. The pawn key
    // gets the same change only for pawns.
    const std::uint64_t moveKey = pieceKeys[side][piece][from] ^ pieceKeys[side][piece][to];
    key ^= moveKey;
    if (piece == ChessPiece::Pawn) pawnKey ^= moveKey;

    if (flag != MoveFlag::Quiet && flag != MoveFlag::Capture) [[unlikely]] {
        switch (flag) {
        case MoveFlag::EnPassant: {
            // The victim stands beside the capturing pawn's old square, not on the target, so it
            // is found through the en-passant square. That field must still hold its old value,
            // which is why it is reset only after this switch. The victim is not pushed onto the
            // capture stack, as its type is known to be a pawn.
            const std::uint8_t victim =
                BitUtility::GetLS1BIndex(bitboards[ChessPiece::Pawn] & bitboards[opponent] &
                                         BoardData::enPassantCaptureMasks[enPassant]);
            const std::uint64_t victimKey = pieceKeys[opponent][ChessPiece::Pawn][victim];
            key ^= victimKey;
            pawnKey ^= victimKey;
            RemovePiece(opponent, ChessPiece::Pawn, victim);
            break;
        }
        case MoveFlag::Castling_KingSide:
        case MoveFlag::Castling_QueenSide: {
            // The king's target square alone tells which rook moves: a king landing on 62 (g1)
            // brings the rook from 63 (h1) to 61 (f1).
            const std::uint8_t rookFrom = BoardData::CastlingRookSource[to];
            const std::uint8_t rookTo = BoardData::CastlingRookTarget[rookFrom];
            MovePieceBits(side, ChessPiece::Rook, rookFrom, rookTo);
            key ^= pieceKeys[side][ChessPiece::Rook][rookFrom] ^ pieceKeys[side][ChessPiece::Rook][rookTo];
            break;
        }
        default: {
            // The pawn already stands on the target, in the keys as well, so it is swapped there
            // for the new piece. In the pawn key this cancels the target half of the move key,
            // leaving just the pawn's departure. The colour bitboard is already right.
            const std::uint8_t promoted = PromotedPiece(flag);
            key ^= pieceKeys[side][piece][to] ^ pieceKeys[side][promoted][to];
            pawnKey ^= pieceKeys[side][ChessPiece::Pawn][to];
            bitboards[piece] &= ~Bit(to);
            bitboards[promoted] |= Bit(to);
            boardPieces[to] = promoted;
            break;
        }
        }
    }

    // Only a double push sets the field again, to the square passed over: White's 52 to 36 (e2e4)
    // gives 36 + 8 = 44 (e3), Black's 12 to 28 gives 28 - 8 = 20 (e6).
    enPassant = 0;
    if (piece == ChessPiece::Rook)
        castling &= ~BoardData::CastlingRookRights[from];
    else if (piece == ChessPiece::King)
        castling &= side == ChessPiece::White ? ~(CastleFlags::Castling_wk | CastleFlags::Castling_wq)
                                              : ~(CastleFlags::Castling_bk | CastleFlags::Castling_bq);
    else if (piece == ChessPiece::Pawn && flag == MoveFlag::Quiet && BoardData::Distances[from][to] == 2)
        enPassant = static_cast<std::uint8_t>(side == ChessPiece::White ? to + 8 : to - 8);
    // One key stands for the whole set of rights, so the old set's key is swapped for the new
    // one's.
    if (castling != Castling) {
        key ^= BoardHash::CastlingHashKeys[Castling] ^ BoardHash::CastlingHashKeys[castling];
        Castling = castling;
    }

    // Flipped before the new en-passant test, which looks for a capturing pawn of the side now to
    // move.
    sideToMove = opponent;
    // Old and new en-passant keys; both are key 0 after almost every move, and then they cancel.
    const std::uint8_t newHashedEnPassant = MayHashEnPassant() ? HashedEnPassantSquare() : 0;
    key ^= BoardHash::sideHash;
    if ((oldHashedEnPassant | newHashedEnPassant) != 0)
        key ^= BoardHash::EnpassantHashKeys[oldHashedEnPassant] ^
               BoardHash::EnpassantHashKeys[newHashedEnPassant];
    if (side == ChessPiece::Black) FullMoveCounter = Increment(FullMoveCounter);
    hash = key;
    hash_pawns = pawnKey;
}

inline void ChessBoard::TakeBackMove(std::uint16_t move) {
    // Every make flips the side, so the mover is known before the record comes back.
    UndoMove(move, sideToMove ^ 1);
}

// Does no key arithmetic, since the popped record already holds both old keys. The side is passed
// in because the pop overwrites sideToMove.
inline void ChessBoard::UndoMove(std::uint16_t move, std::uint8_t side) {
    using namespace BoardMoves;
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const MoveFlag flag = FlagOf(move);
    // After a promotion this is the new piece, not the pawn; the default case below turns it back.
    const std::uint8_t piece = boardPieces[to];
    const std::uint8_t opponent = side ^ 1;

    // Comes first because the en-passant case needs the restored en-passant square to find where
    // the victim stood.
    PopStateRecord();

    // The mover leaves the target before the captured man returns to it; the other way round, this
    // call would clear the returned man's array entry.
    MovePieceBits(side, piece, to, from);
    if (IsCaptureCode(move) && board_capture_index >= 0)
        PlacePiece(opponent, captures_data[static_cast<std::size_t>(board_capture_index--)], to);

    switch (flag) {
    case MoveFlag::Quiet:
    case MoveFlag::Capture: break;
    case MoveFlag::EnPassant:
        // Here the mask is used without the enemy pawns, because the victim is off the board and
        // can't be looked up.
        PlacePiece(opponent, ChessPiece::Pawn,
                   BitUtility::GetLS1BIndex(BoardData::enPassantCaptureMasks[enPassant]));
        break;
    case MoveFlag::Castling_KingSide:
    case MoveFlag::Castling_QueenSide: {
        const std::uint8_t rookFrom = BoardData::CastlingRookSource[to];
        if (rookFrom != BoardData::NO_SQUARE)
            MovePieceBits(side, ChessPiece::Rook, BoardData::CastlingRookTarget[rookFrom], rookFrom);
        break;
    }
    default:
        // The promoted piece has just been moved back to the start square, so only its type
        // changes there.
        bitboards[piece] &= ~Bit(from);
        bitboards[ChessPiece::Pawn] |= Bit(from);
        boardPieces[from] = ChessPiece::Pawn;
        break;
    }
}

inline bool ChessBoard::MakeGeneratedMove(std::uint16_t move, const MoveContext& context) {
    if (!HasRecordRoom()) return false;
    // Only codes with bit 15 push a captured man, so en passant needs no room on this stack.
    if (BoardMoves::IsCaptureCode(move) && board_capture_index + 1 >= CAPTURES_LENGTH) return false;
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const MoveFlag flag = BoardMoves::FlagOf(move);
    // In check, a move may fail to answer the check, so each one is tested. Otherwise a pinned man
    // is judged by the line through king and man: with the king on 60 (e1) and a rook pinned on 52
    // (e2), a move to 44 stays on the line, while one to 51 is refused before anything is changed.
    bool test = context.testEveryMove || context.checkers != 0;
    if (flag == MoveFlag::EnPassant) {
        // The one move that takes a man off a square it does not land on: always tested.
        if (((TotalOccupancy() >> to) & 1) != 0 || (bitboards[ChessPiece::Pawn] & bitboards[sideToMove ^ 1] &
                                                    BoardData::enPassantCaptureMasks[enPassant]) == 0)
            return false;
        test = true;
    } else if (!test && ((context.pinned >> from) & 1) != 0) {
        // A pinned man keeps the king covered only along the line of its pin.
        if (((SquareAttacks::LINES[context.king][from] >> to) & 1) == 0) return false;
    }
    // Without a check, king steps and castling were tested square by square when they were generated.
    const std::uint8_t mover = sideToMove;
    // The make comes first and the test second, so the test sees the final position with captured
    // men gone. A refusal then undoes the make completely, both stacks included.
    ApplyMove(move);
    if (test && !LeavesOwnKingSafe(mover)) {
        TakeBackMove(move);
        return false;
    }
    return true;
}

} // namespace TorvaneEngine
