#pragma once

#include "game/api/OnlineServices.h"
#include "game/app/GameServices.h"
#include "platform/core/Object.h"

#include <string_view>

namespace Torvane::Platform {
class Scene;
class SceneManager;
} // namespace Torvane::Platform

namespace Torvane::Utility {
class EventExecutor;
}
namespace Torvane::Data {
class DataManager;
}
namespace Torvane::Localization {
class LocalizationManager;
}
namespace Torvane::Audio {
class AudioManager;
}
namespace Torvane::Gameplay::Core {
class GameplayManager;
}
namespace Torvane::Gameplay::TwoPlayers {
class OrientationController;
}
namespace Torvane::Gameplay::AI {
class AIManager;
}
namespace Torvane::Gameplay::Puzzles {
class PuzzlesManager;
}
namespace Torvane::Gameplay::Lessons {
class LearningLessonsManager;
}

namespace Torvane::App {

// The managers of the game scene, as the composition root built them.
struct GameScene {
    Platform::Handle<Utility::EventExecutor> executor;
    Platform::Handle<Data::DataManager> data;
    Platform::Handle<Localization::LocalizationManager> localization;
    Platform::Handle<Audio::AudioManager> audio;
    // "NetworkManager" (persistent), "NetworkStatusManager", "APIManager" and its modules.
    API::OnlineServices online;
    Platform::Handle<Gameplay::Core::GameplayManager> gameplay;
    Platform::Handle<Gameplay::TwoPlayers::OrientationController> orientation;
    Platform::Handle<Gameplay::AI::AIManager> ai;
    Platform::Handle<Gameplay::Puzzles::PuzzlesManager> puzzles;
    Platform::Handle<Gameplay::Lessons::LearningLessonsManager> lessons;
};

// The composition root: the one place that builds every manager of the game scene, in this order, each
// with the services it uses handed in:
//   1. the per-runtime faces: the preference store and the device language behind GamePreferences;
//   2. "EventExecutor"        - the main-thread queue of the runtime;
//   3. "DataManager"          - the data folder, the device id, the non-fatal reporter;
//   4. "LocalizationManager"  - HTTP client and address, data folder, device language, breadcrumbs;
//   5. "AudioManager"         - the audio engine;
//   6. the online services    - game server settings, HTTP client, A/B tests, connectivity probe
//      ("NetworkManager", "NetworkStatusManager", "APIManager");
//   7. "GameplayManager", "OrientationController";
//   8. "AIManager"            - the searches of the computer player and the hints, breadcrumbs;
//   9. "PuzzlesManager"       - the puzzle collections named by the puzzles configuration, the non-fatal
//      reporter; "LearningLessonsManager" - the lesson table (both read the data manager's containers).
// Each manager sits on a root object of its own name. Called from a scene builder, the managers wake when
// the scene loads; on a live scene they wake at once. Main thread only.
GameScene BuildGameScene(Platform::Scene& scene, const GameServices& services);

// Registers the scene `name` built by BuildGameScene with these services.
void RegisterGameScene(Platform::SceneManager& scenes, std::string_view name, GameServices services);

inline constexpr std::string_view GAME_SCENE = "Game";

} // namespace Torvane::App
