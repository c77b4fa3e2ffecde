// The start-up as a player meets it: from the process's start to the first drawn frame of the main menu,
// on the real clock at 60 frames a second, drawing every frame headless at the phone shape, on a fresh
// data folder and offline. The loader keeps its screen up for at least 2 s, so the target is under 2.5 s.
// Also the peak memory of the process once the menu shows (the AI's hash tables are most of it).

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/app/GameScene.h"
#include "game/core/GameDataInitManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Screen.h"

namespace {

using namespace Torvane;

// Seconds since the process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    char stat[1024] = {};
    std::FILE* statFile = std::fopen("/proc/self/stat", "r");
    if (statFile == nullptr) return 0.0;
    const std::size_t read = std::fread(stat, 1, sizeof(stat) - 1, statFile);
    std::fclose(statFile);
    stat[read] = '\0';
    // Field 22 (the start in clock ticks after boot) is the 20th after the name in parentheses.
    const char* cursor = std::strrchr(stat, ')');
    for (int field = 0; cursor != nullptr && field < 20; ++field) cursor = std::strchr(cursor + 1, ' ');
    if (cursor == nullptr) return 0.0;
    const double startTicks = std::strtod(cursor + 1, nullptr);
    double uptime = 0.0;
    if (std::FILE* uptimeFile = std::fopen("/proc/uptime", "r")) {
        if (std::fscanf(uptimeFile, "%lf", &uptime) != 1) uptime = 0.0;
        std::fclose(uptimeFile);
    }
    return uptime - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// True once the main menu is on screen (while this build registers no main menu, once the data set-up has
// asked the screen manager for it).
bool MenuShown(Platform::Runtime& runtime) {
    const auto* screens = runtime.FindFirstObjectByType<UI::ScreenManager>();
    if (screens != nullptr && screens->currentScreen() == UI::ScreenType::MainMenu) return true;
    const auto* init = runtime.FindFirstObjectByType<Data::GameDataInitManager>();
    return init != nullptr && init->IsDone() &&
           (screens == nullptr || screens->GetScreenRef(UI::ScreenType::MainMenu) == nullptr);
}

void BM_StartUpToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("torvane-startup-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        double toMenu = 0.0;
        {
            Platform::Runtime runtime;
            App::GameServices services;
            services.dataFolder = folder;
            services.preferences = std::make_shared<Platform::PreferenceStore>(folder / "preferences.json");
            services.audio =
                std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
            services.app = {"startup-bench", "en"};
            auto renderer = Platform::HeadlessRenderer::Create(414, 896);
            Platform::Screen::SetSize(414, 896);
            Platform::SceneDrawer drawer;
            bool drawnAfterMenu = false;
            double firstFrame = -1.0;
            Platform::ServiceRegistration draw =
                runtime.RegisterService(Platform::ServicePhase::Render, "SceneDrawer", [&] {
                    drawer.DrawFrame(*renderer.Value(), runtime);
                    if (firstFrame < 0.0) firstFrame = SecondsSinceProcessStart();
                    if (MenuShown(runtime)) drawnAfterMenu = true;
                });
            App::RegisterStartupScenes(runtime.Scenes(), std::move(services));
            runtime.Scenes().LoadScene(App::LOADING_SCENE);
            runtime.RunRealtime(
                [&] { return !drawnAfterMenu && runtime.GetTime().RealtimeSinceStartup() < 30.0; });
            toMenu = SecondsSinceProcessStart();
            state.counters["process_start_to_first_frame_s"] = firstFrame;
        }
        std::filesystem::remove_all(folder);
        state.SetIterationTime(toMenu);
        state.counters["process_start_to_menu_s"] = toMenu;
        state.counters["peak_rss_MB"] = PeakResidentMegabytes();
        std::printf("start-up: process start to the first frame of the main menu %.3f s (target < 2.5 s), "
                    "peak memory at the menu %.1f MB\n",
                    toMenu, PeakResidentMegabytes());
    }
}
// One run: the process starts only once, and the engine's tables are built once per process.
BENCHMARK(BM_StartUpToMainMenu)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
