#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Common {

// What an interactive player does with the board's taps. Squares are display squares, as the board view
// reports them; moves are engine moves.
class IPlayerInputHandler {
public:
    virtual ~IPlayerInputHandler() = default;

    virtual void OnPieceTouched(std::uint8_t square) = 0;
    virtual void OnBoardTouched(std::uint8_t square) = 0;
    virtual void OnMoveTouched(std::uint16_t move) = 0;
    virtual void OnPromotionSelected(std::uint16_t move) = 0;

protected:
    IPlayerInputHandler() = default;
    IPlayerInputHandler(const IPlayerInputHandler&) = default;
    IPlayerInputHandler& operator=(const IPlayerInputHandler&) = default;
};

} // namespace Torvane::Gameplay::Common
