#pragma once

#include "game/api/OnlineServices.h"
#include "game/app/GameServices.h"
#include "game/core/StartupModule.h"
#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Torvane::Platform {
class Scene;
class SceneManager;
} // namespace Torvane::Platform

namespace Torvane::Utility {
class EventExecutor;
}
namespace Torvane::Data {
class DataManager;
class GameDataInitManager;
} // namespace Torvane::Data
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
namespace Torvane::Gameplay::Common {
class GameplayGameController;
}
namespace Torvane::Gameplay::GameView {
class GameViewGameController;
}
namespace Torvane::GameEvents {
class HorseRaceEventHandler;
class GameEventsManager;
} // namespace Torvane::GameEvents
namespace Torvane::Rewards {
class RewardsManager;
}
namespace Torvane::Gameplay::Puzzles {
class PuzzlesManager;
}
namespace Torvane::Gameplay::Lessons {
class LearningLessonsManager;
class LessonPlay;
} // namespace Torvane::Gameplay::Lessons
namespace Torvane::UI {
class ScreenManager;
}
namespace Torvane::Rating {
class AppRatingManager;
}
namespace Torvane::Analytics {
class AnalyticsManager;
}
namespace Torvane::Consent {
class ConsentManager;
}
namespace Torvane::Ads {
class AdsManager;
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
    // The play screen's and the replay screen's controllers, also held by the gameplay manager.
    Platform::Handle<Gameplay::Common::GameplayGameController> play;
    Platform::Handle<Gameplay::GameView::GameViewGameController> replay;
    Platform::Handle<GameEvents::HorseRaceEventHandler> horseRace;
    Platform::Handle<GameEvents::GameEventsManager> events;
    Platform::Handle<Rewards::RewardsManager> rewards;
    Platform::Handle<Gameplay::Puzzles::PuzzlesManager> puzzles;
    Platform::Handle<Gameplay::Lessons::LearningLessonsManager> lessons;
    // "LessonPlay": the lesson mode of the play controller, as the game screen runs it.
    Platform::Handle<Gameplay::Lessons::LessonPlay> lessonPlay;
    // "ScreenManager" with every registered screen and dialog (game/app/ScreenRegistry.h).
    Platform::Handle<UI::ScreenManager> screens;
    // "AppRatingManager": the store-review prompt after games.
    Platform::Handle<Rating::AppRatingManager> rating;
    Platform::Handle<Analytics::AnalyticsManager> analytics;
    // Persistent: survives scene changes.
    Platform::Handle<Consent::ConsentManager> consent;
    // Persistent: survives scene changes.
    Platform::Handle<Ads::AdsManager> ads;
    // "GameDataInitManager": resumes the saved game or opens the main menu once the start-up hands over.
    Platform::Handle<Data::GameDataInitManager> dataInit;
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
//   9. "HorseRaceEventHandler", "GameEventsManager" - the race settings asset; the event containers join
//      the data manager's late containers; "RewardsManager"; "PuzzlesManager" - the puzzle collections
//      named by the puzzles configuration, the non-fatal reporter; "LearningLessonsManager" - the lesson
//      table; the puzzle mode on the play controller (a finished puzzle opens its dialog through the screen
//      manager) and "LessonPlay" - the lesson mode on it.
//  10. "ScreenManager"        - every screen and dialog of the registry table, the header and the blocker,
//      sharing one screen context (records, texts, audio, the ad gate, the manager), breadcrumbs;
//      "AppRatingManager" - the store-review prompt (the desktop's store page), over the rating dialogs.
//  11. "AnalyticsManager"     - analytics with crash reports, attribution, the advertising id;
//  12. "ConsentManager"       - the consent platform (after the online services: it follows sessions);
//  13. "AdsManager"           - the ad SDKs and units; starts on the consent flow's ready event;
//  14. "GameDataInitManager"  - after the start-up's hand-over, the saved game of slot 0 or the main menu,
//      through the screen manager (and the controllers, once they bind `startSavedGame`).
// Each manager sits on a root object of its own name. Called from a scene builder, the managers wake when
// the scene loads; on a live scene they wake at once. Main thread only.
GameScene BuildGameScene(Platform::Scene& scene, const GameServices& services);

// Registers the scene `name` built by BuildGameScene with these services.
void RegisterGameScene(Platform::SceneManager& scenes, std::string_view name, GameServices services);

inline constexpr std::string_view GAME_SCENE = "Game";
inline constexpr std::string_view LOADING_SCENE = "Loading";

// The start-up modules in the order the loader runs them: "CoreModule" and "DataManager" (core: never
// skipped, their failure stops the start-up), "APIManager" (waits on the network: may time out). Each finds
// its manager when it runs, in the game scene that loads before them. A new module is one line here.
std::vector<Core::StartupModule> StartupModules(const GameServices& services);

// The game's two scenes: LOADING_SCENE (the loading screen, the loader with StartupModules, the persistent
// "GameManager") and GAME_SCENE (BuildGameScene). Loading LOADING_SCENE starts the game.
void RegisterStartupScenes(Platform::SceneManager& scenes, GameServices services);
// The same with another module list (tests put modules that fail or hang in it).
void RegisterStartupScenes(Platform::SceneManager& scenes, GameServices services,
                           std::vector<Core::StartupModule> modules);

} // namespace Torvane::App
