/*
 * Repeats the hard cases of the computer player with the search on a real worker thread: a reset,
 * a stop or a human move arrives while the engine is busy. A test first waits for the busy flag,
 * interferes, and then waits until the engine is idle and no request is pending. Only after that
 * does it check that no old move or hint came through.
 */
#include "game/gameplay/core/ControllerFixture.h"

#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/core/ChessFENProvider.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Torvane;
using Gameplay::GameMode;
using Gameplay::AI::AIManager;
using Gameplay::AI::AIPlayer;
using Gameplay::Core::ChessFENProvider;
using Testing::TestHuman;
using TorvaneEngine::AI::AIController;

constexpr const char* MIDDLE_GAME = "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10";
// Frames are not paced by a wall clock, so a search on the worker spans many of them.
constexpr int MANY_FRAMES = 50'000'000;

// The computer's search runs on the runtime's worker thread while the game is reset or stopped.
class AIPlayerThreadTest : public Testing::ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        // The mode is changed after the base set-up, which provides the harness, and before a
        // manager exists to schedule a search.
        harness.GetRuntime().Jobs().SetMode(Platform::JobMode::Worker);
        m_gameplay->ChangeGameMode(GameMode::Puzzles);
        ChessFENProvider::SetPuzzleSource([] { return std::string(MIDDLE_GAME); });
        SetLevel(9);
        AddAIManager();
    }
    void TearDown() override {
        ChessFENProvider::SetPuzzleSource({});
        ControllerFixture::TearDown();
    }

    // Until nothing is searching or asked for any more.
    bool Settle() {
        // Both conditions are needed: an idle engine may still have an answer waiting for its
        // frame. The instance is dereferenced here, so the manager has to exist for the whole
        // wait.
        return harness.RunUntil(
            [] { return !AIController::IsBusy() && AIManager::Instance()->PendingRequests() == 0; },
            MANY_FRAMES);
    }
};

TEST_F(AIPlayerThreadTest, AResetOrStopDuringAWorkerSearchLetsNoMoveIntoTheNewGame) {
    for (const bool stop : {false, true}) {
        auto& controller = MakeController();
        auto human = std::make_shared<TestHuman>();
        auto computer = std::make_shared<AIPlayer>();
        controller.useAI = true;
        controller.config = {human, computer};
        ASSERT_TRUE(Start(controller));
        ASSERT_TRUE(Play(controller, "a2a3", MANY_FRAMES));
        ASSERT_TRUE(harness.RunUntil([&] { return controller.sideToMove() == 1; }, 1000))
            << "a random first move";
        ASSERT_TRUE(Play(controller, "b2b3", MANY_FRAMES));
        // The second reply needs a search; waiting for it to start puts the reset or stop in the
        // middle of it.
        ASSERT_TRUE(harness.RunUntil([] { return AIController::IsBusy(); }, MANY_FRAMES))
            << "the deep search runs";
        if (stop) {
            controller.StopGame(false);
        } else {
            controller.ResetGame();
        }
        // Simulated seconds can pass faster than the worker reacts, so the search must have ended
        // before the five seconds below can prove that no move follows.
        ASSERT_TRUE(Settle());
        harness.RunFor(5.0);
        EXPECT_EQ(controller.historyCount(), 0) << stop;
        EXPECT_FALSE(computer->IsThinking()) << stop;
        controller.StopGame(true);
        controller.GetGameObject().Destroy();
        harness.Step();
    }
}

TEST_F(AIPlayerThreadTest, AHintOverTakenByThePlayersOwnMoveIsDropped) {
    auto& controller = MakeController();
    controller.useAI = true; // hints search the AI's board, which follows the game
    auto players = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));
    int answers = 0;
    int failures = 0;
    controller.RequestHintMove([&](std::uint16_t) { ++answers; }, [&] { ++failures; });
    // The hint's search must be running when the player moves; otherwise the test would only cover
    // a queued request.
    ASSERT_TRUE(harness.RunUntil([] { return AIController::IsBusy(); }, MANY_FRAMES));
    ASSERT_TRUE(Play(controller, "a2a3", MANY_FRAMES)) << "the move stops the hint's search";
    ASSERT_TRUE(Settle());
    harness.Step(2);
    // The aborted search may have produced a move, but it belongs to the earlier position and is
    // reported as one failure.
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(controller.historyCount(), 1);
}

} // namespace
