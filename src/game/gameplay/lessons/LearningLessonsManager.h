#pragma once

#include "game/core/SceneSingleton.h"
#include "game/gameplay/lessons/ITutorialGame.h"
#include "game/gameplay/lessons/TutorialLessonSettings.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Torvane::Gameplay::Lessons {

// Holds the lesson table, the selected lesson and which of its steps have already run their events, and
// plays the lesson's scripted opponent moves. The selected lesson comes back from the tutorial save file when
// the manager wakes. Rows that cannot be played (a bad square name, an illegal scripted move, a bad FEN) are
// left out with one warning each.
//
// Threads: main thread only.
class LearningLessonsManager final : public Utility::SceneSingleton<LearningLessonsManager> {
public:
    struct Services {
        // The lesson table; none means an empty table.
        std::optional<TutorialLessonSettings> tutorialSettings;
    };

    // What PlayOpponentMove did.
    enum class OpponentMoveResult : std::uint8_t {
        None,      // nothing to play: no valid lesson, no scripted move left, no player, or one on its way
        Requested, // handed to the game; the step index advances once the game has made it
        Waiting,   // the learner is to move: the move is played when the opponent's turn comes
    };

    LearningLessonsManager() = default;
    explicit LearningLessonsManager(Services services) : m_services(std::move(services)) {}

    const TutorialLessonSettings& tutorialSettings() const { return m_tutorial_settings; }
    const TutorialLesson& selectedTutorial() const { return m_selectedTutorial; }
    void setSelectedTutorial(TutorialLesson lesson) { m_selectedTutorial = std::move(lesson); }

    // Selects the table's row of that id (an empty lesson when there is none). A valid lesson gets one
    // not-yet-run state per step and drops a scripted move still waiting from an earlier lesson; an invalid
    // one keeps the old states.
    const TutorialLesson& SelectTutorial(TutorialID tutorialID);

    // Marks a step as run; an index outside the steps is ignored.
    void SetInstructionEventVisitedState(int instructionIndex);
    // Whether a step has run; false outside the steps.
    bool GetInstructionEventVisitedState(int instructionIndex) const;
    std::size_t InstructionCount() const { return instructionEventStates.size(); }

    // Plays the next scripted opponent move (TutorialData.tutorialMoveStepIndex) when the opponent is to
    // move. On the learner's turn the move waits and OnTurnEnter plays it when the turn comes, so a step
    // shown early loses nothing. The index advances and the tutorial file is saved only after the game made
    // the move; a refused move leaves the index where it was, with a warning.
    OpponentMoveResult PlayOpponentMove(ITutorialGame& game);
    // To be called when a side's turn begins: plays a waiting scripted move once the opponent is to move.
    void OnTurnEnter(ITutorialGame& game);
    // Drops a waiting or unanswered scripted move (the lesson game stopped or was reset).
    void CancelOpponentMove();
    bool IsOpponentMoveWaiting() const { return m_waitingForTurn; }
    // A scripted move was handed to the game and its answer has not come yet.
    bool IsOpponentMoveOpen() const { return m_requestOpen; }

protected:
    void Awake() override;

private:
    Services m_services;
    TutorialLessonSettings m_tutorial_settings;
    TutorialLesson m_selectedTutorial;
    std::vector<bool> instructionEventStates;
    bool m_waitingForTurn = false;
    // Counts the moves handed to the game, so that an answer for a cancelled one is ignored.
    std::uint32_t m_requestSerial = 0;
    bool m_requestOpen = false;
};

} // namespace Torvane::Gameplay::Lessons
