#pragma once

#include "engine/PseudoRandom.h"

#include <array>
#include <cstdint>

namespace TorvaneEngine {

class ChessBoard;

namespace HashDetail {

using PieceKeys = std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2>;

struct KeyTables {
    PieceKeys pieces{};
    std::array<std::uint64_t, 17> castling{};
    std::array<std::uint64_t, 64> enPassant{};
    std::uint64_t side = 0;
};

constexpr KeyTables BuildKeys() {
    KeyTables keys{};
    std::uint32_t state = PseudoRandom::original_seed;
    for (int colour = 0; colour < 2; ++colour)
        for (int type = 2; type < 8; ++type)
            for (int square = 0; square < 64; ++square)
                keys.pieces[colour][type][square] = PseudoRandom::Next64(state);
    for (auto& key : keys.castling) key = PseudoRandom::Next64(state);
    for (auto& key : keys.enPassant) key = PseudoRandom::Next64(state);
    keys.side = PseudoRandom::Next64(state);
    return keys;
}

} // namespace HashDetail

// Zobrist keys, drawn from PseudoRandom's fixed seed in a fixed order (colour, piece type 2..7, square; then
// castling sets 0..16; then en-passant fields 0..63; then the side key) and built at compile time.
struct BoardHash {
    using PieceKeys = HashDetail::PieceKeys;
    static constexpr HashDetail::KeyTables KEYS = HashDetail::BuildKeys();

    static constexpr const PieceKeys& PiecesHashKeys = KEYS.pieces;
    static constexpr const std::array<std::uint64_t, 17>& CastlingHashKeys = KEYS.castling;
    static constexpr const std::array<std::uint64_t, 64>& EnpassantHashKeys = KEYS.enPassant;
    static constexpr std::uint64_t sideHash = KEYS.side;

    // Full key from scratch. The en-passant key is that of ChessBoard::HashedEnPassantSquare(), so a double
    // step that no pawn can answer hashes like the same position reached any other way.
    static std::uint64_t Hash(const ChessBoard& board);
    static std::uint64_t HashPawns(const ChessBoard& board);

    static void Init() {}
};

} // namespace TorvaneEngine
