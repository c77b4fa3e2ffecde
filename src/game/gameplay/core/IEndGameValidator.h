#pragma once

#include "game/gameplay/core/EndGameResult.h"
#include "platform/core/Task.h"

#include <cstdint>

namespace Torvane::Gameplay::Core {

class GameController;

// The end-of-game judge of a game mode. A result whose state is not None ends the game; the task may take
// long (a revive offer waits for the player).
class IEndGameValidator {
public:
    virtual ~IEndGameValidator() = default;

    virtual Platform::Task<EndGameResult> ValidateGame(GameController& controller,
                                                       std::uint8_t perspective) = 0;
    // Once per game start, after the validator was chosen.
    virtual void Init() = 0;
    // Whenever the controller resets its in-memory game.
    virtual void ClearData() = 0;

protected:
    IEndGameValidator() = default;
    IEndGameValidator(const IEndGameValidator&) = default;
    IEndGameValidator& operator=(const IEndGameValidator&) = default;
};

} // namespace Torvane::Gameplay::Core
