// Lessons played headless on the play controller and a real board view, as the game screen runs them:
// shipped lessons from their first step to the completing move, a refused learner move and a refused
// scripted move, "next" pressed early, and a lesson resumed in the middle.
#include "game/gameplay/lessons/LessonPlay.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/common/PlayFixture.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::Lessons::LearningLessonsManager;
using Gameplay::Lessons::LessonPlay;
using Gameplay::Lessons::TutorialEventSettings;
using Gameplay::Lessons::TutorialEventType;
using Gameplay::Lessons::TutorialID;
using Gameplay::Lessons::TutorialInstruction;
using Gameplay::Lessons::TutorialLesson;
using Gameplay::Lessons::TutorialLessonSettings;

class LessonPlayTest : public PlayFixture {
protected:
    void StartManager(std::optional<TutorialLessonSettings> table = std::nullopt) {
        if (!table) {
            auto shipped = TutorialLessonSettings::Load();
            ASSERT_TRUE(shipped) << shipped.Message();
            table = std::move(shipped).Value();
        }
        LearningLessonsManager::Services services;
        services.tutorialSettings = std::move(table);
        lessons = &harness.ActiveScene().CreateObject("lessons").AddComponent<LearningLessonsManager>(
            std::move(services));
        BindLessonPlay();
    }
    void BindLessonPlay() {
        lessonPlay = &harness.ActiveScene().CreateObject("lesson play").AddComponent<LessonPlay>();
        lessonPlay->Bind(Platform::Handle<GameplayGameController>::From(*play));
        completed =
            lessonPlay->ev_OnLessonCompleted.Subscribe([this](TutorialID id) { completions.push_back(id); });
    }

    // Waits until the step's events have run and nothing is on its way.
    bool Settled() {
        return harness.RunUntil(
            [&] {
                return lessonPlay->IsLessonGame() && !lessonPlay->IsStepRunning() &&
                       !play->IsMoveInPipeline() && !lessons->IsOpponentMoveOpen();
            },
            600);
    }
    bool Begin(TutorialID id) { return lessonPlay->StartLesson(id) && Settled(); }
    // Presses "next" until the last step is shown.
    bool NextToLastStep() {
        while (lessonPlay->CanGoNext())
            if (!lessonPlay->Next() || !Settled()) return false;
        return lessonPlay->StepIndex() + 1 == lessonPlay->StepCount();
    }
    // The learner's move through the pipeline; false when it refused it.
    bool LearnerMoves(std::string_view uci) {
        auto* player = play->GetPlayerInTurn();
        if (player == nullptr || !player->IsInteractable()) return false;
        TorvaneEngine::ChessBoard copy = play->board();
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(copy, uci);
        if (move == 0 || !play->PlayMove(move, *player)) return false;
        return harness.RunUntil([&] { return !play->IsMoveInPipeline(); }, 600);
    }
    static std::uint16_t Parse(const TorvaneEngine::ChessBoard& position, std::string_view uci) {
        TorvaneEngine::ChessBoard copy = position;
        return TorvaneEngine::MoveUtility::ParseLegalMove(copy, uci);
    }
    static bool Completed(TutorialID id) {
        return Data::DataManager::playerProgress().GetTutorialProgress(id).completed;
    }

    LearningLessonsManager* lessons = nullptr;
    LessonPlay* lessonPlay = nullptr;
    std::vector<TutorialID> completions;
    Platform::EventSubscription completed;
};

// Shipped lessons of several kinds, each played as its texts say: the steps in turn, a move the board does
// not take refused, then the completing move.
TEST_F(LessonPlayTest, ShippedLessonsArePlayedToTheirEnd) {
    struct Case {
        const char* kind;
        TutorialID id;
        const char* refused; // a legal move the last step does not allow
    };
    const std::vector<Case> cases = {
        {"move", TutorialID::MOVES_KNIGHT, nullptr},    {"capture", TutorialID::CAPTURING, "d1d4"},
        {"check", TutorialID::CHECK, "a1a7"},           {"castling", TutorialID::CASTLING_KING, "e1f1"},
        {"en passant", TutorialID::EN_PASSANT, "e5e6"},
    };
    StartManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        completions.clear();
        ASSERT_TRUE(Begin(c.id));
        EXPECT_EQ(lessonPlay->StepIndex(), 0);
        EXPECT_EQ(lessonPlay->TitleKey(), lessons->selectedTutorial().titleKey);
        EXPECT_EQ(lessonPlay->InstructionKey(), lessons->selectedTutorial().instructions[0].localizationKey);
        ASSERT_TRUE(NextToLastStep())
            << lessonPlay->StepIndex() << "/" << lessonPlay->StepCount() << " " << lessonPlay->IsLessonGame()
            << lessonPlay->IsCompleted() << lessonPlay->IsStepRunning() << play->IsMoveInPipeline();
        EXPECT_FALSE(lessonPlay->BoardLocked());
        EXPECT_FALSE(lessonPlay->CanGoNext()) << "the last step has no next";
        const std::string& target = lessons->selectedTutorial().validMoves.front();
        const std::vector<std::uint16_t> allowed = lessonPlay->AllowedMoves();
        ASSERT_FALSE(allowed.empty());
        EXPECT_NE(std::ranges::find(allowed, Parse(play->board(), target)), allowed.end());
        for (const std::uint16_t move : allowed)
            EXPECT_NE(std::ranges::find(lessons->selectedTutorial().validMoves,
                                        TorvaneEngine::MoveUtility::GetUCIMove(move)),
                      lessons->selectedTutorial().validMoves.end())
                << "every move the board takes completes the lesson";
        if (c.refused != nullptr) {
            EXPECT_NE(Parse(play->board(), c.refused), 0) << "legal but not allowed";
            EXPECT_FALSE(LearnerMoves(c.refused));
            EXPECT_FALSE(play->currentGameResult().GameFinished());
        }
        ASSERT_TRUE(LearnerMoves(target));
        harness.RunFor(0.3);
        EXPECT_TRUE(play->currentGameResult().Victory());
        EXPECT_EQ(completions, std::vector<TutorialID>{c.id});
        EXPECT_TRUE(Completed(c.id));
        EXPECT_TRUE(lessonPlay->BoardLocked());
        EXPECT_FALSE(lessonPlay->CanGoNext());
    }
}

// En passant: the scripted pawn move runs from the second step; "next" stays closed while it is on its way,
// and the last step restricts the board to the capture on the position after it.
TEST_F(LessonPlayTest, NextWaitsForTheScriptedMove) {
    StartManager();
    ASSERT_TRUE(Begin(TutorialID::EN_PASSANT));
    EXPECT_TRUE(lessonPlay->BoardLocked());
    ASSERT_TRUE(lessonPlay->Next());
    // The step handed the scripted move to the pipeline: nothing more until it is made.
    EXPECT_FALSE(lessonPlay->CanGoNext());
    EXPECT_FALSE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Position(), "4k3/8/8/3pP3/8/8/8/4K3 w");
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialMoveStepIndex, 1);
    EXPECT_EQ(lessonPlay->HandMarkSquare(), Sq("d5"));
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(play->rectricted_move(), Parse(play->board(), "e5d6"));
    EXPECT_EQ(lessonPlay->AllowedMoves(), std::vector<std::uint16_t>{Parse(play->board(), "e5d6")});
}

// A learner playing White to move; the second (locked) step scripts Black's reply, the third opens the board
// to the pawn. "Next" pressed before the learner has moved: the reply waits for Black's turn and is played
// once, right after the learner's move.
TutorialLesson EarlyNextLesson() {
    TutorialLesson lesson;
    lesson.id = TutorialID::MOVES_PAWN;
    lesson.fen = "4k3/3p4/8/4P3/8/8/8/4K3 w - - 0 1";
    lesson.localColor = Gameplay::Core::LocalPlayColor::White;
    lesson.titleKey = "tutorial_title_pawn";
    lesson.opponentMoves = {"d7d5"};
    lesson.validMoves = {"e5d6"};
    lesson.instructions = {
        TutorialInstruction{"step_1", true, {}},
        TutorialInstruction{"step_2", true, {TutorialEventSettings{TutorialEventType::OpponentMove, ""}}},
        TutorialInstruction{
            "step_3", false, {TutorialEventSettings{TutorialEventType::RestrictSource, "e5"}}},
    };
    return lesson;
}

TEST_F(LessonPlayTest, AScriptedReplyShownEarlyWaitsForTheOpponentsTurn) {
    TutorialLessonSettings table;
    table.learninglessons = {EarlyNextLesson()};
    StartManager(table);
    ASSERT_TRUE(Begin(TutorialID::MOVES_PAWN));
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(lessons->IsOpponentMoveWaiting());
    EXPECT_EQ(Position(), "4k3/3p4/8/4P3/8/8/8/4K3 w") << "nothing played off-turn";
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialMoveStepIndex, 0);
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(LearnerMoves("e1e2")) << "only the pawn may move";
    ASSERT_TRUE(LearnerMoves("e5e6"));
    ASSERT_TRUE(
        harness.RunUntil([&] { return play->historyCount() == 2 && !play->IsMoveInPipeline(); }, 600));
    EXPECT_EQ(Position(), "4k3/8/4P3/3p4/8/8/8/4K3 w");
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialMoveStepIndex, 1);
    EXPECT_FALSE(lessons->IsOpponentMoveWaiting());
}

// A scripted move the pipeline refuses (here one that the learner's move made impossible) keeps its index:
// the script is not advanced past a move that was never made.
TEST_F(LessonPlayTest, ARefusedScriptedMoveKeepsItsIndex) {
    TutorialLesson lesson = EarlyNextLesson();
    lesson.fen = "4k3/3p4/8/8/8/8/8/3RK3 w - - 0 1";
    lesson.validMoves = {"d1d8"};
    lesson.instructions[2].events = {TutorialEventSettings{TutorialEventType::RestrictSource, "d1"}};
    TutorialLessonSettings table;
    table.learninglessons = {lesson};
    StartManager(table);
    ASSERT_TRUE(Begin(TutorialID::MOVES_PAWN));
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    Platform::LogCapture log;
    ASSERT_TRUE(LearnerMoves("d1d6")) << "the rook blocks the scripted d7d5";
    harness.RunFor(0.5);
    EXPECT_EQ(log.Count("The scripted move 'd7d5' was refused", Platform::LogLevel::Warning), 1);
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialMoveStepIndex, 0);
    EXPECT_EQ(Position(), "4k3/3p4/3R4/8/8/8/8/4K3 b");
    EXPECT_FALSE(play->currentGameResult().GameFinished());
}

// The lesson game is closed with the app after the scripted move and comes back at the stored step.
TEST_F(LessonPlayTest, ALessonResumesAtItsStoredStep) {
    StartManager();
    ASSERT_TRUE(Begin(TutorialID::EN_PASSANT));
    ASSERT_TRUE(lessonPlay->Next());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Data::DataManager::tutorialData().tutorialStepIndex, 1);

    lessonPlay->Destroy();
    play->Destroy();
    harness.Step(2);
    play = &harness.ActiveScene().CreateObject("play again").AddComponent<GameplayGameController>();
    play->SetBoardRenderer(view.gameplay);
    BindLessonPlay();
    m_gameplay->ChangeGameMode(Gameplay::GameMode::LearningLessons);
    play->StartGame();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Position(), "4k3/8/8/3pP3/8/8/8/4K3 w");
    EXPECT_EQ(lessonPlay->StepIndex(), 1);
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialMoveStepIndex, 1)
        << "the scripted move is not replayed";
    ASSERT_TRUE(NextToLastStep());
    ASSERT_TRUE(LearnerMoves("e5d6"));
    harness.RunFor(0.3);
    EXPECT_EQ(completions, std::vector<TutorialID>{TutorialID::EN_PASSANT});
}

} // namespace
} // namespace Torvane::Testing
