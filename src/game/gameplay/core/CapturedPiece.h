#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Core {

// A piece taken off the board: its ChessPiece type (Pawn 2 to King 7), its colour and the engine square.
struct CapturedPiece {
    std::uint8_t pieceType = 0;
    std::uint8_t playerColor = 0;
    std::uint8_t squareNumber = 0;

    constexpr CapturedPiece() = default;
    constexpr CapturedPiece(std::uint8_t type, std::uint8_t color, std::uint8_t square)
        : pieceType(type), playerColor(color), squareNumber(square) {}

    constexpr bool IsValid() const {
        return pieceType >= 2 && pieceType <= 7 && playerColor <= 1 && squareNumber < 64;
    }

    friend constexpr bool operator==(const CapturedPiece&, const CapturedPiece&) = default;
};

} // namespace Torvane::Gameplay::Core
