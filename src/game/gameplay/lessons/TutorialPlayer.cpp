/*
 * Passes the opponent's turn on to the lessons manager, through a game adapter that lives only for
 * that one call; without a controller or a manager the turn does nothing.
 */
#include "game/gameplay/lessons/TutorialPlayer.h"

#include "game/gameplay/core/GameController.h"
#include "game/gameplay/lessons/ControllerTutorialGame.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"

namespace Torvane::Gameplay::Lessons {

void TutorialPlayer::OnTurnEnter() {
    Core::GameController* controller = gameController();
    if (controller == nullptr || !LearningLessonsManager::HasInstance()) return;
    ControllerTutorialGame game(*controller);
    LearningLessonsManager::Instance()->OnTurnEnter(game);
}

} // namespace Torvane::Gameplay::Lessons
