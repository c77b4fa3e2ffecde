/*
 * Connects the play controller's start, stop and finish events to the steps of a lesson.
 * StartLesson selects the row and starts the controller's game; the start event then rewinds or
 * keeps the stored indices and shows the current step, and Next stores the following index and
 * shows that step. ShowStep marks a step as run and hands it to the I_RunStep routine, which waits
 * for the position to settle before it applies the events. The lesson and its run marks live in
 * LearningLessonsManager and the indices in the tutorial save data. Bind has to come first, since
 * StartLesson returns false without a controller.
 */
#include "game/gameplay/lessons/LessonPlay.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/ControllerTutorialGame.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "game/gameplay/lessons/TutorialGameValidator.h"
#include "game/gameplay/lessons/TutorialPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <fmt/format.h>

#include <memory>

namespace Torvane::Gameplay::Lessons {

using Common::GameplayGameController;
using ::Torvane::Data::DataManager;

namespace {

// A static object, so Lesson() can return a reference that outlives the call when there is no
// manager; its empty step list makes StepCount() 0.
const TutorialLesson& NoLesson() {
    static const TutorialLesson empty;
    return empty;
}

const std::string& NoText() {
    static const std::string empty;
    return empty;
}

LearningLessonsManager* Manager() {
    return LearningLessonsManager::HasInstance() ? LearningLessonsManager::Instance() : nullptr;
}

// The index is kept only in the tutorial data; without a data manager it reads as step 0.
int StoredStepIndex() {
    return DataManager::HasInstance() ? DataManager::tutorialData().tutorialStepIndex : 0;
}

} // namespace

void LessonPlay::Bind(Platform::Handle<GameplayGameController> controller) {
    // The old subscriptions go before the new controller is stored, so binding again does not
    // leave one event answered twice.
    m_subscriptions.clear();
    m_controller = std::move(controller);
    GameplayGameController* play = m_controller.Get();
    if (play == nullptr) return;
    GameplayGameController::PlayModeHooks hooks;
    hooks.opponent = std::make_shared<TutorialPlayer>();
    hooks.validator = [play] { return std::make_shared<TutorialGameValidator>(*play); };
    hooks.perspective = [] {
        const LearningLessonsManager* manager = Manager();
        return manager ? manager->selectedTutorial().GetPerspective() : std::uint8_t{1};
    };
    play->SetPlayModeHooks(GameMode::LearningLessons, std::move(hooks));
    // Reads the selection when called, not when bound, so a lesson chosen later supplies its own
    // FEN. The standard starting position is used while no valid lesson is selected.
    Core::ChessFENProvider::SetLessonSource([] {
        const LearningLessonsManager* manager = Manager();
        if (manager && manager->selectedTutorial().IsValid()) return manager->selectedTutorial().fen;
        return std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
    });
    m_subscriptions.push_back(play->ev_OnGameStart.Subscribe([this] { OnGameStart(); }));
    m_subscriptions.push_back(play->ev_OnGameStop.Subscribe([this] { OnGameStop(); }));
    m_subscriptions.push_back(play->ev_OnGameFinished.Subscribe([this](const Core::EndGameResult& result) {
        if (!IsLessonGame() || !result.Victory()) return;
        // Set before the event is raised, so a listener already finds the board locked and "next"
        // closed. Killing the routine drops any events the step still had to run.
        m_completed = true;
        m_stepRoutine.Kill();
        CancelScript();
        ev_OnLessonCompleted.Raise(Lesson().id);
    }));
}

void LessonPlay::Awake() {
    RegisterSingleton();
}

void LessonPlay::OnDestroy() {
    // The callbacks hold a pointer to this object, so they are dropped before it goes away.
    m_subscriptions.clear();
    SceneSingleton::OnDestroy();
}

GameplayGameController* LessonPlay::Controller() const {
    return m_controller.Get();
}

bool LessonPlay::StartLesson(TutorialID id) {
    GameplayGameController* play = Controller();
    LearningLessonsManager* manager = Manager();
    if (play == nullptr || manager == nullptr || !Core::GameplayManager::HasInstance()) return false;
    // Selecting comes before the reset and the stop, so a refused id leaves the saved progress and
    // the running game as they were.
    if (!manager->SelectTutorial(id).IsValid() || manager->selectedTutorial().id != id) {
        Platform::Log::Warning(fmt::format("[LessonPlay] no playable lesson {}", static_cast<int>(id)));
        return false;
    }
    if (DataManager::HasInstance()) {
        ::Torvane::Data::TutorialData& data = DataManager::tutorialData();
        // The reset comes before the id is written, so it cannot wipe the new selection.
        data.ResetData();
        data.selectedTutorial = id;
        data.Save();
    }
    // A new lesson game: the saved game of slot 0 is of another game.
    play->StopGame(true);
    // The mode must change before StartGame, because OnGameStart returns early in any mode other
    // than LearningLessons.
    Core::GameplayManager::Instance()->ChangeGameMode(GameMode::LearningLessons);
    play->StartGame();
    return true;
}

// Still false while OnGameStart runs, since the controller counts the game as started only
// afterwards; that handler therefore tests the mode itself.
bool LessonPlay::IsLessonGame() const {
    const GameplayGameController* play = Controller();
    return play != nullptr && play->gameStarted() && Core::GameplayManager::HasInstance() &&
           Core::GameplayManager::Instance()->selectedGameMode() == GameMode::LearningLessons;
}

const TutorialLesson& LessonPlay::Lesson() const {
    const LearningLessonsManager* manager = Manager();
    return manager ? manager->selectedTutorial() : NoLesson();
}

int LessonPlay::StepIndex() const {
    return StoredStepIndex();
}

int LessonPlay::StepCount() const {
    return static_cast<int>(Lesson().instructions.size());
}

const std::string& LessonPlay::TitleKey() const {
    return Lesson().titleKey;
}

// Null when the stored index is outside the steps, for example index 3 in a lesson of three;
// InstructionKey() is then empty and BoardLocked() true. The pointer leads into the manager's
// selected lesson, so it must not be kept across a new selection.
const TutorialInstruction* LessonPlay::CurrentInstruction() const {
    const TutorialLesson& lesson = Lesson();
    const int index = StepIndex();
    if (index < 0 || index >= static_cast<int>(lesson.instructions.size())) return nullptr;
    return &lesson.instructions[static_cast<std::size_t>(index)];
}

const std::string& LessonPlay::InstructionKey() const {
    const TutorialInstruction* instruction = CurrentInstruction();
    return instruction ? instruction->localizationKey : NoText();
}

bool LessonPlay::BoardLocked() const {
    const TutorialInstruction* instruction = CurrentInstruction();
    const GameplayGameController* play = Controller();
    return instruction == nullptr || instruction->lockboard || m_completed || IsStepRunning() ||
           play == nullptr || play->currentGameResult().GameFinished();
}

bool LessonPlay::CanGoNext() const {
    const GameplayGameController* play = Controller();
    const LearningLessonsManager* manager = Manager();
    if (play == nullptr || !IsLessonGame() || m_completed || IsStepRunning() || play->IsMoveInPipeline())
        return false;
    // Only a move already handed to the game closes "next"; one still waiting for the opponent's
    // turn does not.
    if (manager != nullptr && manager->IsOpponentMoveOpen()) return false;
    // With three steps, index 1 gives 2 < 3 and is open, while index 2 gives 3 < 3 and is closed.
    return StepIndex() + 1 < StepCount();
}

bool LessonPlay::Next() {
    if (!CanGoNext()) return false;
    const int next = StepIndex() + 1;
    if (GameplayGameController* play = Controller())
        play->Breadcrumb("Tap: Tutorial - next (Gameplay) | Board: " + play->boardFEN());
    // Stored before the step is shown, because InstructionKey() and BoardLocked() read the index
    // from the save data and must describe the new step while its events run.
    if (DataManager::HasInstance()) {
        DataManager::tutorialData().tutorialStepIndex = next;
        DataManager::tutorialData().Save();
    }
    ShowStep(next);
    return true;
}

std::uint8_t LessonPlay::HandMarkSquare() const {
    const GameplayGameController* play = Controller();
    return play ? play->square_tutorial_hand_mark() : NO_SQUARE;
}

std::vector<std::uint16_t> LessonPlay::AllowedMoves() const {
    std::vector<std::uint16_t> allowed;
    const GameplayGameController* play = Controller();
    if (play == nullptr || !IsLessonGame() || BoardLocked() || play->sideToMove() != play->perspective())
        return allowed;
    for (const std::uint16_t move : play->AllLegalMoves())
        if (!play->IsMoveBlocked(move)) allowed.push_back(move);
    return allowed;
}

void LessonPlay::OnGameStart() {
    // Raised just before the controller counts the game as started.
    if (!Core::GameplayManager::HasInstance() ||
        Core::GameplayManager::Instance()->selectedGameMode() != GameMode::LearningLessons)
        return;
    m_completed = false;
    CancelScript();
    LearningLessonsManager* manager = Manager();
    const GameplayGameController* play = Controller();
    if (play == nullptr) return;
    // A game without moves (new or reset) starts the lesson's script from its beginning; a resumed one goes
    // on at the stored step, whose events run again (they were not run in this session).
    if (play->historyCount() == 0 && DataManager::HasInstance()) {
        ::Torvane::Data::TutorialData& data = DataManager::tutorialData();
        // Both indices go back together; otherwise the first OpponentMove event would play a later
        // scripted move.
        data.tutorialStepIndex = 0;
        data.tutorialMoveStepIndex = 0;
        data.Save();
    }
    // Selecting the same row again gives every step a fresh not-yet-run state. Without it ShowStep
    // would find the step marked from the earlier game and do nothing.
    if (manager != nullptr && manager->selectedTutorial().IsValid())
        manager->SelectTutorial(manager->selectedTutorial().id);
    // The routine started here waits until the controller counts the game as started.
    ShowStep(StepIndex());
}

void LessonPlay::OnGameStop() {
    m_stepRoutine.Kill();
    CancelScript();
}

// A scripted move can be pending in two places: as the manager's waiting or unanswered request,
// and in routines tagged SCRIPT_TAG on the controller's runtime. Both are cleared, so nothing of
// the old script carries over into the next game.
void LessonPlay::CancelScript() {
    if (LearningLessonsManager* manager = Manager()) manager->CancelOpponentMove();
    if (GameplayGameController* play = Controller())
        play->GetRuntime().Routines().KillByTag(ControllerTutorialGame::SCRIPT_TAG);
}

void LessonPlay::ShowStep(int index) {
    LearningLessonsManager* manager = Manager();
    if (manager == nullptr || manager->GetInstructionEventVisitedState(index)) return;
    // The step runs once: marked before its events, so a second display does not run them again.
    manager->SetInstructionEventVisitedState(index);
    // Ends the previous step's routine first, so two steps do not apply their events side by side.
    m_stepRoutine.Kill();
    m_stepRoutine = StartRoutine(I_RunStep(index), "lesson_step");
}

Platform::Routine LessonPlay::I_RunStep(int index) {
    // A missing controller also counts as busy, so each loop on this test needs its own exit for
    // that case or it would wait for ever.
    auto busy = [this] {
        const GameplayGameController* play = Controller();
        const LearningLessonsManager* manager = Manager();
        return play == nullptr || !play->gameStarted() || play->IsStartRunning() ||
               play->IsMoveInPipeline() || (manager != nullptr && manager->IsOpponentMoveOpen());
    };
    while (busy()) {
        if (Controller() == nullptr || Manager() == nullptr) co_return;
        co_await Platform::NextFrame{};
    }
    GameplayGameController* play = Controller();
    const LearningLessonsManager* lessons = Manager();
    if (play == nullptr || lessons == nullptr || play->currentGameResult().GameFinished()) co_return;
    const TutorialLesson& lesson = lessons->selectedTutorial();
    if (index < 0 || index >= static_cast<int>(lesson.instructions.size())) co_return;
    // Copied, because the reference into the manager's lesson could dangle if another lesson were
    // selected during one of the frame waits below.
    const TutorialInstruction instruction = lesson.instructions[static_cast<std::size_t>(index)];
    const std::string firstValid = lesson.validMoves.empty() ? std::string() : lesson.validMoves.front();

    // Done even when the step has no events, so a step of plain text also lifts the limits of the
    // one before.
    play->DisableHandMark();
    play->ClearMoveRectriction();
    play->ClearSourceRestriction();
    for (const TutorialEventSettings& event : instruction.events) {
        // Looked up again for each event, since an earlier OpponentMove may have let frames pass
        // and the controller may be gone.
        play = Controller();
        if (play == nullptr) co_return;
        // Negative when the name is not a square; PieceTap and RestrictSource then do nothing.
        const int square = TorvaneEngine::NotationUtility::GetSquareIndex(event.eventSquare);
        switch (event.eventType) {
        case TutorialEventType::PieceTap:
            if (square >= 0) play->EnableHandMark(static_cast<std::uint8_t>(square));
            break;
        case TutorialEventType::RestrictTarget: {
            Platform::Log::Info("[LessonPlay] restrict target | board: " + play->boardFEN());
            TorvaneEngine::ChessBoard board;
            // The move text is read against the current board, not the lesson's FEN, which no
            // longer fits once moves have been made. A result of 0 leaves the targets
            // unrestricted.
            board.LoadPosition(play->boardFEN());
            const std::uint16_t move = TorvaneEngine::MoveUtility::ParseMove(firstValid, board);
            if (move != 0) play->RestrictMoveTo(move);
            break;
        }
        case TutorialEventType::OpponentMove: {
            LearningLessonsManager* manager = Manager();
            if (manager == nullptr) co_return;
            ControllerTutorialGame game(*play);
            // Only a Requested move is waited for. After Waiting the routine goes on to the
            // remaining events, because the learner has to move first and the board stays locked
            // as long as this routine runs.
            if (manager->PlayOpponentMove(game) == LearningLessonsManager::OpponentMoveResult::Requested)
                while (busy()) {
                    if (Controller() == nullptr || Manager() == nullptr) co_return;
                    co_await Platform::NextFrame{};
                }
            break;
        }
        case TutorialEventType::RestrictSource:
            if (square >= 0) play->RestrictSourceTo(static_cast<std::uint8_t>(square));
            break;
        case TutorialEventType::None: break;
        }
    }
    // Reached only when the events have run through; an early exit or a killed routine raises
    // nothing.
    ev_OnStepShown.Raise(index);
}

} // namespace Torvane::Gameplay::Lessons
