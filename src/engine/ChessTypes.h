#pragma once

#include <cstdint>

namespace TorvaneEngine {

// Squares run a8 = 0 ... h8 = 7, a7 = 8 ... h1 = 63: square = row * 8 + file, row 0 being rank 8.
enum class BoardSquare : std::uint8_t {
    // clang-format off
    a8, b8, c8, d8, e8, f8, g8, h8,
    a7, b7, c7, d7, e7, f7, g7, h7,
    a6, b6, c6, d6, e6, f6, g6, h6,
    a5, b5, c5, d5, e5, f5, g5, h5,
    a4, b4, c4, d4, e4, f4, g4, h4,
    a3, b3, c3, d3, e3, f3, g3, h3,
    a2, b2, c2, d2, e2, f2, g2, h2,
    a1, b1, c1, d1, e1, f1, g1, h1,
    // clang-format on
};

constexpr std::uint8_t ToIndex(BoardSquare square) {
    return static_cast<std::uint8_t>(square);
}

// Colours and piece types share one numbering: they index the board's bitboard array.
struct ChessPiece {
    static constexpr std::uint8_t Black = 0;
    static constexpr std::uint8_t White = 1;
    static constexpr std::uint8_t Pawn = 2;
    static constexpr std::uint8_t Knight = 3;
    static constexpr std::uint8_t Bishop = 4;
    static constexpr std::uint8_t Rook = 5;
    static constexpr std::uint8_t Queen = 6;
    static constexpr std::uint8_t King = 7;
};

struct CastleFlags {
    static constexpr std::uint8_t Castling_wk = 1;
    static constexpr std::uint8_t Castling_wq = 2;
    static constexpr std::uint8_t Castling_bk = 4;
    static constexpr std::uint8_t Castling_bq = 8;
};

// Bits 12-15 of a move. Bit 15 (values 8 and up) marks every capture except en passant.
enum class MoveFlag : std::uint8_t {
    Quiet = 0,
    EnPassant = 1,
    Castling_KingSide = 2,
    Castling_QueenSide = 3,
    Promotion_Knight = 4,
    Promotion_Bishop = 5,
    Promotion_Rook = 6,
    Promotion_Queen = 7,
    Capture = 8,
    Promotion_Capture_Knight = 9,
    Promotion_Capture_Bishop = 10,
    Promotion_Capture_Rook = 11,
    Promotion_Capture_Queen = 12,
};

constexpr std::uint8_t ToIndex(MoveFlag flag) {
    return static_cast<std::uint8_t>(flag);
}

} // namespace TorvaneEngine
