// The frame work of a screen transition in the real game scene: the main menu fading out while the
// developer screen (or, in release builds, the menu itself again) fades in, the header over both. Prints
// the cost of the transition call and of one frame of the running fade (updates, tweens, and the
// drawing's own work: the output clips every quad, so no pixel filling is counted).
#include "game/app/GameScene.h"
#include "game/data/manager/DataManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

using namespace Torvane;

namespace {

struct GameRig {
    GameRig() {
        Platform::Log::SetOutputEnabled(false);
        folder = std::filesystem::temp_directory_path() / fmt::format("torvane-bench-{}", ::getpid());
        std::filesystem::create_directories(folder);
        App::GameServices services;
        services.dataFolder = folder;
        services.preferences = std::make_shared<Platform::PreferenceStore>(folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"bench", "en"};
        App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
        (void)harness.Scenes().LoadScene(std::string(App::GAME_SCENE));
        Platform::Task<> loading = Data::DataManager::Instance()->Initialize();
        harness.RunUntil([&] { return loading.IsCompleted(); }, 600);
        harness.Step(5);
        screens = UI::ScreenManager::Instance();
        screens->ShowScreen(UI::ScreenType::MainMenu);
        harness.RunFor(0.5);
        const bool devTools = screens->GetScreenRef(UI::ScreenType::DEVELOPER_TOOLS) != nullptr;
        other = devTools ? UI::ScreenType::DEVELOPER_TOOLS : UI::ScreenType::MainMenu;
    }
    ~GameRig() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Closes the top screen and shows the other one (or the menu again).
    void Transition() {
        const UI::ScreenType next =
            screens->currentScreen() == UI::ScreenType::MainMenu ? other : UI::ScreenType::MainMenu;
        screens->CloseScreen(1);
        screens->ShowScreen(next);
    }

    std::filesystem::path folder;
    Platform::HeadlessHarness harness;
    UI::ScreenManager* screens = nullptr;
    UI::ScreenType other = UI::ScreenType::MainMenu;
};

void BM_TransitionCall(benchmark::State& state) {
    GameRig rig;
    for (auto _ : state) rig.Transition();
}

void BM_TransitionFrame(benchmark::State& state) {
    GameRig rig;
    auto renderer = Platform::HeadlessRenderer::Create(414, 896).ValueOr(nullptr);
    Platform::SceneDrawer drawer;
    int frame = 0;
    for (auto _ : state) {
        // A new transition every 12 frames (0.2 s), so that every measured frame is inside a fade.
        if (frame++ % 12 == 0) rig.Transition();
        rig.harness.Step();
        renderer->BeginFrame({0, 0, 0, 1});
        renderer->SetClip(Platform::Rect{0, 0, 1, 1});
        benchmark::DoNotOptimize(drawer.Draw(*renderer, rig.harness.GetRuntime()));
        renderer->EndFrame();
    }
}

} // namespace

BENCHMARK(BM_TransitionCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransitionFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
