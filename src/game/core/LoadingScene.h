#pragma once

#include "game/core/StartupModule.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {
class Scene;
}

namespace Torvane::Core {

class GameManager;
class LoadingScreen;
class ModuleLoader;

// Above every canvas of the game scene, which loads beneath the loading screen.
inline constexpr int LOADING_SORT_ORDER = 30000;

struct LoadingSceneOptions {
    // The start-up modules in the order they run.
    std::vector<StartupModule> modules;
    // The scene that takes over once the modules are done.
    std::string gameScene = "Game";
    // The crash reporter's non-fatal report (failed modules, a failed quit).
    std::function<void(const std::string&)> reportNonFatal;
    // The loader's shared network time-out and minimum duration, in seconds.
    float timeout = 5.0f;
    float minimumTime = 2.0f;
};

struct LoadingScene {
    GameManager* gameManager = nullptr;
    ModuleLoader* loader = nullptr;
    LoadingScreen* screen = nullptr;
};

// The first scene: "GameManager" (persistent), "ModuleLoader" and "LoadingScreen" with its camera, logo,
// progress bar and the error panel of a failed start-up. Main thread only.
LoadingScene BuildLoadingScene(Platform::Scene& scene, LoadingSceneOptions options);

} // namespace Torvane::Core
