/*
 * Feeds a lesson's scripted moves into a running game and reports whether each was accepted. A
 * move is played within the call when the game is free; otherwise a routine on the controller
 * checks once a frame until it is. Both paths end in the same helper, which sets the learner's
 * restrictions aside for the one move.
 */
#include "game/gameplay/lessons/ControllerTutorialGame.h"

#include "game/gameplay/core/GameController.h"

#include <string>

namespace Torvane::Gameplay::Lessons {

using Core::GameController;

namespace {

// Plays the move now, the lesson's restrictions lifted for it.
bool PlayScripted(GameController& controller, const std::string& uciMove, std::uint8_t color) {
    const Core::ChessPlayer* player = color == 1 ? controller.player_white() : controller.player_black();
    // Leaves before the restrictions are touched, so nothing needs putting back.
    if (player == nullptr) return false;
    // Both values are read before the clearing below, and restored whether or not the move was
    // accepted.
    const std::uint16_t restrictedMove = controller.rectricted_move();
    const std::uint8_t restrictedSource = controller.rectricted_source();
    controller.ClearMoveRectriction();
    controller.ClearSourceRestriction();
    const bool accepted = controller.PlayMove(uciMove, *player);
    controller.RestrictMoveTo(restrictedMove);
    controller.RestrictSourceTo(restrictedSource);
    return accepted;
}

bool Busy(const GameController& controller) {
    return controller.IsMoveInPipeline() || controller.IsStartRunning();
}

Platform::Routine WaitAndPlay(Platform::Handle<GameController> owner, std::uint64_t gameEpoch,
                              std::string uciMove, std::uint8_t color, std::function<void(bool)> done) {
    for (;;) {
        GameController* controller = owner.Get();
        // A stopped, reset or restarted game is another game: the move was meant for the old one.
        if (controller == nullptr || !controller->gameStarted() ||
            controller->CurrentTicket().gameEpoch != gameEpoch)
            break;
        if (!Busy(*controller)) {
            done(PlayScripted(*controller, uciMove, color));
            co_return;
        }
        co_await Platform::NextFrame{};
    }
    done(false);
}

} // namespace

std::uint8_t ControllerTutorialGame::SideToMove() const {
    return m_controller.sideToMove();
}

bool ControllerTutorialGame::HasPlayer(std::uint8_t color) const {
    return (color == 1 ? m_controller.player_white() : m_controller.player_black()) != nullptr;
}

void ControllerTutorialGame::PlayMove(std::string_view uciMove, std::uint8_t color,
                                      std::function<void(bool accepted)> done) {
    // A game that is not started is not waited for; the controller answers right away. In this
    // branch `done` runs before PlayMove returns, so callers must have their own state ready
    // first.
    if (!m_controller.gameStarted() || !Busy(m_controller)) {
        done(PlayScripted(m_controller, std::string(uciMove), color));
        return;
    }
    // The text is copied because the view's characters may not outlive this call, while the
    // routine may run for many frames.
    m_controller.StartRoutine(WaitAndPlay(Platform::Handle<GameController>::From(m_controller),
                                          m_controller.CurrentTicket().gameEpoch, std::string(uciMove), color,
                                          std::move(done)),
                              std::string(SCRIPT_TAG));
}

} // namespace Torvane::Gameplay::Lessons
