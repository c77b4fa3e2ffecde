/*
 * Checks the job system through its handles: work goes in as a lambda, and the outcome is read
 * back as a status and an error text. The same expectations run with a worker thread and with
 * inline execution, then against harness frames that advance while a job is held, and last across
 * a shutdown. Jobs that must stay busy spin on an atomic flag the test sets later, so the order of
 * events does not rest on timing.
 */
#include "platform/core/JobSystem.h"

#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Torvane::Platform;

namespace {

struct SearchResult {
    int move = 0;
    bool hasError = false;
};

TEST(JobSystem, JobsCompleteOrFailInBothModes) {
    for (const JobMode mode : {JobMode::Worker, JobMode::Inline}) {
        SCOPED_TRACE(static_cast<int>(mode));
        JobSystem jobs(mode);
        auto buffer = std::make_shared<SearchResult>();
        const std::thread::id caller = std::this_thread::get_id();
        std::thread::id ranOn;
        // Writes to a plain local without a lock; this holds because the test reads it after
        // Complete has waited for the job.
        JobHandle good = jobs.Schedule([buffer, &ranOn] {
            ranOn = std::this_thread::get_id();
            buffer->move = 1234;
        });
        // Opened before the failing job is scheduled, since the error may be logged from that
        // moment on.
        LogCapture capture;
        JobHandle bad = jobs.Schedule(
            [buffer] {
                buffer->hasError = true;
                throw std::runtime_error("[AI] AI execution error: boom");
            },
            "AIJob");
        good.Complete();
        bad.Complete();
        EXPECT_TRUE(good.IsCompleted());
        EXPECT_EQ(good.Status(), JobStatus::Completed);
        EXPECT_EQ(buffer->move, 1234);
        EXPECT_TRUE(bad.IsCompleted());
        EXPECT_TRUE(bad.IsFailed());
        EXPECT_EQ(bad.Error(), "[AI] AI execution error: boom");
        EXPECT_TRUE(buffer->hasError);
        EXPECT_TRUE(capture.Contains("job 'AIJob' failed", LogLevel::Error));
        // Inline mode must run the job on the calling thread, worker mode on another one.
        EXPECT_EQ(ranOn == caller, mode == JobMode::Inline);
    }
}

TEST(JobSystem, MainThreadPollsOncePerFrameWithoutBlocking) {
    HeadlessHarness harness;
    std::atomic<bool> release{false};
    auto buffer = std::make_shared<std::atomic<int>>(0);
    JobHandle handle = harness.GetRuntime().Jobs().Schedule([buffer, &release] {
        while (!release.load()) std::this_thread::yield();
        buffer->store(7);
    });
    harness.Step(3);
    // The job is still spinning here, so three frames have passed without waiting for it.
    EXPECT_FALSE(handle.IsCompleted());
    release = true;
    EXPECT_TRUE(harness.RunUntil([&] { return handle.IsCompleted(); }, 1'000'000));
    EXPECT_EQ(buffer->load(), 7);
}

TEST(JobSystem, QueuedJobsRunInOrderAndShutdownCancelsTheRest) {
    auto jobs = std::make_unique<JobSystem>();
    std::atomic<bool> release{false};
    std::vector<int> order;
    JobHandle blocker = jobs->Schedule([&release] {
        while (!release.load()) std::this_thread::yield();
    });
    std::vector<JobHandle> queued;
    queued.reserve(3);
    for (int i = 0; i < 3; ++i) queued.push_back(jobs->Schedule([&order, i] { order.push_back(i); }));
    release = true;
    for (const auto& h : queued) h.Complete();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    std::atomic<bool> hold{false};
    std::atomic<bool> started{false};
    JobHandle running = jobs->Schedule([&] {
        // Signals that this job has really begun, so the shutdown below cannot cancel it while it
        // is still queued.
        started = true;
        while (!hold.load()) std::this_thread::yield();
    });
    JobHandle waiting = jobs->Schedule([] {});
    while (!started.load()) std::this_thread::yield();
    // Shutdown gets its own thread so that this one can watch the waiting job and then release the
    // running one.
    std::thread stopper([&] { jobs->Shutdown(); });
    while (!waiting.IsCompleted()) std::this_thread::yield(); // cancelled while the running job holds on
    hold = true;
    stopper.join();
    EXPECT_EQ(running.Status(), JobStatus::Completed);
    EXPECT_TRUE(waiting.IsFailed());
    EXPECT_EQ(waiting.Error(), "cancelled");
    EXPECT_TRUE(jobs->Schedule([] {}).IsFailed());
    EXPECT_TRUE(JobHandle().IsFailed());
}

} // namespace
