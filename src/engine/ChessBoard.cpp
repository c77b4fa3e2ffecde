#include "engine/ChessBoard.h"

#include "engine/BitUtility.h"
#include "engine/BoardData.h"
#include "engine/BoardHash.h"
#include "engine/EngineLog.h"
#include "engine/MovePattern.h"
#include "engine/NotationUtility.h"
#include "engine/SquareAttacks.h"

#include <algorithm>
#include <limits>

namespace TorvaneEngine {
namespace {

constexpr std::uint64_t Bit(unsigned square) {
    return std::uint64_t{1} << (square & 63U);
}

// Clocks handed in through FillData or a snapshot may hold any value; they stop at the top instead of
// overflowing.
constexpr std::int32_t Increment(std::int32_t clock) {
    return clock + (clock < std::numeric_limits<std::int32_t>::max() ? 1 : 0);
}

const auto& PIECE_KEYS = BoardHash::PiecesHashKeys;
const auto& CASTLING_KEYS = BoardHash::CastlingHashKeys;
const auto& EN_PASSANT_KEYS = BoardHash::EnpassantHashKeys;

} // namespace

ChessBoard::ChessBoard() {
    MovePattern::Init();
}

ChessBoard::ChessBoard(const ChessBoardData& data) : ChessBoard() {
    std::copy_n(data.boardPieces.begin(), std::min<std::size_t>(data.boardPieces.size(), 64),
                boardPieces.begin());
    std::copy_n(data.bitboards.begin(), std::min<std::size_t>(data.bitboards.size(), 8), bitboards.begin());
    std::copy_n(data.captures_data.begin(), std::min<std::size_t>(data.captures_data.size(), CAPTURES_LENGTH),
                captures_data.begin());
    std::copy_n(data.board_records.begin(), std::min<std::size_t>(data.board_records.size(), RECORDS_LENGTH),
                board_records.begin());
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

void ChessBoard::LoadPosition(std::string_view fen) {
    FillData(NotationUtility::ParseFEN(fen.empty() ? FEN_INITIAL_POSITION : fen));
    if (EngineLog::IsEnabled()) EngineLog::Write(PrintBoard(bitboards[ChessPiece::Pawn]));
    moveIndex = -1;
    board_record_index = -1;
    board_capture_index = -1;
}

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
    for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
        for (std::uint64_t men = bitboards[type]; men != 0; BitUtility::RemoveLS1B(men))
            boardPieces[BitUtility::GetLS1BIndex(men)] = type;
    }
    Castling = data.Castling & 15;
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

std::uint8_t ChessBoard::HashedEnPassantSquare() const {
    if (enPassant == 0) return 0;
    const std::uint8_t side = sideToMove;
    const std::uint64_t pawns = bitboards[ChessPiece::Pawn];
    if ((pawns & bitboards[side ^ 1] & BoardData::enPassantCaptureMasks[enPassant]) == 0) return 0;
    if ((MovePattern::PAWN_ATTACKS[enPassant][side ^ 1] & pawns & bitboards[side]) == 0) return 0;
    return enPassant;
}

void ChessBoard::MovePieceBits(std::uint8_t colour, std::uint8_t piece, std::uint8_t from, std::uint8_t to) {
    const std::uint64_t fromBit = Bit(from);
    const std::uint64_t toBit = Bit(to);
    bitboards[piece] = (bitboards[piece] & ~fromBit) | toBit;
    bitboards[colour] = (bitboards[colour] & ~fromBit) | toBit;
    boardPieces[from] = 0;
    boardPieces[to] = piece;
}

void ChessBoard::RemovePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square) {
    bitboards[piece] &= ~Bit(square);
    bitboards[colour] &= ~Bit(square);
    boardPieces[square] = 0;
}

void ChessBoard::PlacePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square) {
    bitboards[piece] |= Bit(square);
    bitboards[colour] |= Bit(square);
    boardPieces[square] = piece;
}

bool ChessBoard::MakeMove(std::uint16_t move) {
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const unsigned flag = move >> 12;
    const std::uint8_t piece = boardPieces[from];
    // Flags 13-15 are never produced and a castling flag needs a castling target: refusing them keeps
    // every table lookup below in range.
    if (move == 0 || piece < ChessPiece::Pawn || flag > 12) return false;
    if (board_record_index + 1 >= RECORDS_LENGTH) return false;
    if (flag >= 8 && board_capture_index + 1 >= CAPTURES_LENGTH) return false;
    if ((flag == 2 || flag == 3) && BoardData::CastlingRookSource[to] == BoardData::NO_SQUARE) return false;

    const std::uint8_t side = sideToMove;
    const std::uint8_t opponent = side ^ 1;
    std::uint64_t victims = 0;
    if (piece == ChessPiece::Pawn && enPassant != 0)
        victims =
            bitboards[ChessPiece::Pawn] & bitboards[opponent] & BoardData::enPassantCaptureMasks[enPassant];
    if (flag == 1 && victims == 0) return false;
    const std::uint8_t oldHashedEnPassant = enPassant != 0 ? HashedEnPassantSquare() : 0;

    board_records[++board_record_index] = {side, Castling,  enPassant, HalfMoveClock, FullMoveCounter,
                                           hash, hash_pawns};
    std::uint64_t key = hash;
    std::uint64_t pawnKey = hash_pawns;
    std::uint8_t castling = Castling;

    if (flag < 8) {
        HalfMoveClock = piece == ChessPiece::Pawn ? 0 : Increment(HalfMoveClock);
    } else {
        const std::uint8_t captured = boardPieces[to];
        const std::uint64_t capturedKey = PIECE_KEYS[opponent][captured][to];
        key ^= capturedKey;
        bitboards[captured] &= ~Bit(to);
        bitboards[opponent] &= ~Bit(to);
        if (captured == ChessPiece::Pawn) pawnKey ^= capturedKey;
        if (captured == ChessPiece::Rook) castling &= ~BoardData::CastlingRookRights[to];
        captures_data[++board_capture_index] = captured;
        HalfMoveClock = 0;
    }

    MovePieceBits(side, piece, from, to);
    const std::uint64_t moveKey = PIECE_KEYS[side][piece][from] ^ PIECE_KEYS[side][piece][to];
    key ^= moveKey;
    if (piece == ChessPiece::Pawn) pawnKey ^= moveKey;

    if (flag != 0 && flag != 8) [[unlikely]] {
        switch (flag) {
        case 1: {
            const std::uint8_t victim = BitUtility::GetLS1BIndex(victims);
            const std::uint64_t victimKey = PIECE_KEYS[opponent][ChessPiece::Pawn][victim];
            key ^= victimKey;
            pawnKey ^= victimKey;
            RemovePiece(opponent, ChessPiece::Pawn, victim);
            break;
        }
        case 2:
        case 3: {
            const std::uint8_t rookFrom = BoardData::CastlingRookSource[to];
            const std::uint8_t rookTo = BoardData::CastlingRookTarget[rookFrom];
            MovePieceBits(side, ChessPiece::Rook, rookFrom, rookTo);
            key ^= PIECE_KEYS[side][ChessPiece::Rook][rookFrom] ^ PIECE_KEYS[side][ChessPiece::Rook][rookTo];
            break;
        }
        case 0:
        case 8: break;
        default: {
            const std::uint8_t promoted = static_cast<std::uint8_t>(flag < 8 ? flag - 1 : flag - 6);
            key ^= PIECE_KEYS[side][piece][to] ^ PIECE_KEYS[side][promoted][to];
            pawnKey ^= PIECE_KEYS[side][ChessPiece::Pawn][to];
            bitboards[piece] &= ~Bit(to);
            bitboards[promoted] |= Bit(to);
            boardPieces[to] = promoted;
            break;
        }
        }
    }

    enPassant = 0;

    if (piece == ChessPiece::Rook)
        castling &= ~BoardData::CastlingRookRights[from];
    else if (piece == ChessPiece::King)
        castling &= side == ChessPiece::White ? 0xFC : 0xF3;
    else if (piece == ChessPiece::Pawn && flag == 0 && BoardData::Distances[from][to] == 2)
        enPassant = static_cast<std::uint8_t>(side == ChessPiece::White ? to + 8 : to - 8);
    if (castling != Castling) {
        key ^= CASTLING_KEYS[Castling] ^ CASTLING_KEYS[castling];
        Castling = castling;
    }

    sideToMove = opponent;
    // Old and new en-passant keys; both are key 0 after almost every move, and then they cancel.
    const std::uint8_t newHashedEnPassant = enPassant != 0 ? HashedEnPassantSquare() : 0;
    key ^= BoardHash::sideHash;
    if ((oldHashedEnPassant | newHashedEnPassant) != 0)
        key ^= EN_PASSANT_KEYS[oldHashedEnPassant] ^ EN_PASSANT_KEYS[newHashedEnPassant];
    if (side == ChessPiece::Black) FullMoveCounter = Increment(FullMoveCounter);
    hash = key;
    hash_pawns = pawnKey;

    const std::uint8_t king = BitUtility::GetLS1BIndex(bitboards[side] & bitboards[ChessPiece::King]);
    if (SquareAttacks::IsAttacked(bitboards, king, side)) {
        UnMakeMove(move);
        return false;
    }
    return true;
}

bool ChessBoard::UnMakeMove(std::uint16_t move) {
    if (move == 0 || board_record_index < 0) return false;
    const std::uint8_t from = move & 63;
    const std::uint8_t to = (move >> 6) & 63;
    const unsigned flag = move >> 12;
    const std::uint8_t piece = boardPieces[to];

    PopStateRecord();

    const std::uint8_t side = sideToMove;
    const std::uint8_t opponent = side ^ 1;
    MovePieceBits(side, piece, to, from);
    if ((move & 0x8000) != 0 && board_capture_index >= 0)
        PlacePiece(opponent, captures_data[board_capture_index--], to);

    switch (flag) {
    case 0:
    case 8: break;
    case 1:
        PlacePiece(opponent, ChessPiece::Pawn,
                   BitUtility::GetLS1BIndex(BoardData::enPassantCaptureMasks[enPassant]));
        break;
    case 2:
    case 3: {
        const std::uint8_t rookFrom = BoardData::CastlingRookSource[to];
        if (rookFrom != BoardData::NO_SQUARE)
            MovePieceBits(side, ChessPiece::Rook, BoardData::CastlingRookTarget[rookFrom], rookFrom);
        break;
    }
    default:
        bitboards[piece] &= ~Bit(from);
        bitboards[ChessPiece::Pawn] |= Bit(from);
        boardPieces[from] = ChessPiece::Pawn;
        break;
    }
    return true;
}

void ChessBoard::PopStateRecord() {
    const BoardStateRecord& record = board_records[board_record_index--];
    sideToMove = record.Side;
    Castling = record.Castling;
    enPassant = record.EnPassant;
    HalfMoveClock = record.HalfMoveClock;
    FullMoveCounter = record.FullMoveCounter;
    hash = record.Hash;
    hash_pawns = record.PawnHash;
}

bool ChessBoard::PreserveState() {
    if (board_record_index + 1 >= RECORDS_LENGTH) return false;
    board_records[++board_record_index] = {sideToMove,      Castling, enPassant, HalfMoveClock,
                                           FullMoveCounter, hash,     hash_pawns};
    return true;
}

bool ChessBoard::RestoreState() {
    if (board_record_index < 0) return false;
    PopStateRecord();
    return true;
}

} // namespace TorvaneEngine
