/*
 * Checks how the AI manager takes requests for a move and hands back the answers, with jobs run
 * inline so that no thread timing enters the tests. The fixture adds a manager whose search
 * function and breadcrumb sink are injected; a test asks through the static calls, steps the
 * harness and then looks at the callback, the cached result, the pending count and the log. Two
 * fake searches stand in for the engine: one records its arguments in globals and returns fixed
 * numbers, the other throws.
 */
#include "game/gameplay/ai/AIManager.h"

#include "StartPosition.h"
#include "ai/AIController.h"
#include "fixtures/TempFolder.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Gameplay::AI::AIJob;
using Gameplay::AI::AIManager;
using Testing::IsLegalAtStart;
using Testing::StartMove;
using TorvaneEngine::AI::AIController;
using TorvaneEngine::AI::AIResults;
using TorvaneEngine::AI::EvaluationLevel;

// What the recording search was asked for last (inline mode: the main thread runs it).
int g_lastDepth = -1;
EvaluationLevel g_lastLevel = EvaluationLevel::VeryBeginner;

// The values differ from one another, so a mix-up between node count and time would show in the
// test that reads them back.
AIResults RecordingSearch(int depth, EvaluationLevel level) {
    g_lastDepth = depth;
    g_lastLevel = level;
    return AIResults(StartMove("e2e4"), 0, 1234, 5.5, {});
}

AIResults FailingSearch(int, EvaluationLevel) {
    throw std::runtime_error("board broke");
}

class AIManagerTest : public ::testing::Test {
protected:
    AIManagerTest() {
        // The mode has to be set before a test makes a request; the fakes write plain globals,
        // which the test reads without a lock.
        m_harness.GetRuntime().Jobs().SetMode(Platform::JobMode::Inline);
        // The controller is reached through static calls, so each test begins a new game instead
        // of relying on what an earlier one left.
        AIController::NewGame("");
    }

    AIManager& MakeManager(AIJob::SearchFunction search = &AIJob::EngineSearch) {
        AIManager::Services services;
        services.search = search;
        // The text arrives as a view and is copied into a string, so it can still be compared
        // after the call.
        services.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        return m_harness.ActiveScene().CreateObject("AIManager").AddComponent<AIManager>(std::move(services));
    }

    Platform::HeadlessHarness m_harness;
    std::vector<std::string> m_breadcrumbs;
};

TEST_F(AIManagerTest, AnInlineSearchAnswersOnALaterFrameWithALegalMove) {
    Platform::LogCapture log;
    MakeManager();
    std::optional<std::uint16_t> answer;
    AIManager::GetBestMove(3, EvaluationLevel::Beginner, [&](std::uint16_t move) { answer = move; });
    // The job has run inside Schedule, yet the answer waits for the next frame.
    EXPECT_FALSE(answer.has_value());
    m_harness.Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(IsLegalAtStart(*answer));
    EXPECT_EQ(AIManager::Instance()->cachedResult()->move, *answer);
    EXPECT_FALSE(AIManager::Instance()->cachedResult()->hasError);
    EXPECT_EQ(AIManager::Instance()->PendingRequests(), 0);
    // One finished search leaves exactly one breadcrumb, and the same text also goes to the log.
    ASSERT_EQ(m_breadcrumbs.size(), 1U);
    EXPECT_TRUE(m_breadcrumbs[0].starts_with("[AI] search finished | best_move: "));
    EXPECT_TRUE(log.Contains(m_breadcrumbs[0]));
}

TEST_F(AIManagerTest, TheResultIsReportedAsTheSearchGaveIt) {
    MakeManager(&RecordingSearch);
    std::vector<std::uint16_t> answers;
    AIManager::GetBestMove(5, EvaluationLevel::Advanced,
                           [&](std::uint16_t move) { answers.push_back(move); });
    // One frame would be enough for the answer; the two extra ones would expose a second delivery,
    // since the vector must hold a single move.
    m_harness.Step(3);
    EXPECT_EQ(answers, std::vector<std::uint16_t>{StartMove("e2e4")});
    EXPECT_EQ(g_lastDepth, 5);
    EXPECT_EQ(g_lastLevel, EvaluationLevel::Advanced);
    const auto& result = *AIManager::Instance()->cachedResult();
    EXPECT_EQ(result.nodesSearched, 1234U);
    EXPECT_DOUBLE_EQ(result.time, 5.5);
    ASSERT_EQ(m_breadcrumbs.size(), 1U);
    EXPECT_EQ(m_breadcrumbs[0],
              "[AI] search finished | best_move: e2e4 | nodes_searched: 1234 | time: 5.5ms");
}

TEST_F(AIManagerTest, AFailedSearchAnswersNobodyAndLogsTheBoard) {
    Platform::LogCapture log;
    MakeManager(&FailingSearch);
    int answers = 0;
    AIManager::GetBestMove(4, EvaluationLevel::GrandMaster, [&](std::uint16_t) { ++answers; });
    // Several frames pass so that a late answer would still be counted.
    m_harness.Step(5);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(m_breadcrumbs.empty());
    // The failure is kept as a flag in the cached result, and the request still leaves the pending
    // count, so a caller cannot wait for the callback alone to learn that a search ended.
    EXPECT_TRUE(AIManager::Instance()->cachedResult()->hasError);
    EXPECT_EQ(AIManager::Instance()->PendingRequests(), 0);
    EXPECT_TRUE(log.Contains("[AI] AI execution error: board broke \n Board: ", Platform::LogLevel::Error));
    EXPECT_TRUE(log.Contains(" | Depth: 4 | EvaluationLevel: GrandMaster", Platform::LogLevel::Error));
}

TEST_F(AIManagerTest, ARequestWithoutACallbackOrWithoutAManagerDoesNothing) {
    // This test has made no manager yet, so the static call must return quietly; the callback
    // fails the test if it runs.
    AIManager::GetBestMove(1, EvaluationLevel::VeryBeginner, [](std::uint16_t) { FAIL(); });
    m_harness.Step(2);
    MakeManager(&RecordingSearch);
    // Earlier tests may have written this global, so it goes back to a depth that no request asks
    // for.
    g_lastDepth = -1;
    // With an empty callback the search is not even started, which the untouched depth of -1
    // shows.
    AIManager::GetBestMove(1, EvaluationLevel::VeryBeginner, {});
    m_harness.Step(2);
    EXPECT_EQ(g_lastDepth, -1);
    EXPECT_EQ(AIManager::Instance()->PendingRequests(), 0);
}

TEST_F(AIManagerTest, AHintSearchesTheTopLevelOnePlyDeeperAboveTheEighthLevel) {
    Testing::TempFolder folder;
    Data::GamePreferences::SetStore(std::make_shared<Platform::PreferenceStore>(folder / "preferences.json"));
    MakeManager(&RecordingSearch);
    // Index 7 is the eighth level and still gets depth 8; index 8 is the first to get 9.
    for (const auto& [index, depth] : {std::pair{0, 8}, {7, 8}, {8, 9}, {9, 9}}) {
        Data::GamePreferences::SetSelectedAILevelIndex(static_cast<std::uint8_t>(index));
        std::optional<std::uint16_t> hint;
        AIManager::GetHintMove([&](std::uint16_t move) { hint = move; });
        m_harness.Step();
        EXPECT_EQ(hint, std::optional<std::uint16_t>{StartMove("e2e4")}) << index;
        EXPECT_EQ(g_lastDepth, depth) << index;
        EXPECT_EQ(g_lastLevel, EvaluationLevel::GrandMaster) << index;
    }
}

TEST_F(AIManagerTest, ADuplicateManagerGoesAndTheFirstKeepsItsBuffer) {
    AIManager& first = MakeManager(&RecordingSearch);
    MakeManager(&RecordingSearch);
    // The extra manager gets a frame to go before the first one is examined.
    m_harness.Step();
    EXPECT_EQ(AIManager::Instance(), &first);
    ASSERT_NE(first.cachedResult(), nullptr);
    // A full request after the duplicate has gone shows that the first manager's buffer still
    // works, not just that its pointer is set.
    std::optional<std::uint16_t> answer;
    AIManager::GetBestMove(2, EvaluationLevel::Basic, [&](std::uint16_t move) { answer = move; });
    m_harness.Step();
    EXPECT_TRUE(answer.has_value());
}

} // namespace
