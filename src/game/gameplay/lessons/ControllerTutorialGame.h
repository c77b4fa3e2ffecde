#pragma once

#include "game/gameplay/lessons/ITutorialGame.h"

#include <string_view>

namespace Torvane::Gameplay::Core {
class GameController;
}

namespace Torvane::Gameplay::Lessons {

// A lesson's scripted moves on the running game of a controller. A move handed while another is still in
// the pipeline waits (a routine of the controller tagged SCRIPT_TAG) until the pipeline is free; the
// lesson's restrictions guide only the learner, so they are lifted for the scripted move and put back
// after it. The answer is the pipeline's: accepted when it took the move, refused otherwise (also when the
// game stopped meanwhile).
//
// Threads: main thread only.
class ControllerTutorialGame final : public ITutorialGame {
public:
    static constexpr std::string_view SCRIPT_TAG = "lesson_script";

    explicit ControllerTutorialGame(Core::GameController& controller) : m_controller(controller) {}

    std::uint8_t SideToMove() const override;
    bool HasPlayer(std::uint8_t color) const override;
    void PlayMove(std::string_view uciMove, std::uint8_t color,
                  std::function<void(bool accepted)> done) override;

private:
    Core::GameController& m_controller;
};

} // namespace Torvane::Gameplay::Lessons
