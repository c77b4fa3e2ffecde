#pragma once

#include "game/gameplay/core/IEndGameValidator.h"
#include "platform/core/Event.h"

#include <cstdint>

namespace Torvane::Gameplay::Lessons {

// The judge of a lesson game: the last move of either side, in UCI text ("a8a8" before the first), that is
// one of the selected lesson's completing moves (exact text) completes the lesson: it is marked completed in
// the player's progress and the game ends as the learner's victory (Checkmate won by the perspective).
//
// Threads: main thread only.
class TutorialGameValidator final : public Core::IEndGameValidator {
public:
    explicit TutorialGameValidator(Core::GameController& controller) : m_controller(controller) {}

    Platform::Task<Core::EndGameResult> ValidateGame(Core::GameController& controller,
                                                     std::uint8_t perspective) override;
    void Init() override;
    void ClearData() override;
    void OnGameMove(std::uint16_t move) { m_selectedMove = move; }

    std::uint16_t selectedMove() const { return m_selectedMove; }

private:
    Core::GameController& m_controller;
    std::uint16_t m_selectedMove = 0;
    Platform::EventSubscription m_moves;
};

} // namespace Torvane::Gameplay::Lessons
