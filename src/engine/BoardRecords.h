#pragma once

#include <cstdint>
#include <vector>

namespace TorvaneEngine {

// What a move cannot restore from its own code. The clocks are 32 bits wide so long games never wrap.
struct BoardStateRecord {
    std::uint8_t Side = 0;
    std::uint8_t Castling = 0;
    std::uint8_t EnPassant = 0;
    std::int32_t HalfMoveClock = 0;
    std::int32_t FullMoveCounter = 0;
    std::uint64_t Hash = 0;
    std::uint64_t PawnHash = 0;

    friend bool operator==(const BoardStateRecord&, const BoardStateRecord&) = default;
};

// A parsed FEN, the input of ChessBoard::FillData.
struct BoardPositionData {
    std::uint64_t white_pawns = 0;
    std::uint64_t white_bishops = 0;
    std::uint64_t white_knights = 0;
    std::uint64_t white_queens = 0;
    std::uint64_t white_rooks = 0;
    std::uint64_t white_king = 0;
    std::uint64_t black_pawns = 0;
    std::uint64_t black_bishops = 0;
    std::uint64_t black_knights = 0;
    std::uint64_t black_queens = 0;
    std::uint64_t black_rooks = 0;
    std::uint64_t black_king = 0;
    std::uint8_t sideToMove = 0;
    std::uint8_t EnPassant = 0;
    std::uint8_t Castling = 0;
    std::int32_t HalfMoveClock = 0;
    std::int32_t FullMoveCounter = 1;
};

// A snapshot of a board (ChessBoard::Save); holds no pawn hash and no move index.
struct ChessBoardData {
    std::vector<std::uint8_t> boardPieces;
    std::vector<std::uint64_t> bitboards;
    std::uint8_t sideToMove = 0;
    std::uint8_t enPassant = 0;
    std::uint8_t Castling = 0;
    std::int32_t HalfMoveClock = 0;
    std::int32_t FullMoveCounter = 0;
    std::uint64_t hash = 0;
    std::vector<BoardStateRecord> board_records;
    std::vector<std::uint8_t> captures_data;
    int board_record_index = -1;
    int board_capture_index = -1;
};

} // namespace TorvaneEngine
