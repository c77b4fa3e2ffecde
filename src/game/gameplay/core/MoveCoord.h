#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Core {

// The two squares of a move, as the board view marks the last one.
struct MoveCoord {
    std::uint8_t square_source = 255;
    std::uint8_t square_target = 255;

    static const MoveCoord EMPTY;

    constexpr MoveCoord() = default;
    constexpr MoveCoord(std::uint8_t source, std::uint8_t target)
        : square_source(source), square_target(target) {}

    constexpr bool Contains(std::uint8_t square) const {
        return square == square_source || square == square_target;
    }
    constexpr bool IsValid() const {
        return square_source != square_target && square_source < 64 && square_target < 64;
    }

    friend constexpr bool operator==(const MoveCoord&, const MoveCoord&) = default;
};

inline constexpr MoveCoord MoveCoord::EMPTY{255, 255};

} // namespace Torvane::Gameplay::Core
