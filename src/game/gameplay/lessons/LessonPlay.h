#pragma once

#include "game/core/SceneSingleton.h"
#include "game/data/containers/TutorialID.h"
#include "game/gameplay/lessons/TutorialLesson.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torvane::Gameplay::Common {
class GameplayGameController;
}

namespace Torvane::Gameplay::Lessons {

// A lesson as the game screen runs it, over the play controller in the mode LearningLessons. It plugs the
// mode into the controller (a TutorialPlayer as the opponent, a TutorialGameValidator per game, the
// lesson's perspective and position), keeps the step index in the tutorial save file, and runs each step's
// board events once when the step is shown: the hand mark and both restrictions of the previous step are
// removed, then PieceTap shows the hand mark, RestrictTarget allows only the lesson's first completing move
// (parsed on the position at that moment), OpponentMove plays the next scripted move (on the opponent's turn;
// shown on the learner's turn it is played when the opponent's turn comes) and RestrictSource allows only
// moves from its square. Events after a scripted move wait until the game has made it. "Next" is open only
// while no step is being run and no move is on its way, so a step never reads a position that is about to
// change.
//
// The game screen reads TitleKey(), InstructionKey(), BoardLocked(), CanGoNext(), HandMarkSquare() and
// AllowedMoves(), calls Next() for its next-step button, and listens to ev_OnStepShown and
// ev_OnLessonCompleted. It is the scene singleton "LessonPlay" of the game scene (LessonPlay::Instance()).
//
// Threads: main thread only.
class LessonPlay final : public Utility::SceneSingleton<LessonPlay> {
public:
    static constexpr std::uint8_t NO_SQUARE = 255;

    // Plugs the lesson mode into the play controller. Once, when the scene is built.
    void Bind(Platform::Handle<Common::GameplayGameController> controller);

    // Starts the lesson from its first step: selects it, resets the tutorial save file, drops the saved game
    // of slot 0, switches the mode to LearningLessons and starts the play controller's game. False (nothing
    // started) when the table has no playable lesson of that id.
    bool StartLesson(TutorialID id);

    // ---- what the game screen shows
    // A lesson game is running on the play controller.
    bool IsLessonGame() const;
    const TutorialLesson& Lesson() const;
    int StepIndex() const;
    int StepCount() const;
    const std::string& TitleKey() const;
    // The text key of the step shown; empty when there is none.
    const std::string& InstructionKey() const;
    // The board takes no input: the step locks it, its events are still running, or the lesson is over.
    bool BoardLocked() const;
    // "Next" is open: not the last step, no step being run, no move on its way, and the lesson not over.
    bool CanGoNext() const;
    // Shows the next step and runs its events; false when "next" is not open.
    bool Next();
    // The hand mark's engine square; NO_SQUARE when none is shown.
    std::uint8_t HandMarkSquare() const;
    // The learner's moves the board takes now (after the restrictions); none while the board is locked or
    // the opponent is to move.
    std::vector<std::uint16_t> AllowedMoves() const;
    bool IsStepRunning() const { return m_stepRoutine.IsRunning(); }
    bool IsCompleted() const { return m_completed; }

    // The step index once its events have run.
    Platform::Event<int> ev_OnStepShown;
    // The learner played a completing move: the lesson is marked completed and the game has ended.
    Platform::Event<TutorialID> ev_OnLessonCompleted;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Common::GameplayGameController* Controller() const;
    const TutorialInstruction* CurrentInstruction() const;
    void OnGameStart();
    void OnGameStop();
    void ShowStep(int index);
    void CancelScript();
    Platform::Routine I_RunStep(int index);

    Platform::Handle<Common::GameplayGameController> m_controller;
    std::vector<Platform::EventSubscription> m_subscriptions;
    Platform::RoutineHandle m_stepRoutine;
    bool m_completed = false;
};

} // namespace Torvane::Gameplay::Lessons
