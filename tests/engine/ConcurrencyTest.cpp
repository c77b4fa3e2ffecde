#include "engine/EngineLog.h"
#include "engine/PerftSuite.h"
#include "engine/PerftUtility.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace TorvaneEngine::Perft {
namespace {

std::atomic<int> g_lines{0};
void CountLine(std::string_view) {
    g_lines.fetch_add(1, std::memory_order_relaxed);
}

// The game's board and the AI's board live on different threads: the shared tables, the suite and the log
// hook must bear concurrent use.
TEST(EngineThreads, BoardsOnSeveralThreadsShareOnlyReadOnlyState) {
    constexpr int THREADS = 4;
    std::vector<std::uint64_t> counts(THREADS);
    std::vector<std::thread> workers;
    workers.reserve(THREADS);
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([t, &counts] {
            auto perft = std::make_unique<PerftUtility>();
            const auto& test = PerftSuite::PerftTests()[static_cast<std::size_t>(t)];
            counts[static_cast<std::size_t>(t)] = perft->Perft(test.fen, 3, false).NodesSearched;
        });
    }
    EngineLog::SetSink(&CountLine);
    EngineLog::SetSink(nullptr);
    for (auto& worker : workers) worker.join();
    for (int t = 0; t < THREADS; ++t) {
        const auto& expected = PerftSuite::PerftTests()[static_cast<std::size_t>(t)].expectedResults[2];
        EXPECT_EQ(counts[static_cast<std::size_t>(t)], expected.second);
    }
}

} // namespace
} // namespace TorvaneEngine::Perft
