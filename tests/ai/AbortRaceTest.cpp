#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "ai/AIController.h"
#include "ai/AILogger.h"

namespace TorvaneEngine::AI {
namespace {

constexpr std::string_view MIDDLE_GAME =
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 2 7";

// Flags shared by the test, the aborter thread and the progress sink (a plain function).
std::atomic<bool> armed{false};
std::atomic<bool> aborting{false}; // set by the search's progress line, cleared only by the aborter

// An abort fired from another thread just as a search ends can land after the search cleared its flags.
// Each trial aborts in a tight loop across the end of a search (from its last iteration's progress line
// until it has returned), then checks that the next search, which nobody aborts, still plays a move.
TEST(AbortRaceTest, AbortsRacingSearchEndsNeverStallTheNextSearch) {
    AIController::NewGame(MIDDLE_GAME);
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    std::thread aborter([&] {
        while (!finished.load()) {
            if (!aborting.load()) {
                std::this_thread::yield();
                continue;
            }
            while (!stop.load()) {
                AIController::AbortAISearch();
            }
            stop.store(false);
            aborting.store(false);
        }
    });
    AILogger::SetSink([](std::string_view) {
        if (armed.load()) {
            aborting.store(true);
        }
    });
    constexpr int TRIALS = 300;
    int stalled = 0;
    for (int trial = 0; trial < TRIALS; ++trial) {
        armed.store(true);
        AIController::GetBestMove(1, EvaluationLevel::Basic, SearchType::FixedDepth);
        armed.store(false);
        if (aborting.load()) {
            stop.store(true);
            while (aborting.load()) {
                std::this_thread::yield();
            }
        }
        // The aborter is quiet now: nobody interrupts this search.
        const AIResults next =
            AIController::GetBestMove(1, EvaluationLevel::Intermediate, SearchType::FixedDepth);
        stalled += next.BestMove == 0 ? 1 : 0;
    }
    AILogger::SetSink(nullptr);
    finished.store(true);
    aborter.join();
    EXPECT_EQ(stalled, 0);
    EXPECT_FALSE(AIController::IsBusy());
}

// The game thread moves the board while a long search runs: the search is cut short and the move waits for
// it.
TEST(AbortRaceTest, BoardMovesAbortARunningSearch) {
    AIController::NewGame(MIDDLE_GAME);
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
