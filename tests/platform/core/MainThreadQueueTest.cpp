/*
 * Checks the queue that carries actions from other threads to the one that drains it. Posting
 * threads add lambdas, and Drain runs them on the caller's thread and returns how many it ran. The
 * tests cover order under contention, actions tied to an owner, exceptions, posts made during a
 * drain, and closing.
 */
#include "platform/core/MainThreadQueue.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Torvane::Platform;

namespace {

TEST(MainThreadQueue, ActionsFromManyThreadsRunOnceInPerThreadOrder) {
    MainThreadQueue queue;
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 500;
    // Sized up front and changed just by actions inside Drain, so the posting threads never touch
    // it and it needs no lock.
    std::vector<std::vector<int>> seen(THREADS);
    std::vector<std::thread> posters;
    posters.reserve(THREADS);
    std::atomic<int> done{0};
    for (int t = 0; t < THREADS; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
            ++done;
        });
    }
    // The main thread drains while the posters run.
    while (done.load() < THREADS) queue.Drain();
    for (auto& p : posters) p.join();
    // Picks up actions posted between the loop's last drain and the moment the last poster counted
    // itself done.
    queue.Drain();
    for (int t = 0; t < THREADS; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PER_THREAD));
        for (int i = 0; i < PER_THREAD; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(MainThreadQueue, OwnerGoneDropsTheActionAndFailuresAreContained) {
    MainThreadQueue queue;
    auto owner = std::make_shared<int>(1);
    int ran = 0;
    std::thread([&] {
        queue.Post(std::weak_ptr<const void>(owner), [&] { ++ran; });
        queue.Post([] { throw std::runtime_error("broken"); });
        queue.Post([&] { ++ran; });
    }).join();
    owner.reset();
    LogCapture capture;
    // Of three posted actions, the one whose owner is gone is not counted, while the one that
    // throws is: 2. The throw does not keep the third from running.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(capture.Contains("posted action failed: broken", LogLevel::Error));
}

TEST(MainThreadQueue, ActionsPostedDuringADrainWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> seen;
    std::function<void()> again = [&] {
        seen.push_back(static_cast<int>(seen.size()));
        // Posted from another thread while the drain runs: still the next drain.
        std::thread([&] { queue.Post([&] { seen.push_back(-1); }); }).join();
        queue.Post(again);
    };
    queue.Post(again);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(seen, std::vector<int>({0}));
    EXPECT_EQ(queue.PendingCount(), 2u);
    EXPECT_EQ(queue.Drain(), 2u);
    // The second drain runs -1 first, since it was posted before the copy of again, which then
    // finds two entries and adds 2.
    EXPECT_EQ(seen, std::vector<int>({0, -1, 2}));
}

TEST(MainThreadQueue, PostsAfterCloseAreDroppedFromAnyThread) {
    auto queue = std::make_shared<MainThreadQueue>();
    int ran = 0;
    queue->Post([&] { ++ran; });
    queue->Close();
    std::thread([queue, &ran] { queue->Post([&ran] { ++ran; }); }).join();
    // Close also discards the action that was already waiting, not just the later post.
    EXPECT_EQ(queue->Drain(), 0u);
    EXPECT_EQ(queue->PendingCount(), 0u);
    EXPECT_EQ(ran, 0);
}

} // namespace
