#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Torvane::Gameplay::Lessons {

// What a lesson's scripted opponent move needs of the running game; the game side implements it over its
// controller.
class ITutorialGame {
public:
    virtual ~ITutorialGame() = default;

    // Engine colour of the side to move (1 White, 0 Black).
    virtual std::uint8_t SideToMove() const = 0;
    // Whether the game has a player for that colour.
    virtual bool HasPlayer(std::uint8_t color) const = 0;
    // Hands the move (UCI text, parsed on the game's board) to the move pipeline as the move of the player of
    // `color`. `done` runs once, with true when the pipeline made the move and false when it refused it.
    virtual void PlayMove(std::string_view uciMove, std::uint8_t color,
                          std::function<void(bool accepted)> done) = 0;
};

} // namespace Torvane::Gameplay::Lessons
