// Searches a fixed set of middle-game positions at every level row of the game's level table and prints
// nodes, milliseconds and nodes per second per row, plus the slowest search of the top row.

#include "MiddleGamePositions.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ai/AIController.h"
#include "engine/NotationUtility.h"

namespace {

using namespace TorvaneEngine;
using namespace TorvaneEngine::AI;

// The position of a row in LEVELS is its identity: the same index is the benchmark argument, the
// slot in g_figures and the row number in the printed table.
struct LevelRow {
    EvaluationLevel level;
    int depth;
};

// The ten rows of the game's level table (evaluation level and depth).
constexpr std::array<LevelRow, 10> LEVELS = {{{EvaluationLevel::VeryBeginner, 1},
                                              {EvaluationLevel::VeryBeginner, 3},
                                              {EvaluationLevel::Beginner, 3},
                                              {EvaluationLevel::Basic, 4},
                                              {EvaluationLevel::Intermediate, 4},
                                              {EvaluationLevel::Intermediate, 7},
                                              {EvaluationLevel::Intermediate, 8},
                                              {EvaluationLevel::Advanced, 8},
                                              {EvaluationLevel::GrandMaster, 8},
                                              {EvaluationLevel::GrandMaster, 9}}};

using TorvaneBench::POSITIONS;

// Totals over one pass of all positions, except slowest, which is the longest single search.
// slowestFen points at a string literal in POSITIONS, so nothing here owns or frees it.
struct RowFigures {
    unsigned long long nodes = 0;
    double milliseconds = 0;
    double slowest = 0;
    const char* slowestFen = "";
};

// Carries the results from BM_LevelRow to the table in main. A row that a benchmark filter leaves
// out keeps its zeros and is still printed.
std::array<RowFigures, LEVELS.size()> g_figures;

void BM_LevelRow(benchmark::State& state) {
    const auto index = static_cast<std::size_t>(state.range(0));
    const LevelRow row = LEVELS[index];
    for (auto _ : state) {
        // Starts from zero in each iteration, so a repeated run replaces the figures of its row
        // instead of adding to them.
        RowFigures figures;
        for (const char* fen : POSITIONS) {
            // Setting up the game comes before the clock starts, so the row's own milliseconds
            // hold search time only. The time that the benchmark library reports includes it.
            AIController::NewGame(fen);
            const auto start = std::chrono::steady_clock::now();
            const AIResults result = AIController::GetBestMove(row.depth, row.level, SearchType::FixedDepth);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // A best move of 0 counts as no move and marks the row as failed. The loop still goes
            // through the remaining positions and stores their figures.
            if (result.BestMove == 0) {
                state.SkipWithError("a search returned no move");
            }
            figures.nodes += result.NodesSearched;
            figures.milliseconds += ms;
            if (ms > figures.slowest) {
                figures.slowest = ms;
                figures.slowestFen = fen;
            }
        }
        g_figures[index] = figures;
        state.counters["nodes"] = static_cast<double>(figures.nodes);
        state.counters["ms"] = figures.milliseconds;
        // Milliseconds become seconds first: 500,000 nodes in 250 ms are 500,000 / 0.25, or
        // 2,000,000 nodes per second.
        state.counters["nps"] = figures.nodes / (figures.milliseconds / 1000.0);
        state.counters["slowest_ms"] = figures.slowest;
    }
    state.SetLabel(std::string(EvaluationLevelName(row.level)) + " depth " + std::to_string(row.depth));
}

// DenseRange includes both ends, hence the size minus one: ten rows give the arguments 0 to 9. One
// iteration is already twenty searches.
BENCHMARK(BM_LevelRow)
    ->DenseRange(0, static_cast<int>(LEVELS.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (const char* fen : POSITIONS) {
        // Checks the whole table before any search, so a mistyped position ends the program with
        // exit code 1 instead of distorting the figures.
        if (!NotationUtility::IsValidFEN(fen)) {
            std::fprintf(stderr, "invalid bench position %s\n", fen);
            return 1;
        }
    }
    // Runs once ahead of the benchmarks, which keeps its cost out of the timed searches.
    AIController::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-4s %-13s %5s %12s %10s %10s %11s\n", "row", "level", "depth", "nodes", "ms", "nps",
                "slowest ms");
    // Goes through every row, whether or not it ran. The test for zero milliseconds below prints 0
    // for a row without figures, where the division would give NaN.
    for (std::size_t i = 0; i < LEVELS.size(); ++i) {
        const RowFigures& f = g_figures[i];
        std::printf("%-4zu %-13s %5d %12llu %10.1f %10.0f %11.1f\n", i, EvaluationLevelName(LEVELS[i].level),
                    LEVELS[i].depth, f.nodes, f.milliseconds,
                    f.milliseconds > 0 ? f.nodes / (f.milliseconds / 1000.0) : 0.0, f.slowest);
    }
    // The last row is the one reported, and the text below names its level and depth by hand, so a
    // change to the end of LEVELS needs the same change there.
    const RowFigures& top = g_figures.back();
    std::printf("slowest GrandMaster depth-9 search: %.1f ms (%s)\n", top.slowest, top.slowestFen);
    return 0;
}
