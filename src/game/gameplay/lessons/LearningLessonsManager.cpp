/*
 * Keeps the selected lesson and plays its scripted opponent moves one at a time. The stored step
 * index picks the next move; it is advanced and saved only once the game has accepted that move.
 * When it is the learner's turn the request is remembered, and OnTurnEnter tries again after the
 * side has changed. A serial number ties each answer to its request, so an answer to a cancelled
 * one changes nothing.
 */
#include "game/gameplay/lessons/LearningLessonsManager.h"

#include "game/data/manager/DataManager.h"
#include "game/gameplay/lessons/LessonValidation.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <string>

namespace Torvane::Gameplay::Lessons {

using ::Torvane::Data::DataManager;

void LearningLessonsManager::Awake() {
    if (!RegisterSingleton()) return;
    if (m_services.tutorialSettings) {
        m_tutorial_settings = std::move(*m_services.tutorialSettings);
        m_services.tutorialSettings.reset();
    }
    // Must come before the stored choice is looked up, so that a lesson removed here cannot be
    // selected again.
    RemoveUnplayableLessons(m_tutorial_settings);
    if (!DataManager::HasInstance()) return;
    const TutorialID stored = DataManager::tutorialData().selectedTutorial;
    if (stored != TutorialID::None) SelectTutorial(stored);
}

const TutorialLesson& LearningLessonsManager::SelectTutorial(TutorialID tutorialID) {
    m_selectedTutorial = m_tutorial_settings.FindById(tutorialID);
    if (m_selectedTutorial.IsValid()) {
        // One unvisited mark per instruction. The request of the former lesson is cancelled too,
        // or its late answer could advance the step index of this one.
        instructionEventStates.assign(m_selectedTutorial.instructions.size(), false);
        CancelOpponentMove();
    }
    return m_selectedTutorial;
}

void LearningLessonsManager::SetInstructionEventVisitedState(int instructionIndex) {
    if (instructionIndex < 0 || instructionIndex >= static_cast<int>(instructionEventStates.size())) return;
    instructionEventStates[static_cast<std::size_t>(instructionIndex)] = true;
}

bool LearningLessonsManager::GetInstructionEventVisitedState(int instructionIndex) const {
    if (instructionIndex < 0 || instructionIndex >= static_cast<int>(instructionEventStates.size()))
        return false;
    return instructionEventStates[static_cast<std::size_t>(instructionIndex)];
}

LearningLessonsManager::OpponentMoveResult LearningLessonsManager::PlayOpponentMove(ITutorialGame& game) {
    const TutorialLesson& lesson = m_selectedTutorial;
    if (!lesson.IsValid() || lesson.opponentMoves.empty() || !DataManager::HasInstance())
        return OpponentMoveResult::None;
    ::Torvane::Data::TutorialData& data = DataManager::tutorialData();
    const int index = data.tutorialMoveStepIndex;
    // An index equal to the number of moves means the script is finished: with three moves the
    // valid steps are 0 to 2.
    if (index < 0 || index >= static_cast<int>(lesson.opponentMoves.size())) {
        m_waitingForTurn = false;
        return OpponentMoveResult::None;
    }
    // One scripted move at a time: the next waits for the game's answer on this one.
    if (m_requestOpen) return OpponentMoveResult::None;
    const std::uint8_t side = game.SideToMove();
    if (side == lesson.GetPerspective()) {
        m_waitingForTurn = true;
        return OpponentMoveResult::Waiting;
    }
    m_waitingForTurn = false;
    if (!game.HasPlayer(side)) return OpponentMoveResult::None;

    // Copied, because the selected lesson may be replaced before the answer arrives.
    const std::string text = lesson.opponentMoves[static_cast<std::size_t>(index)];
    const std::uint32_t serial = ++m_requestSerial;
    // Serial and flag are set before the call, since the game may answer before PlayMove returns.
    m_requestOpen = true;
    auto self = Platform::Handle<LearningLessonsManager>::From(*this);
    game.PlayMove(text, side, [self, serial, index, text](bool accepted) {
        LearningLessonsManager* manager = self.Get();
        if (manager == nullptr || serial != manager->m_requestSerial || !manager->m_requestOpen) return;
        manager->m_requestOpen = false;
        // The step index stays where it is after a refusal, so a later call asks for the same move
        // again.
        if (!accepted) {
            Platform::Log::Warning(
                fmt::format("[LearningLessonsManager] The scripted move '{}' was refused", text));
            return;
        }
        if (!DataManager::HasInstance()) return;
        ::Torvane::Data::TutorialData& stored = DataManager::tutorialData();
        // The step may have been changed while the move was pending; the newer value is then kept.
        if (stored.tutorialMoveStepIndex != index) return;
        stored.tutorialMoveStepIndex = index + 1;
        stored.Save();
    });
    return OpponentMoveResult::Requested;
}

void LearningLessonsManager::OnTurnEnter(ITutorialGame& game) {
    // Acts only if an earlier PlayOpponentMove found the learner to move; other turn changes pass
    // without effect.
    if (!m_waitingForTurn || game.SideToMove() == m_selectedTutorial.GetPerspective()) return;
    PlayOpponentMove(game);
}

// Withdraws interest in the answer, not the move itself, which the game may still play. If request
// 5 is open, the serial becomes 6 and an answer carrying 5 is ignored.
void LearningLessonsManager::CancelOpponentMove() {
    m_waitingForTurn = false;
    m_requestOpen = false;
    ++m_requestSerial;
}

} // namespace Torvane::Gameplay::Lessons
