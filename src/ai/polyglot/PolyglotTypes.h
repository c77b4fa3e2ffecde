/*
 * Holds book moves and entries as plain values and names the small numbers used with them. The
 * accessors cut a move's fields out of one 16-bit word by shift and mask. Squares here start at
 * a1, while the engine's BoardData tables start at a8, so a square must be flipped by rank (square
 * ^ 56) on its way between the two.
 */
#pragma once

#include <cstdint>
#include <string>

namespace TorvaneEngine::AI::Polyglot {

// A book move in the Polyglot layout: to square in bits 0-5, from square in bits 6-11, promotion in 12-14;
// squares count a1 = 0 ... h8 = 63.
struct PolyglotMove {
    std::uint16_t move_data = 0;

    // For e2e4 the word is 12 * 64 + 28 = 796: to_square() gives 28 (file 4, rank 3) and
    // from_square() gives 12 (file 4, rank 1).
    int to_file() const { return move_data & 7; }
    int to_rank() const { return (move_data >> 3) & 7; }
    int to_square() const { return move_data & 63; }
    int from_file() const { return (move_data >> 6) & 7; }
    int from_rank() const { return (move_data >> 9) & 7; }
    int from_square() const { return (move_data >> 6) & 63; }
    int promotion() const { return (move_data >> 12) & 7; }
    // Zero would mean a1 to a1, which is no move, so it is free to stand for none.
    bool IsEmpty() const { return move_data == 0; }

    // Castling stays in the book's king-takes-rook form (e1h1); the rules engine reads it as castling.
    std::string ToUCINotation() const;

    friend bool operator==(const PolyglotMove&, const PolyglotMove&) = default;
};

struct PolyglotEntry {
    std::uint64_t key = 0;
    PolyglotMove move;
    std::uint16_t weight = 0;
    std::int32_t learn = 0;
};

// Even numbers are black and odd ones white, so the two colours of a kind differ only in bit 0.
struct PolyglotPiece {
    static constexpr std::uint8_t black_pawn = 0;
    static constexpr std::uint8_t white_pawn = 1;
    static constexpr std::uint8_t black_knight = 2;
    static constexpr std::uint8_t white_knight = 3;
    static constexpr std::uint8_t black_bishop = 4;
    static constexpr std::uint8_t white_bishop = 5;
    static constexpr std::uint8_t black_rook = 6;
    static constexpr std::uint8_t white_rook = 7;
    static constexpr std::uint8_t black_queen = 8;
    static constexpr std::uint8_t white_queen = 9;
    static constexpr std::uint8_t black_king = 10;
    static constexpr std::uint8_t white_king = 11;
};

// Counts, not flags: 1 shifted left by one of these gives the matching bit in
// BoardData::CastlingRookRights, so black_short is 1 << 2 = 4.
struct PolyglotCastle {
    static constexpr std::uint8_t white_short = 0;
    static constexpr std::uint8_t white_long = 1;
    static constexpr std::uint8_t black_short = 2;
    static constexpr std::uint8_t black_long = 3;
};

struct PolyglotPromotion {
    static constexpr std::uint8_t knight = 1;
    static constexpr std::uint8_t bishop = 2;
    static constexpr std::uint8_t rook = 3;
    static constexpr std::uint8_t queen = 4;
};

enum class SelectionMode : std::int32_t { Random = 0, Weighted = 1 };

} // namespace TorvaneEngine::AI::Polyglot
