/*
 * Runs the engine's search on a worker thread and checks that answers come back through the frame
 * loop, also when a search is aborted by a newer request or by the end of its manager. The tests
 * wait on conditions with a very large frame limit, because the worker's speed has no fixed
 * relation to the number of frames.
 */
#include "game/gameplay/ai/AIManager.h"

#include "StartPosition.h"
#include "ai/AIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace Torvane;
using Gameplay::AI::AIManager;
using Testing::IsLegalAtStart;
using TorvaneEngine::AI::AIController;
using TorvaneEngine::AI::EvaluationLevel;

// Frames are not paced by a wall clock here, so a search of some milliseconds spans many of them.
constexpr int MANY_FRAMES = 50'000'000;
// Deep enough that it never ends by itself within a test.
constexpr int ENDLESS_DEPTH = 30;

class AIManagerThreadTest : public ::testing::Test {
protected:
    AIManagerThreadTest() {
        AIController::NewGame("");
        // The object is kept so that a test can destroy the manager in the middle of a search.
        m_object = &m_harness.ActiveScene().CreateObject("AIManager");
        m_object->AddComponent<AIManager>();
    }

    Platform::HeadlessHarness m_harness;
    Platform::GameObject* m_object = nullptr;
};

TEST_F(AIManagerThreadTest, AWorkerSearchAnswersOnALaterFrameWithALegalMove) {
    ASSERT_EQ(m_harness.GetRuntime().Jobs().Mode(), Platform::JobMode::Worker);
    std::optional<std::uint16_t> answer;
    AIManager::GetBestMove(4, EvaluationLevel::Intermediate, [&](std::uint16_t move) { answer = move; });
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(m_harness.RunUntil([&] { return answer.has_value(); }, MANY_FRAMES));
    EXPECT_TRUE(IsLegalAtStart(*answer));
    EXPECT_FALSE(AIController::IsBusy());
}

TEST_F(AIManagerThreadTest, ANewRequestAbortsTheRunningSearchAndBothAreAnswered) {
    std::vector<int> order;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    AIManager::GetBestMove(ENDLESS_DEPTH, EvaluationLevel::GrandMaster, [&](std::uint16_t move) {
        first = move;
        order.push_back(1);
    });
    // Waiting for the busy flag makes the second request meet a search that is already running,
    // not one still in the queue.
    ASSERT_TRUE(m_harness.RunUntil([] { return AIController::IsBusy(); }, MANY_FRAMES));
    AIManager::GetBestMove(2, EvaluationLevel::Basic, [&](std::uint16_t move) {
        second = move;
        order.push_back(2);
    });
    ASSERT_TRUE(m_harness.RunUntil([&] { return order.size() == 2; }, MANY_FRAMES));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // An aborted search may have found nothing yet, in which case its callback receives 0.
    EXPECT_TRUE(first == 0 || IsLegalAtStart(first));
    EXPECT_TRUE(IsLegalAtStart(second));
    EXPECT_EQ(AIManager::Instance()->cachedResult()->move, second);
}

TEST_F(AIManagerThreadTest, DestroyingTheManagerDuringASearchStopsItAndAnswersNobody) {
    int answers = 0;
    AIManager::GetBestMove(ENDLESS_DEPTH, EvaluationLevel::GrandMaster, [&](std::uint16_t) { ++answers; });
    ASSERT_TRUE(m_harness.RunUntil([] { return AIController::IsBusy(); }, MANY_FRAMES));
    m_object->Destroy();
    m_harness.Step();
    EXPECT_FALSE(AIManager::HasInstance());
    // At this depth the search would not finish by itself, so the flag going down shows that
    // destroying the manager stopped it.
    ASSERT_TRUE(m_harness.RunUntil([] { return !AIController::IsBusy(); }, MANY_FRAMES));
    // More frames give a late answer the chance to show up.
    m_harness.Step(10);
    EXPECT_EQ(answers, 0);
}

} // namespace
