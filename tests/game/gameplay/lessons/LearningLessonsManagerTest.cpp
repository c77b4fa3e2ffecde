// The lessons manager: its table, the step states, and the scripted opponent moves against a game that
// answers like the move pipeline (at once or later, accepting or refusing), up to shipped lessons played
// from the first step to their completing move.
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/lessons/LessonValidation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Torvane::Gameplay::Lessons;
using Torvane::Data::DataManager;
using Torvane::Platform::LogCapture;
using Torvane::Platform::LogLevel;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using Result = LearningLessonsManager::OpponentMoveResult;

namespace {

// A game on a board of its own that takes moves like the pipeline: a legal move of the side to move is made,
// anything else refused. With `deferred` the answer waits until Answer().
class BoardGame final : public ITutorialGame {
public:
    explicit BoardGame(const std::string& fen) : board(std::make_unique<ChessBoard>()) {
        board->LoadPosition(fen);
    }

    std::uint8_t SideToMove() const override { return board->sideToMove; }
    bool HasPlayer(std::uint8_t) const override { return true; }
    void PlayMove(std::string_view uciMove, std::uint8_t color, std::function<void(bool)> done) override {
        ++requests;
        std::string text(uciMove);
        pending = [this, text, color, done = std::move(done)] { done(Make(text, color)); };
        if (!deferred) Answer();
    }
    void Answer() {
        auto answer = std::move(pending);
        pending = nullptr;
        if (answer) answer();
    }
    // The learner's move through the same pipeline; true when made.
    bool Make(const std::string& text, std::uint8_t color) {
        if (refuseAll || color != board->sideToMove) return false;
        const std::uint16_t move = MoveUtility::ParseLegalMove(*board, text);
        if (move == 0 || !board->MakeMove(move)) return false;
        lastMove = text;
        return true;
    }

    std::unique_ptr<ChessBoard> board;
    bool deferred = false;
    bool refuseAll = false;
    int requests = 0;
    std::function<void()> pending;
    std::string lastMove = "a8a8";
};

TutorialInstruction Step(std::string key, bool lockboard, std::vector<TutorialEventSettings> events = {}) {
    return TutorialInstruction{std::move(key), lockboard, std::move(events)};
}

// Learner Black; White (to move) has one scripted move, then Black captures en passant.
TutorialLesson BlackLearnerLesson() {
    TutorialLesson lesson;
    lesson.id = TutorialID::EN_PASSANT;
    lesson.fen = "4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1";
    lesson.localColor = Torvane::Gameplay::Core::LocalPlayColor::Black;
    lesson.titleKey = "title";
    lesson.opponentMoves = {"e2e4"};
    lesson.validMoves = {"d4e3"};
    lesson.instructions = {Step("s1", true, {{TutorialEventType::OpponentMove, ""}}),
                           Step("s2", false, {{TutorialEventType::RestrictTarget, ""}})};
    return lesson;
}

class LearningLessonsManagerTest : public Torvane::Testing::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        harness.ActiveScene().CreateObject("data").AddComponent<DataManager>();
    }

    LearningLessonsManager& Start(std::optional<TutorialLessonSettings> table) {
        LearningLessonsManager::Services services;
        services.tutorialSettings = std::move(table);
        return harness.ActiveScene().CreateObject("lessons").AddComponent<LearningLessonsManager>(
            std::move(services));
    }
    LearningLessonsManager& StartWith(std::vector<TutorialLesson> lessons) {
        TutorialLessonSettings table;
        table.learninglessons = std::move(lessons);
        return Start(std::move(table));
    }
    LearningLessonsManager& StartShipped() {
        auto table = TutorialLessonSettings::Load();
        EXPECT_TRUE(table) << table.Message();
        return Start(table ? std::optional(std::move(table).Value()) : std::nullopt);
    }
};

} // namespace

TEST_F(LearningLessonsManagerTest, RowsWithABadSquareOrAnIllegalScriptedMoveAreLeftOut) {
    TutorialLesson badSquare = BlackLearnerLesson();
    badSquare.id = TutorialID::CHECK;
    badSquare.instructions[1].events.push_back({TutorialEventType::PieceTap, "e9"});
    TutorialLesson illegal = BlackLearnerLesson();
    illegal.id = TutorialID::CHECKMATE;
    illegal.opponentMoves = {"e2e5"};
    TutorialLesson badFen = BlackLearnerLesson();
    badFen.id = TutorialID::STALEMATE;
    badFen.fen = "8/8 w - - 0 1";
    LogCapture log;
    const LearningLessonsManager& manager = StartWith({BlackLearnerLesson(), badSquare, illegal, badFen});

    ASSERT_EQ(manager.tutorialSettings().learninglessons.size(), 1u);
    EXPECT_EQ(manager.tutorialSettings().learninglessons[0].id, TutorialID::EN_PASSANT);
    EXPECT_EQ(log.Count("left out", LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("names the square 'e9'"));
    EXPECT_TRUE(log.Contains("scripted move 'e2e5' of step 1 is not legal"));
    EXPECT_EQ(FindLessonFault(BlackLearnerLesson()), "");
}

TEST_F(LearningLessonsManagerTest, SelectionAndStepStates) {
    DataManager::tutorialData().selectedTutorial = TutorialID::EN_PASSANT;
    LearningLessonsManager& manager = StartWith({BlackLearnerLesson()});
    // The stored lesson comes back when the manager wakes.
    EXPECT_EQ(manager.selectedTutorial().id, TutorialID::EN_PASSANT);
    EXPECT_EQ(manager.selectedTutorial().GetPerspective(), 0);
    ASSERT_EQ(manager.InstructionCount(), 2u);

    for (const int index : {-1, 2, 5}) {
        manager.SetInstructionEventVisitedState(index);
        EXPECT_FALSE(manager.GetInstructionEventVisitedState(index)) << index;
    }
    manager.SetInstructionEventVisitedState(1);
    EXPECT_FALSE(manager.GetInstructionEventVisitedState(0));
    EXPECT_TRUE(manager.GetInstructionEventVisitedState(1));

    // An id not in the table gives an empty lesson and keeps the old states; nothing is played.
    EXPECT_FALSE(manager.SelectTutorial(TutorialID::MOVES_PAWN).IsValid());
    EXPECT_TRUE(manager.GetInstructionEventVisitedState(1));
    BoardGame game(BlackLearnerLesson().fen);
    EXPECT_EQ(manager.PlayOpponentMove(game), Result::None);
    EXPECT_EQ(game.requests, 0);

    EXPECT_TRUE(manager.SelectTutorial(TutorialID::EN_PASSANT).IsValid());
    EXPECT_FALSE(manager.GetInstructionEventVisitedState(1));
}

TEST_F(LearningLessonsManagerTest, TheScriptedMoveAdvancesOnlyOnceTheGameMadeIt) {
    LearningLessonsManager& manager = StartWith({BlackLearnerLesson()});
    manager.SelectTutorial(TutorialID::EN_PASSANT);
    auto& data = DataManager::tutorialData();

    {
        SCOPED_TRACE("refused");
        LogCapture log;
        BoardGame game(BlackLearnerLesson().fen);
        game.refuseAll = true;
        EXPECT_EQ(manager.PlayOpponentMove(game), Result::Requested);
        EXPECT_EQ(data.tutorialMoveStepIndex, 0) << "a refused move is played again, not lost";
        EXPECT_FALSE(DataManager::FileExists("tutorialdata"));
        EXPECT_TRUE(log.Contains("The scripted move 'e2e4' was refused", LogLevel::Warning));
    }
    {
        SCOPED_TRACE("answered later");
        BoardGame game(BlackLearnerLesson().fen);
        game.deferred = true;
        EXPECT_EQ(manager.PlayOpponentMove(game), Result::Requested);
        EXPECT_EQ(data.tutorialMoveStepIndex, 0);
        // The step shown twice before the pipeline answered plays nothing more.
        EXPECT_EQ(manager.PlayOpponentMove(game), Result::None);
        EXPECT_EQ(game.requests, 1);
        game.Answer();
        EXPECT_EQ(data.tutorialMoveStepIndex, 1);
        EXPECT_TRUE(DataManager::FileExists("tutorialdata"));
        EXPECT_EQ(game.lastMove, "e2e4");

        // Every scripted move played: nothing more, nothing saved.
        ASSERT_TRUE(DataManager::DeleteFile("tutorialdata"));
        EXPECT_EQ(manager.PlayOpponentMove(game), Result::None);
        EXPECT_EQ(game.requests, 1);
        EXPECT_FALSE(DataManager::FileExists("tutorialdata"));
    }
}

TEST_F(LearningLessonsManagerTest, AnEarlyStepWaitsForTheOpponentsTurn) {
    // The learner (Black) is to move when the opponent's step is shown: the move waits for White's turn.
    TutorialLesson lesson = BlackLearnerLesson();
    lesson.fen = "4k3/8/8/8/3p4/8/4P3/4K3 b - - 0 1";
    lesson.validMoves = {"e8d7"};
    LearningLessonsManager& manager = StartWith({lesson});
    manager.SelectTutorial(TutorialID::EN_PASSANT);
    BoardGame game(lesson.fen);

    EXPECT_EQ(manager.PlayOpponentMove(game), Result::Waiting);
    EXPECT_EQ(game.requests, 0) << "never a move off-turn";
    manager.OnTurnEnter(game); // still the learner's turn
    EXPECT_EQ(game.requests, 0);
    ASSERT_TRUE(game.Make("e8e7", 0));
    manager.OnTurnEnter(game);
    EXPECT_EQ(game.requests, 1);
    EXPECT_EQ(game.lastMove, "e2e4");
    EXPECT_EQ(DataManager::tutorialData().tutorialMoveStepIndex, 1);
    EXPECT_FALSE(manager.IsOpponentMoveWaiting());

    // A stopped lesson drops a waiting move.
    DataManager::tutorialData().tutorialMoveStepIndex = 0;
    BoardGame again(lesson.fen);
    EXPECT_EQ(manager.PlayOpponentMove(again), Result::Waiting);
    manager.CancelOpponentMove();
    ASSERT_TRUE(again.Make("e8e7", 0));
    manager.OnTurnEnter(again);
    EXPECT_EQ(again.requests, 0);
}

TEST_F(LearningLessonsManagerTest, ShippedLessonsPlayFromTheFirstStepToCompletion) {
    LearningLessonsManager& manager = StartShipped();
    ASSERT_EQ(manager.tutorialSettings().learninglessons.size(), 16u) << "every shipped lesson loads";
    for (const TutorialID id :
         {TutorialID::MOVES_KNIGHT, TutorialID::CAPTURING, TutorialID::CHECK, TutorialID::OUT_OF_CHECK,
          TutorialID::CASTLING_KING, TutorialID::CASTLING_QUEEN, TutorialID::EN_PASSANT}) {
        SCOPED_TRACE(static_cast<int>(id));
        DataManager::tutorialData().ResetData();
        const TutorialLesson lesson = manager.SelectTutorial(id);
        ASSERT_TRUE(lesson.IsValid());
        BoardGame game(lesson.fen);
        game.deferred = true;

        // The game screen's step routine: each step's events run once, "next" on a locked step goes on;
        // the open step lets the learner play the move the step points at.
        for (int step = 0; step < static_cast<int>(lesson.instructions.size()); ++step) {
            const TutorialInstruction& instruction = lesson.instructions[static_cast<std::size_t>(step)];
            for (int shown = 0; shown < 2; ++shown) { // a step may be shown again; its events run once
                if (manager.GetInstructionEventVisitedState(step)) continue;
                manager.SetInstructionEventVisitedState(step);
                for (const TutorialEventSettings& event : instruction.events)
                    if (event.eventType == TutorialEventType::OpponentMove) manager.PlayOpponentMove(game);
            }
            game.Answer();
            if (instruction.lockboard) continue;
            ASSERT_EQ(game.SideToMove(), lesson.GetPerspective());
            ASSERT_TRUE(game.Make(lesson.validMoves.front(), lesson.GetPerspective()));
        }
        // The lesson's judge: the last move played completes it.
        EXPECT_NE(std::find(lesson.validMoves.begin(), lesson.validMoves.end(), game.lastMove),
                  lesson.validMoves.end());
        EXPECT_EQ(DataManager::tutorialData().tutorialMoveStepIndex,
                  static_cast<int>(lesson.opponentMoves.size()));
    }
}
