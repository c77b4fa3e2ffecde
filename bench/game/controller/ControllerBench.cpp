// The computer's turn as the player meets it, headless on the manual clock. The clock follows real time
// while a search request is open (so its length counts as it would on screen) and jumps a frame at a time
// otherwise (the game's fixed waits are game time anyway). Prints:
// - the main thread's frame work (p50, p99, max) while the computer searches at the top level row;
// - the time from the player's move to the computer's move at each level row over twenty middle-game
//   positions, the 0.6 s pause and the 1.6 s floor included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIController.h"
#include "engine/NotationUtility.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/ai/AIPlayer.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"

namespace {

using namespace Torvane;
using Clock = std::chrono::steady_clock;
using TorvaneEngine::AI::AIController;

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

class Human final : public Gameplay::Core::ChessPlayer {
public:
    bool IsInteractable() const override { return true; }
};

class BenchController final : public Gameplay::Core::GameController {
public:
    std::shared_ptr<Human> human = std::make_shared<Human>();
    std::shared_ptr<Gameplay::AI::AIPlayer> computer = std::make_shared<Gameplay::AI::AIPlayer>();

protected:
    std::uint8_t GetPerspective() const override { return 1; }
    UI::ScreenType GetAttachedScreen() const override { return UI::ScreenType::Game; }
    std::int32_t GetSaveSlot() const override { return 0; }
    Gameplay::Core::GameConfig GetGameConfig() override { return {human, computer}; }
    std::shared_ptr<Gameplay::Core::IEndGameValidator> GetGameValidator() override { return nullptr; }
    bool CanUseAI() const override { return true; }
};

struct Run {
    Platform::HeadlessHarness harness;
    BenchController* controller = nullptr;
    std::vector<double> searchFrameMs;

    // One frame: the clock follows real time while the engine searches, else it moves one frame on.
    void Frame(Clock::time_point& last) {
        // A request counts from its scheduling: a worker that is slow to start is part of the wait.
        const auto* manager =
            Gameplay::AI::AIManager::HasInstance() ? Gameplay::AI::AIManager::Instance() : nullptr;
        const bool searching = AIController::IsBusy() || (manager && manager->PendingRequests() > 0);
        const auto begin = Clock::now();
        const double real = std::chrono::duration<double>(begin - last).count();
        harness.GetClock().Advance(searching ? real : harness.FrameInterval());
        harness.GetRuntime().Frame();
        const auto end = Clock::now();
        if (searching)
            searchFrameMs.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        last = begin;
    }

    double GameTime() const { return harness.GetTime().UnscaledTime(); }

    // Plays the human's first legal move and steps until the computer has answered; the game time it took.
    double HumanMoveThenAnswer() {
        const auto moves = controller->AllLegalMoves();
        const double start = GameTime();
        controller->PlayMove(moves.front(), *controller->human);
        auto last = Clock::now();
        while (controller->sideToMove() != 1 || controller->IsMoveInPipeline()) Frame(last);
        return GameTime() - start;
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_MoveToMove(benchmark::State& state) {
    const int row = static_cast<int>(state.range(0));
    std::vector<double> times;
    std::vector<double> frames;
    for (auto _ : state) {
        for (const char* fen : POSITIONS) {
            Run run;
            run.harness.GetRuntime().Jobs().SetMode(Platform::JobMode::Worker);
            auto store = std::make_shared<Platform::PreferenceStore>(std::filesystem::temp_directory_path() /
                                                                     "torvane-controller-bench-prefs.json");
            Data::GamePreferences::SetStore(store);
            Data::GamePreferences::SetSelectedAILevelIndex(static_cast<std::uint8_t>(row));
            auto& scene = run.harness.ActiveScene();
            scene.CreateObject("gameplay")
                .AddComponent<Gameplay::Core::GameplayManager>()
                .ChangeGameMode(Gameplay::GameMode::Puzzles);
            scene.CreateObject("ai").AddComponent<Gameplay::AI::AIManager>();
            const std::string text = fen;
            Gameplay::Core::ChessFENProvider::SetPuzzleSource([text] { return std::string(text); });
            run.controller = &scene.CreateObject("controller").AddComponent<BenchController>();
            run.controller->StartGame();
            auto last = Clock::now();
            while (!run.controller->gameStarted()) run.Frame(last);
            run.HumanMoveThenAnswer(); // the computer's first move of a game is a book or random one
            run.searchFrameMs.clear();
            times.push_back(run.HumanMoveThenAnswer());
            frames.insert(frames.end(), run.searchFrameMs.begin(), run.searchFrameMs.end());
        }
    }
    const auto& level = Gameplay::AI::AIParameters::LevelAt(row);
    state.counters["median_s"] = Percentile(times, 0.5);
    state.counters["slowest_s"] = Percentile(times, 1.0);
    state.counters["frame_p50_us"] = 1000.0 * Percentile(frames, 0.5);
    state.counters["frame_p99_us"] = 1000.0 * Percentile(frames, 0.99);
    state.counters["frame_max_us"] = 1000.0 * Percentile(frames, 1.0);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.SetLabel(std::string(TorvaneEngine::AI::EvaluationLevelName(level.evaluationLevel)) + " depth " +
                   std::to_string(level.depth));
}

BENCHMARK(BM_MoveToMove)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    Platform::Log::SetOutputEnabled(std::getenv("TORVANE_BENCH_LOG") != nullptr);
    AIController::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
