// Searches a fixed set of middle-game positions at every level row of the game's level table and prints
// nodes, milliseconds and nodes per second per row, plus the slowest search of the top row.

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

constexpr std::array<const char*, 20> POSITIONS = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2P2N2/PP1P1PPP/RNBQK2R w KQkq - 1 5",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "rnbq1rk1/ppp1bppp/4pn2/3p2B1/2PP4/2N2N2/PP2PPPP/R2QKB1R w KQ - 4 6",
    "r2q1rk1/pp1bbppp/2nppn2/8/3NP3/2N1B3/PPPQBPPP/R3K2R w KQ - 4 9",
    "r1bq1rk1/pp3ppp/2nbpn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "r3k2r/pp1bqppp/2n1pn2/2bp4/3P4/2NBPN2/PPQ2PPP/R1B2RK1 w kq - 0 10",
    "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 8 13",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bqr1k1/pp1nbppp/2p2n2/3p2B1/3P4/2NBPN2/PPQ2PPP/R3K2R w KQ - 6 10",
    "2r2rk1/pp2qppp/2n1pn2/3p4/3P4/2PBPN2/P4PPP/R2Q1RK1 w - - 0 14",
    "r2qr1k1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 4 12",
    "rn1qkb1r/pp2pppp/2p2n2/5b2/P1pP4/2N2N2/1P2PPPP/R1BQKB1R w KQkq - 1 6",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 2 7",
    "3r1rk1/p4ppp/1qp1pn2/8/2PP4/1P2Q3/P4PPP/3R1RK1 w - - 0 20",
    "r4rk1/pp3ppp/2n1b3/q1pp4/3P4/P1P1PN2/2Q2PPP/R3KB1R w KQ - 0 13",
    "2kr3r/ppp2ppp/2n1bn2/2b1p3/4P3/2N1BN2/PPP1BPPP/R4RK1 w - - 4 10",
    "r1q2rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PNBPN2/PB3PPP/R2Q1RK1 w - - 0 10",
};

struct RowFigures {
    unsigned long long nodes = 0;
    double milliseconds = 0;
    double slowest = 0;
    const char* slowestFen = "";
};

std::array<RowFigures, LEVELS.size()> g_figures;

void BM_LevelRow(benchmark::State& state) {
    const auto index = static_cast<std::size_t>(state.range(0));
    const LevelRow row = LEVELS[index];
    for (auto _ : state) {
        RowFigures figures;
        for (const char* fen : POSITIONS) {
            AIController::NewGame(fen);
            const auto start = std::chrono::steady_clock::now();
            const AIResults result = AIController::GetBestMove(row.depth, row.level, SearchType::FixedDepth);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
        state.counters["nps"] = figures.nodes / (figures.milliseconds / 1000.0);
        state.counters["slowest_ms"] = figures.slowest;
    }
    state.SetLabel(std::string(EvaluationLevelName(row.level)) + " depth " + std::to_string(row.depth));
}

BENCHMARK(BM_LevelRow)
    ->DenseRange(0, static_cast<int>(LEVELS.size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    for (const char* fen : POSITIONS) {
        if (!NotationUtility::IsValidFEN(fen)) {
            std::fprintf(stderr, "invalid bench position %s\n", fen);
            return 1;
        }
    }
    AIController::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-4s %-13s %5s %12s %10s %10s %11s\n", "row", "level", "depth", "nodes", "ms", "nps",
                "slowest ms");
    for (std::size_t i = 0; i < LEVELS.size(); ++i) {
        const RowFigures& f = g_figures[i];
        std::printf("%-4zu %-13s %5d %12llu %10.1f %10.0f %11.1f\n", i, EvaluationLevelName(LEVELS[i].level),
                    LEVELS[i].depth, f.nodes, f.milliseconds,
                    f.milliseconds > 0 ? f.nodes / (f.milliseconds / 1000.0) : 0.0, f.slowest);
    }
    const RowFigures& top = g_figures.back();
    std::printf("slowest GrandMaster depth-9 search: %.1f ms (%s)\n", top.slowest, top.slowestFen);
    return 0;
}
