// The computer's turn as the player meets it, headless on the manual clock. The clock follows real time
// while a search request is open (so its length counts as it would on screen) and jumps a frame at a time
// otherwise (the game's fixed waits are game time anyway). Prints:
// - the main thread's frame work (p50, p99, max) while the computer searches at the top level row;
// - the time from the player's move to the computer's move at each level row over twenty middle-game
//   positions, the 0.6 s pause and the 1.6 s floor included.

#include "MiddleGamePositions.h"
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

using TorvaneBench::POSITIONS;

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
