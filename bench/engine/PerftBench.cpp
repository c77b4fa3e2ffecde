// Perft leaves per second with a full make and unmake at every node, on one core.
#include "engine/ChessBoard.h"
#include "engine/PerftUtility.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::Perft::PerftUtility;

// Counts the same tree in every iteration and adds up the leaves, so the rate covers the whole run
// and not just its last pass.
void RunPerft(benchmark::State& state, const std::string& fen, int depth, std::uint64_t expected) {
    // Built once outside the loop, so its construction is not timed.
    auto perft = std::make_unique<PerftUtility>();
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        const std::uint64_t nodes = perft->Perft(fen, depth, false).NodesSearched;
        // A fast but wrong move generator must not yield a speed figure, so a count other than the
        // expected one fails the benchmark.
        if (nodes != expected) state.SkipWithError("wrong perft count");
        leaves += nodes;
        benchmark::DoNotOptimize(nodes);
    }
    // kIsRate divides the sum by the elapsed time, which UseRealTime makes wall time. Three passes
    // of 119,060,324 leaves in 3 s would show 119,060,324 per second.
    state.counters["leaves_per_second"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}

void BM_PerftStartPositionDepth6(benchmark::State& state) {
    RunPerft(state, std::string(ChessBoard::FEN_INITIAL_POSITION), 6, 119060324);
}

void BM_PerftTrickyPositionDepth5(benchmark::State& state) {
    RunPerft(state, std::string(ChessBoard::FEN_TRICKY_POSITION), 5, 193690690);
}

BENCHMARK(BM_PerftStartPositionDepth6)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PerftTrickyPositionDepth5)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
