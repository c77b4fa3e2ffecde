#pragma once

#include <array>
#include <cstdint>

namespace Torvane::Gameplay::Board {

// A mark a square can carry; a square shows the one of highest priority it holds.
enum class SquareState : std::uint8_t {
    None = 0,
    Selected = 1,
    Selected_Opponent = 2,
    Highlight = 3,
    LastMove_From = 4,
    LastMove_To = 5,
    Check = 6,
    Invalid = 7,
    Move_Overlay = 8,
};

inline constexpr int SQUARE_STATE_COUNT = 9;

// Priorities by state value; anything outside the table counts 0.
constexpr int SquareStatePriority(SquareState state) {
    constexpr std::array<int, SQUARE_STATE_COUNT> priorities{0, 90, 85, 60, 50, 50, 80, 110, 100};
    const auto index = static_cast<std::size_t>(state);
    return index < priorities.size() ? priorities[index] : 0;
}

// The board view's own geometry: display square 0 is the top-left square on screen, 63 the bottom-right.
struct BoardTables {
    static constexpr std::uint8_t NO_SQUARE = 88;
    static constexpr std::uint8_t SQUARES = 64;

    using SquareBytes = std::array<std::uint8_t, 64>;

    // [perspective][engine square] -> display square: mirrored with Black at the bottom, identity with White.
    static constexpr std::array<SquareBytes, 2> SquareIndexes = [] {
        std::array<SquareBytes, 2> table{};
        for (int s = 0; s < 64; ++s) {
            table[0][static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(63 - s);
            table[1][static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(s);
        }
        return table;
    }();

    // [perspective][rook source display square] -> the rook's display target when castling; 88 elsewhere.
    static constexpr std::array<SquareBytes, 2> CastleSquareTargets = [] {
        std::array<SquareBytes, 2> table{};
        for (auto& row : table) row.fill(NO_SQUARE);
        table[0][0] = 2;
        table[0][7] = 4;
        table[0][56] = 58;
        table[0][63] = 60;
        table[1][0] = 3;
        table[1][7] = 5;
        table[1][56] = 59;
        table[1][63] = 61;
        return table;
    }();

    // Display square of an engine square for a perspective (1 White at the bottom, 0 Black); 64 and more
    // stay as they are, so "no square" survives the conversion.
    static constexpr std::uint8_t ToDisplay(std::uint8_t engineSquare, std::uint8_t perspective) {
        return engineSquare < SQUARES ? SquareIndexes[perspective & 1][engineSquare] : engineSquare;
    }
    // The conversion is its own inverse.
    static constexpr std::uint8_t ToEngine(std::uint8_t displaySquare, std::uint8_t perspective) {
        return ToDisplay(displaySquare, perspective);
    }
    // Display row counted from the bottom of the screen (0 bottom, 7 top).
    static constexpr int RowFromBottom(std::uint8_t displaySquare) { return 7 - (displaySquare >> 3); }
};

} // namespace Torvane::Gameplay::Board
