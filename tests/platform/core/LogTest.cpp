/*
 * Checks that a capture collects log lines for as long as it is in scope, whether or not output is
 * enabled, and from several threads at once.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Torvane::Platform;

TEST(Log, CaptureSeesLinesEvenWithOutputOff) {
    LogCapture capture;
    // The output switch is global to the log, so the earlier setting is kept and put back.
    const bool wasEnabled = Log::IsOutputEnabled();
    Log::SetOutputEnabled(false);
    Log::Info("[Test] quiet line");
    Log::Warning("[Test] second line");
    Log::SetOutputEnabled(wasEnabled);

    EXPECT_EQ(capture.Count("[Test]"), 2);
    EXPECT_EQ(capture.Count("[Test]", LogLevel::Warning), 1);
    capture.Clear();
    EXPECT_FALSE(capture.Contains("[Test]"));
}

TEST(Log, CaptureEndsWithItsScopeAndTakesLinesFromManyThreads) {
    Log::SetOutputEnabled(false);
    {
        LogCapture capture;
        std::vector<std::thread> threads;
        threads.reserve(4);
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([] {
                for (int i = 0; i < 100; ++i) Log::Debug("[Thread] line");
            });
        }
        for (auto& thread : threads) thread.join();
        // Four threads with 100 lines each; a lost line would give less than 400.
        EXPECT_EQ(capture.Count("[Thread]"), 400);
    }
    LogCapture later;
    Log::Info("[After] one");
    EXPECT_EQ(later.Lines().size(), 1u);
    Log::SetOutputEnabled(true);
}
