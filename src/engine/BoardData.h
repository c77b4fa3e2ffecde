/*
 * Supplies masks and per-square lookup tables that replace arithmetic on squares elsewhere in the
 * engine. Squares run from a8 = 0 along each rank down to h1 = 63, so square & 7 is the file and
 * square >> 3 is the row counted from rank 8. A table or mask built for a board that starts at a1
 * would be upside down here. The castling tables are used as a chain: the king's target gives the
 * rook's home, and that gives the rook's target.
 */
#pragma once

#include <array>
#include <cstdint>

namespace TorvaneEngine {

// Fixed board geometry, all computed at compile time.
struct BoardData {
    static constexpr std::uint64_t mask_pawn_promotion = 0xFF000000000000FFULL;
    static constexpr std::uint64_t mask_black_squares = 0xAA55AA55AA55AA55ULL;
    // The file masks hold every square except the named files: 0xFE clears bit 0 of each row,
    // which is file a, and 0xFC clears files a and b. ANDing with one therefore removes men on
    // those files.
    static constexpr std::uint64_t mask_file_a = 0xFEFEFEFEFEFEFEFEULL;
    static constexpr std::uint64_t mask_file_h = 0x7F7F7F7F7F7F7F7FULL;
    static constexpr std::uint64_t mask_file_ab = 0xFCFCFCFCFCFCFCFCULL;
    static constexpr std::uint64_t mask_file_gh = 0x3F3F3F3F3F3F3F3FULL;

    static constexpr std::uint8_t FILE_A = 0;
    static constexpr std::uint8_t FILE_B = 1;
    static constexpr std::uint8_t FILE_C = 2;
    static constexpr std::uint8_t FILE_D = 3;
    static constexpr std::uint8_t FILE_E = 4;
    static constexpr std::uint8_t FILE_F = 5;
    static constexpr std::uint8_t FILE_G = 6;
    static constexpr std::uint8_t FILE_H = 7;

    // Marks "no square" in the castling tables.
    static constexpr std::uint8_t NO_SQUARE = 88;

    using SquareBytes = std::array<std::uint8_t, 64>;
    using SquareMasks = std::array<std::uint64_t, 64>;

    // The rank as players count it, 1 to 8: e2 is square 52, in row 6, so it gives 8 - 6 = 2.
    static constexpr SquareBytes Ranks = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(8 - (s >> 3));
        return table;
    }();

    // The same rank counted from 0, so e2 gives 1.
    static constexpr SquareBytes RanksIndices = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) table[s] = static_cast<std::uint8_t>(7 - (s >> 3));
        return table;
    }();

    // Steps by file plus steps by row to the nearest of the four centre squares, which give 0
    // themselves. For g1 (square 62) that is 2 + 3 = 5; a corner gives 6.
    static constexpr SquareBytes CenterManhattanDistance = [] {
        SquareBytes table{};
        for (int s = 0; s < 64; ++s) {
            const int file = s & 7;
            const int row = s >> 3;
            table[s] =
                static_cast<std::uint8_t>((file <= 3 ? 3 - file : file - 4) + (row <= 3 ? 3 - row : row - 4));
        }
        return table;
    }();

    // Manhattan distance, not the king distance.
    static constexpr std::array<SquareBytes, 64> Distances = [] {
        std::array<SquareBytes, 64> table{};
        for (int a = 0; a < 64; ++a) {
            for (int b = 0; b < 64; ++b) {
                const int rows = (a >> 3) - (b >> 3);
                const int files = (a & 7) - (b & 7);
                // From b1 (57) to c3 (42) is 2 rows and 1 file, so 3. The largest value is 14,
                // between opposite corners.
                table[a][b] =
                    static_cast<std::uint8_t>((rows < 0 ? -rows : rows) + (files < 0 ? -files : files));
            }
        }
        return table;
    }();

    // Indexed by square, not by file number; the mask includes the square itself.
    static constexpr SquareMasks File_masks = [] {
        SquareMasks table{};
        for (int s = 0; s < 64; ++s) table[s] = 0x0101010101010101ULL << (s & 7);
        return table;
    }();

    static constexpr SquareMasks Rank_masks = [] {
        SquareMasks table{};
        // s & 56 is the row times 8, the row's first square: e2 (52) gives 48, so the mask covers
        // squares 48 to 55.
        for (int s = 0; s < 64; ++s) table[s] = 0xFFULL << (s & 56);
        return table;
    }();

    // For an en-passant square, the square of the pawn that just made the double step.
    static constexpr SquareMasks enPassantCaptureMasks = [] {
        SquareMasks table{};
        // For e6 (20) the pawn stands on e5 (28); in the second loop, for e3 (44), it stands on e4
        // (36). All other entries stay 0, so index 0, used for no en-passant square, finds no
        // pawn.
        for (int s = 16; s < 24; ++s) table[s] = std::uint64_t{1} << (s + 8);
        for (int s = 40; s < 48; ++s) table[s] = std::uint64_t{1} << (s - 8);
        return table;
    }();

    // Indexed by the king's castling target.
    static constexpr SquareBytes CastlingRookSource = [] {
        SquareBytes table{};
        table.fill(NO_SQUARE);
        table[62] = 63;
        table[58] = 56;
        table[6] = 7;
        table[2] = 0;
        return table;
    }();

    // Indexed by the rook's home square.
    static constexpr SquareBytes CastlingRookTarget = [] {
        SquareBytes table{};
        table.fill(NO_SQUARE);
        table[63] = 61;
        table[56] = 59;
        table[7] = 5;
        table[0] = 3;
        return table;
    }();

    // The castling right that belongs to each rook's home square, as a bit of the 4-bit castling
    // set. All other squares give 0.
    static constexpr SquareBytes CastlingRookRights = [] {
        SquareBytes table{};
        table[63] = 1;
        table[56] = 2;
        table[7] = 4;
        table[0] = 8;
        return table;
    }();

    // Player 1 keeps the square; for player 0 the row is mirrored and the file kept, so e2 (52)
    // becomes e7 (12).
    static constexpr std::uint8_t PerspectiveSquare(std::uint8_t square, std::uint8_t player) {
        return player == 1 ? square : static_cast<std::uint8_t>(square ^ 56);
    }
    static constexpr std::uint8_t GetFile(std::uint8_t square) { return square & 7; }
    static constexpr std::uint8_t InvertColor(std::uint8_t colour) { return colour ^ 1; }
    static constexpr std::uint8_t GetSquareColor(std::uint8_t square) {
        return ((mask_black_squares >> (square & 63)) & 1) != 0 ? 0 : 1;
    }

    // The tables are compile-time constants; kept so start-up code reads the same for every table owner.
    static void Init() {}
};

} // namespace TorvaneEngine
