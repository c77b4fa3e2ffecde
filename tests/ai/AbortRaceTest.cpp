#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ai/AIController.h"

namespace TorvaneEngine::AI {
namespace {

// Aborts fired from another thread while searches start and end. An abort that lands just after a search
// ended must not empty the next one.
TEST(AbortRaceTest, AbortsRacingSearchEndsNeverStallTheNextSearch) {
    AIController::NewGame("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 1");
    std::atomic<bool> running{true};
    std::atomic<int> searches{0};
    std::thread worker([&] {
        for (int i = 0; i < 60; ++i) {
            const AIResults result =
                AIController::GetBestMove(2, EvaluationLevel::Intermediate, SearchType::FixedDepth);
            (void)result;
            searches.fetch_add(1);
        }
        running = false;
    });
    int aborts = 0;
    while (running.load()) {
        AIController::AbortAISearch();
        ++aborts;
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(searches.load(), 60);
    EXPECT_GT(aborts, 0);
    EXPECT_FALSE(AIController::IsBusy());

    // Once the aborts stop, every search plays a real move.
    for (int i = 0; i < 3; ++i) {
        const AIResults result =
            AIController::GetBestMove(3, EvaluationLevel::GrandMaster, SearchType::FixedDepth);
        EXPECT_NE(result.BestMove, 0);
    }

    // The game thread moves the board while a search runs: the search is cut short and the move waits for it.
    std::thread search(
        [] { AIController::GetBestMove(30, EvaluationLevel::GrandMaster, SearchType::FixedDepth); });
    while (!AIController::IsBusy()) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(AIController::MakeMoveInBoard(0));
    search.join();
    EXPECT_FALSE(AIController::IsBusy());
    EXPECT_NE(AIController::GetBestMove(2, EvaluationLevel::Advanced, SearchType::FixedDepth).BestMove, 0);
}

} // namespace
} // namespace TorvaneEngine::AI
