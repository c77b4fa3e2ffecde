/*
 * Turns the last move played into the verdict on a lesson game. Init subscribes to the
 * controller's move event, which keeps m_selectedMove up to date, and ValidateGame compares that
 * move with the selected lesson.
 */
#include "game/gameplay/lessons/TutorialGameValidator.h"

#include "engine/MoveUtility.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"

#include <algorithm>
#include <string>

namespace Torvane::Gameplay::Lessons {

using Core::EndGameResult;
using ::Torvane::Data::DataManager;

void TutorialGameValidator::Init() {
    // Cleared so that the last move of an earlier game cannot complete this one.
    m_selectedMove = 0;
    m_moves = m_controller.ev_OnGameMove.Subscribe([this](std::uint16_t move) { OnGameMove(move); });
}

void TutorialGameValidator::ClearData() {
    m_selectedMove = 0;
    m_moves.Unsubscribe();
}

Platform::Task<EndGameResult> TutorialGameValidator::ValidateGame(Core::GameController& /*controller*/,
                                                                  std::uint8_t perspective) {
    if (!LearningLessonsManager::HasInstance()) co_return EndGameResult::NONE();
    const TutorialLesson& lesson = LearningLessonsManager::Instance()->selectedTutorial();
    const std::string text =
        m_selectedMove == 0 ? std::string("a8a8") : TorvaneEngine::MoveUtility::GetUCIMove(m_selectedMove);
    // The whole text has to match: "e7e8q" does not meet a listed "e7e8".
    if (!lesson.IsValid() || std::ranges::find(lesson.validMoves, text) == lesson.validMoves.end())
        co_return EndGameResult::NONE();
    if (DataManager::HasInstance()) {
        // Saved before the win is returned, so the completion is already stored when the caller
        // acts on the result.
        DataManager::playerProgress().SetTutorialCompleted(lesson.id);
        DataManager::playerProgress().Save();
    }
    co_return EndGameResult(Core::EndGameState::Checkmate, perspective, perspective, 0, 0);
}

} // namespace Torvane::Gameplay::Lessons
