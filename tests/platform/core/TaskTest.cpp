/*
 * Runs coroutines on a headless frame loop and checks the frame on which they go on. The
 * coroutines append text with the current frame number to a journal, so one comparison proves both
 * order and timing. A waiting task resumes while harness.Step() plays frames, so a test starts its
 * tasks, steps, and then reads the results. Faults, WhenAll and a runtime destroyed during a wait
 * are covered the same way.
 */
#include "platform/core/Task.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Torvane::Platform;
using ::testing::ElementsAre;

namespace {

// Runs up to its co_await as soon as it is called, so "begin" carries the caller's frame. The
// coroutine keeps references to journal and time, which must stay alive while it can still resume.
Task<int> DelayedValue(std::vector<std::string>& journal, const Time& time, int ms, int value) {
    journal.push_back("begin@" + std::to_string(time.FrameCount()));
    co_await Delay(ms);
    journal.push_back("delayed@" + std::to_string(time.FrameCount()));
    co_return value;
}

TEST(Task, DelaysResumeOnLaterFramesInRealTime) {
    struct Case {
        int ms;
        int frameRate;
        const char* resumed;
    };
    const std::vector<Case> cases = {
        {1, 60, "delayed@2"},   // a 1 ms delay goes on in the next frame, no sooner
        {100, 60, "delayed@7"}, // 6 frames of 16.7 ms reach 100 ms at frame 1 + 6
        {100, 10, "delayed@2"}, // one 100 ms frame is enough
        {0, 60, "delayed@1"},   // zero completes at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        HeadlessHarness harness(c.frameRate);
        harness.Step();
        std::vector<std::string> journal;
        Task<int> task = DelayedValue(journal, harness.GetTime(), c.ms, 7);
        harness.Step(10);
        EXPECT_THAT(journal, ElementsAre("begin@1", c.resumed));
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.Result(), 7);
    }
}

TEST(Task, YieldAndAwaitingOtherTasks) {
    HeadlessHarness harness;
    std::vector<std::string> journal;
    const Time& time = harness.GetTime();
    TaskSource<std::string> source;
    // The captures live in the lambda object, not in the coroutine frame, so chain must stay alive
    // until its task ends. Calling a temporary lambda would leave dangling references.
    auto chain = [&]() -> Task<> {
        co_await Yield();
        journal.push_back("yield@" + std::to_string(time.FrameCount()));
        const int v = co_await DelayedValue(journal, time, 1, 5);
        journal.push_back("value " + std::to_string(v) + "@" + std::to_string(time.FrameCount()));
        const std::string text = co_await source.GetTask();
        journal.push_back(text + "@" + std::to_string(time.FrameCount()));
    };
    Task<> task = chain();
    EXPECT_FALSE(task.IsCompleted());
    harness.Step(4);
    source.SetResult("external"); // completed between frames: goes on in the next Tasks phase
    EXPECT_FALSE(source.SetResult("again"));
    harness.Step();
    // Started on frame 0, the chain yields to frame 1. DelayedValue ends on frame 2, but its
    // awaiter goes on one frame later, on 3.
    EXPECT_THAT(journal, ElementsAre("yield@1", "begin@1", "delayed@2", "value 5@3", "external@5"));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(Task, FaultsAreCapturedLoggedWhenUnobservedAndRethrownToAwaiters) {
    HeadlessHarness harness;
    LogCapture capture;
    auto failing = []() -> Task<int> {
        co_await Delay(1);
        throw std::runtime_error("module failed");
    };
    // Fire and forget: the fault is logged, not thrown into the loop.
    (void)failing();
    harness.Step(2);
    EXPECT_EQ(capture.Count("[Tasks] task faulted: module failed", LogLevel::Error), 1);
    capture.Clear();

    std::string caught;
    Task<int> inner = failing();
    // Task and output string are parameters because a coroutine keeps those in its own frame.
    auto outer = [](Task<int> t, std::string& out) -> Task<> {
        try {
            co_await t;
        } catch (const std::exception& e) {
            out = e.what();
        }
    };
    Task<> handled = outer(inner, caught);
    bool continued = false;
    // A continuation runs after a fault as well as after success.
    inner.ContinueWith([&] { continued = true; });
    harness.Step(3);
    EXPECT_EQ(caught, "module failed");
    EXPECT_TRUE(inner.IsFaulted());
    EXPECT_TRUE(inner.IsCompleted());
    EXPECT_EQ(inner.ErrorMessage(), "module failed");
    EXPECT_THROW((void)inner.Result(), std::runtime_error);
    EXPECT_TRUE(continued);
    EXPECT_TRUE(handled.IsCompletedSuccessfully());
    // Awaiting inner counts as observing its fault, so nothing is logged. The capture was cleared
    // above, or the first fault would still be found here.
    EXPECT_FALSE(capture.Contains("task faulted"));

    std::vector<std::string> journal;
    Task<int> unfinished = DelayedValue(journal, harness.GetTime(), 1000, 1);
    // Result() does not wait: asking too early throws a logic_error, which differs from the
    // runtime_error of a faulted task.
    EXPECT_THROW((void)unfinished.Result(), std::logic_error);
}

TEST(Task, WhenAllWaitsForEveryTaskAndSuspendedFramesAreFreedAtShutdown) {
    std::vector<std::string> journal;
    auto harness = std::make_unique<HeadlessHarness>(10);
    Task<> all = WhenAll({Delay(50), Delay(250)});
    // Two frames of 0.1 s end the 50 ms delay but not the 250 ms one; two more reach 0.4 s and end
    // both.
    harness->Step(2);
    EXPECT_FALSE(all.IsCompleted());
    harness->Step(2);
    EXPECT_TRUE(all.IsCompletedSuccessfully());

    // A task still waiting when the runtime goes is destroyed with it (no leak, no resume).
    Task<int> pending = DelayedValue(journal, harness->GetTime(), 60'000, 1);
    EXPECT_EQ(harness->GetRuntime().Tasks().LiveFrameCount(), 1u);
    harness.reset();
    EXPECT_FALSE(pending.IsCompleted());
    EXPECT_EQ(journal.size(), 1u);
}

} // namespace
