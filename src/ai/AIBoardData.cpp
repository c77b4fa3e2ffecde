/*
 * Builds 64-bit masks for pawn and king evaluation, where bit row * 8 + file stands for a square.
 * Each table is worked out inside a function-local static on the first call, which the language
 * makes thread-safe; later calls return the same constant table by reference. The loops step past
 * the board's edge freely and rely on a bounds test before a bit is set.
 */
#include "ai/AIBoardData.h"

namespace TorvaneEngine::AI {

namespace {

constexpr bool OnBoard(int row, int file) {
    return row >= 0 && row < 8 && file >= 0 && file < 8;
}
// Test OnBoard first: row 1, file -1 would give bit 7, which is h8, and row 0, file -1 a negative
// shift.
constexpr std::uint64_t Bit(int row, int file) {
    return std::uint64_t{1} << (row * 8 + file);
}

} // namespace

const AIBoardData::Masks& AIBoardData::Isolated_masks() {
    static const Masks masks = [] {
        Masks result{};
        // The square's row plays no part: each square of a file gets the whole of both
        // neighbouring files, or of one at the edge.
        for (int square = 0; square < 64; ++square) {
            const int file = square & 7;
            for (int row = 0; row < 8; ++row) {
                for (const int side : {file - 1, file + 1}) {
                    if (OnBoard(row, side)) {
                        result[square] |= Bit(row, side);
                    }
                }
            }
        }
        return result;
    }();
    return masks;
}

const std::array<AIBoardData::Masks, 2>& AIBoardData::Passed_masks() {
    static const std::array<Masks, 2> masks = [] {
        std::array<Masks, 2> result{};
        for (int square = 0; square < 64; ++square) {
            const int file = square & 7;
            const int row = square >> 3;
            for (int r = 0; r < 8; ++r) {
                for (int f = file - 1; f <= file + 1; ++f) {
                    if (!OnBoard(r, f)) {
                        continue;
                    }
                    // White pawns advance to lower rows. For e4 (row 4) White gets files d to f on
                    // rows 0-3, Black the same files on rows 5-7.
                    if (r < row) {
                        result[1][square] |= Bit(r, f);
                    } else if (r > row) {
                        result[0][square] |= Bit(r, f);
                    }
                }
            }
        }
        return result;
    }();
    return masks;
}

// A White king on e4 (row 4) gets its eight neighbours plus d2, e2 and f2 from row 6. The king's
// own square is left out, and an extra row off the board adds nothing.
std::uint64_t AIBoardData::ComputeKingZone(int square, int player) {
    const int file = square & 7;
    const int row = square >> 3;
    std::uint64_t zone = 0;
    for (int dr = -1; dr <= 1; ++dr) {
        for (int df = -1; df <= 1; ++df) {
            if ((dr != 0 || df != 0) && OnBoard(row + dr, file + df)) {
                zone |= Bit(row + dr, file + df);
            }
        }
    }
    // The extra row lies two ranks towards the colour's own back rank: rank 1 for White, rank 8 for Black.
    const int extraRow = player == 1 ? row + 2 : row - 2;
    for (int df = -1; df <= 1; ++df) {
        if (OnBoard(extraRow, file + df)) {
            zone |= Bit(extraRow, file + df);
        }
    }
    return zone;
}

const std::array<AIBoardData::Masks, 2>& AIBoardData::King_zone_masks() {
    static const std::array<Masks, 2> masks = [] {
        std::array<Masks, 2> result{};
        for (int player = 0; player < 2; ++player) {
            for (int square = 0; square < 64; ++square) {
                result[player][square] = ComputeKingZone(square, player);
            }
        }
        return result;
    }();
    return masks;
}

} // namespace TorvaneEngine::AI
