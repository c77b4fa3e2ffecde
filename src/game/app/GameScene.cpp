#include "game/app/GameScene.h"

#include "game/ads/AdsGate.h"
#include "game/ads/AdsManager.h"
#include "game/ads/house/HouseAdViews.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/api/APIManager.h"
#include "game/api/GameplayAPI.h"
#include "game/app/LocalizationServices.h"
#include "game/app/PlatformAudio.h"
#include "game/app/ScreenRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/consent/ConsentManager.h"
#include "game/core/CoreModule.h"
#include "game/core/EventExecutor.h"
#include "game/core/GameDataInitManager.h"
#include "game/core/LoadingScene.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/gameview/GameViewGameController.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "game/gameplay/lessons/LessonPlay.h"
#include "game/gameplay/puzzles/PuzzlePlay.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/localization/LocalizationManager.h"
#include "game/network/ServiceHooks.h"
#include "game/rating/AppRatingManager.h"
#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/unlockables/UnlockeablesController.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace Torvane::App {

namespace {

template <class T>
Platform::Handle<T> HandleOf(T& component) {
    return Platform::Handle<T>::From(component);
}

// A start-up module's manager; its absence fails the module.
template <class T>
T& Require(std::string_view name) {
    T* manager = T::Instance();
    if (manager == nullptr) throw std::runtime_error(fmt::format("no {} in the game scene", name));
    return *manager;
}

// The per-runtime faces the managers read while they wake: the preference store and the device language.
void InstallFaces(const GameServices& services) {
    if (services.preferences) Data::GamePreferences::SetStore(services.preferences);
    const std::string systemLanguage = services.app.systemLanguage;
    Data::GamePreferences::SetDeviceLanguageSource([systemLanguage] {
        return static_cast<std::uint8_t>(Localization::LocalizationManager::GetAppLanguage(systemLanguage));
    });
}

} // namespace

GameScene BuildGameScene(Platform::Scene& scene, const GameServices& services) {
    using Localization::LocalizationManager;

    // 1. The faces the managers read while they wake.
    InstallFaces(services);

    GameScene built;
    // 2. The queue other threads hand their results to; it exists before anything could post.
    built.executor = HandleOf(scene.CreateObject("EventExecutor").AddComponent<Utility::EventExecutor>());

    // 3. The data: the other managers read its containers when they start.
    Data::DataManager::Services data;
    data.dataFolder = services.dataFolder;
    data.deviceId = services.app.deviceId;
    data.reportNonFatal = services.reportNonFatal;
    built.data = HandleOf(scene.CreateObject("DataManager").AddComponent<Data::DataManager>(std::move(data)));

    // 4. The texts.
    LocalizationManager::Services texts = GameLocalizationServices(services.languageServerUrl, services.http);
    if (services.languageDownloader)
        texts.downloader = services.languageDownloader;
    else if (!services.http)
        texts.downloader.reset();
    if (!services.dataFolder.empty()) texts.dataFolder = services.dataFolder;
    texts.deviceLanguageCode = Localization::TableCodeOfSystemCode(services.app.systemLanguage);
    texts.breadcrumb = services.breadcrumb;
    built.localization = HandleOf(
        scene.CreateObject("LocalizationManager").AddComponent<LocalizationManager>(std::move(texts)));

    // 5. The sound.
    std::shared_ptr<Platform::AudioEngine> audio = services.audio;
    if (!audio)
        audio = std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
    built.audio = HandleOf(
        AddPlatformAudioManager(scene.CreateObject("AudioManager"), audio, Audio::AudioSettings::Load()));

    // 6. The game server; the data manager exists before these start.
    API::OnlineServicesOptions online = services.online;
    if (!online.client) online.client = services.http;
    built.online = API::InstallOnlineServices(scene, std::move(online));

    // 7. The play.
    built.gameplay =
        HandleOf(scene.CreateObject("GameplayManager").AddComponent<Gameplay::Core::GameplayManager>());
    built.orientation = HandleOf(scene.CreateObject("OrientationController")
                                     .AddComponent<Gameplay::TwoPlayers::OrientationController>());

    // 8. The computer's searches.
    Gameplay::AI::AIManager::Services ai;
    ai.breadcrumb = services.breadcrumb;
    built.ai = HandleOf(scene.CreateObject("AIManager").AddComponent<Gameplay::AI::AIManager>(std::move(ai)));

    // 8b. The play and replay controllers; their screens hand them the board views.
    built.play = HandleOf(scene.CreateObject("GameplayGameController")
                              .AddComponent<Gameplay::Common::GameplayGameController>());
    built.replay = HandleOf(scene.CreateObject("GameViewGameController")
                                .AddComponent<Gameplay::GameView::GameViewGameController>());
    built.gameplay->SetControllers(built.play, built.replay);

    // 9. The weekly race and the rewards; their containers load with the data manager's late ones.
    built.data->AddLateContainer(GameEvents::EventContainers::gameEventsData());
    built.data->AddLateContainer(GameEvents::EventContainers::horseRaceData());
    // The race asks the screen manager through lookups, so it does not depend on which is built first.
    GameEvents::HorseRaceEventHandler::Services race;
    race.isRaceScreenDisplayed = [] {
        return UI::ScreenManager::HasInstance() &&
               UI::ScreenManager::Instance()->isDisplayingScreen(UI::ScreenType::HorseRaceEventScreen, false);
    };
    race.showScreen = [](UI::ScreenType type) {
        if (UI::ScreenManager::HasInstance()) UI::ScreenManager::Instance()->ShowScreen(type);
    };
    race.closeTopScreen = [] {
        if (UI::ScreenManager::HasInstance()) UI::ScreenManager::Instance()->CloseScreen(1);
    };
    built.horseRace = HandleOf(scene.CreateObject("HorseRaceEventHandler")
                                   .AddComponent<GameEvents::HorseRaceEventHandler>(std::move(race)));
    built.events = HandleOf(
        scene.CreateObject("GameEventsManager").AddComponent<GameEvents::GameEventsManager>(built.horseRace));
    built.rewards = HandleOf(scene.CreateObject("RewardsManager").AddComponent<Rewards::RewardsManager>());
    // The play controller's end-of-game calls: the race point, the rewarded ad's readiness for the revive
    // offer, and the hint unlock after each win against the computer. The race brings its opponents up to
    // now before it decides whether the game scores, so asking is scoring: one call books the point.
    Gameplay::Common::EndGameServices endGame;
    const Platform::Handle<GameEvents::HorseRaceEventHandler> raceHandler = built.horseRace;
    endGame.raceCanAddScore = [raceHandler](bool victory) {
        GameEvents::HorseRaceEventHandler* handler = raceHandler.Get();
        return handler != nullptr && handler->ScorePlayerGame(victory);
    };
    endGame.rewardedReady = [] { return Rewards::RewardedAds::IsReady_Rewarded(); };
    built.play->SetEndGameServices(std::move(endGame));
    built.play->SetVictoryListener([] { Unlockeables::UnlockeablesController::Default().UpdateData(); });
    // The puzzles and the lessons.
    Gameplay::Puzzles::PuzzlesManager::Services puzzles;
    if (auto configuration = Gameplay::Puzzles::PuzzlesConfiguration::Load())
        puzzles.configuration = std::move(configuration).Value();
    else
        Platform::Log::Error(fmt::format("[PuzzlesManager] {}", configuration.Message()));
    puzzles.reportNonFatal = services.reportNonFatal;
    built.puzzles = HandleOf(scene.CreateObject("PuzzlesManager")
                                 .AddComponent<Gameplay::Puzzles::PuzzlesManager>(std::move(puzzles)));
    Gameplay::Lessons::LearningLessonsManager::Services lessons;
    if (auto table = Gameplay::Lessons::TutorialLessonSettings::Load())
        lessons.tutorialSettings = std::move(table).Value();
    else
        Platform::Log::Error(fmt::format("[LearningLessonsManager] {}", table.Message()));
    built.lessons =
        HandleOf(scene.CreateObject("LearningLessonsManager")
                     .AddComponent<Gameplay::Lessons::LearningLessonsManager>(std::move(lessons)));
    // Their play modes on the play controller: a solved puzzle is reported to the server, a lesson runs its
    // steps. A finished puzzle goes on to the game overview through the game screen, which is why no
    // puzzle dialog is opened here.
    Gameplay::Puzzles::PuzzlePlayServices puzzlePlay;
    puzzlePlay.reportPuzzlePlayed = [] {
        if (API::GameplayAPI* api = API::APIManager::gameplayAPI()) api->CallAPI_PuzzlePlayed();
    };
    Gameplay::Puzzles::InstallPuzzlePlay(*built.play.Get(), std::move(puzzlePlay));
    built.lessonPlay =
        HandleOf(scene.CreateObject("LessonPlay").AddComponent<Gameplay::Lessons::LessonPlay>());
    built.lessonPlay->Bind(built.play);

    // 10. The screens; the first one is shown by the start-up.
    ScreenServices screens;
    screens.breadcrumb = services.breadcrumb;
    // The ad gate: the one the services bring, else the gate over the ads of step 13 for the screens and the
    // rewards; none without the mediation SDK.
    screens.ads = services.adGate;
    if (!screens.ads && services.sdk.mediation) {
        auto adGate = std::make_shared<Ads::AdsGate>();
        screens.ads = adGate;
        Ads::AdsGate::InstallRewardedSeam(adGate);
    }
    screens.data = built.data.Get();
    // A menu start begins the play controller's game; the game screen hands it its board when it starts.
    const Platform::Handle<Gameplay::Common::GameplayGameController> playController = built.play;
    screens.startGame = [playController] {
        if (Gameplay::Common::GameplayGameController* controller = playController.Get())
            controller->StartGame();
    };
    built.screens = BuildScreens(scene, screens);
    // 10b. The store-review prompt; it hands itself to the rating dialogs when it starts.
    built.rating = HandleOf(scene.CreateObject("AppRatingManager").AddComponent<Rating::AppRatingManager>());
    // The house network draws its ads on views of the screens' own kind.
    if (services.sdk.house)
        if (const UI::ScreenBase* header =
                built.screens.Get() ? built.screens.Get()->headerScreen() : nullptr)
            services.sdk.house->SetPresenter(Ads::House::BuildHouseAdViews(scene, header->Context()));

    // 11. The reports.
    Analytics::AnalyticsManager::Services reports{services.sdk.analytics, services.sdk.attribution,
                                                  services.sdk.advertisingId};
    built.analytics = HandleOf(
        scene.CreateObject("AnalyticsManager").AddComponent<Analytics::AnalyticsManager>(std::move(reports)));

    // 12. The consent; it survives scene changes.
    Consent::ConsentManager::Services consent{services.sdk.consent, services.consentFlowWithoutServer,
                                              services.consentPlatformWithoutServer};
    built.consent = HandleOf(
        scene.CreateObject("ConsentManager").AddComponent<Consent::ConsentManager>(std::move(consent)));

    // 13. The ads; they survive scene changes and start once consent is settled.
    if (services.sdk.mediation) {
        Ads::AdsManager::Services ads{services.sdk.mediation,
                                      services.sdk.headerBidding,
                                      services.sdk.secondNetwork,
                                      Ads::AdsSettings::Load(),
                                      {},
                                      services.sdk.adQuality};
        built.ads = HandleOf(scene.CreateObject("AdsManager").AddComponent<Ads::AdsManager>(std::move(ads)));
    }
    // 14. The data set-up after the start-up's hand-over: the saved game of slot 0, or the main menu. The
    // play and replay controllers bind `startSavedGame` when they join; until then a saved game is kept.
    Data::GameDataInitManager::Hooks init;
    const Platform::Handle<UI::ScreenManager> manager = built.screens;
    init.canShowScreen = [manager](UI::ScreenType type) {
        const UI::ScreenManager* live = manager.Get();
        return live != nullptr && live->GetScreenRef(type) != nullptr;
    };
    init.showScreen = [manager](UI::ScreenType type) {
        if (UI::ScreenManager* live = manager.Get()) live->ShowScreen(type, false);
    };
    const Platform::Handle<Gameplay::Core::GameController> play = built.play;
    const Platform::Handle<Gameplay::Core::GameController> replay = built.replay;
    const Platform::Handle<Gameplay::Core::GameplayManager> gameplay = built.gameplay;
    init.startSavedGame = [play, replay, gameplay](const Gameplay::Data::ChessGameData& game) {
        using Outcome = Data::GameDataInitManager::ResumeOutcome;
        Gameplay::Core::GameController* controller = game.targetScreen == UI::ScreenType::Game ? play.Get()
                                                     : game.targetScreen == UI::ScreenType::GameView
                                                         ? replay.Get()
                                                         : nullptr;
        if (controller == nullptr) return Outcome::NotYet;
        if (!Gameplay::Puzzles::CanResumeSavedGame(game)) return Outcome::Dropped;
        // The controller reads the mode when it sets the game up.
        if (Gameplay::Core::GameplayManager* modes = gameplay.Get())
            modes->ChangeGameMode(game.targetGameMode);
        controller->StartGame();
        return Outcome::Started;
    };
    built.dataInit = HandleOf(
        scene.CreateObject("GameDataInitManager").AddComponent<Data::GameDataInitManager>(std::move(init)));
    return built;
}

void RegisterGameScene(Platform::SceneManager& scenes, std::string_view name, GameServices services) {
    scenes.RegisterScene(std::string(name), [services = std::move(services)](Platform::Scene& scene) {
        BuildGameScene(scene, services);
    });
}

std::vector<Core::StartupModule> StartupModules(const GameServices& /*services*/) {
    using Core::ModuleKind;
    return {
        {"CoreModule", ModuleKind::Core, [] { return Core::CoreModule::Initialize(); }},
        {"DataManager", ModuleKind::Core,
         [] { return Require<Data::DataManager>("DataManager").Initialize(); }},
        {"APIManager", ModuleKind::NetworkWaiting,
         [] { return Require<API::APIManager>("APIManager").Initialize(); }},
        {"AnalyticsManager", ModuleKind::NetworkWaiting,
         [] { return Require<Analytics::AnalyticsManager>("AnalyticsManager").Initialize(); }},
    };
}

void RegisterStartupScenes(Platform::SceneManager& scenes, GameServices services) {
    std::vector<Core::StartupModule> modules = StartupModules(services);
    RegisterStartupScenes(scenes, std::move(services), std::move(modules));
}

void RegisterStartupScenes(Platform::SceneManager& scenes, GameServices services,
                           std::vector<Core::StartupModule> modules) {
    scenes.RegisterScene(std::string(LOADING_SCENE),
                         [services, modules = std::move(modules)](Platform::Scene& scene) {
                             InstallFaces(services);
                             Core::LoadingSceneOptions options;
                             options.modules = modules;
                             options.gameScene = std::string(GAME_SCENE);
                             options.reportNonFatal = services.reportNonFatal;
                             if (!options.reportNonFatal)
                                 options.reportNonFatal = [](const std::string& message) {
                                     Network::ServiceHooks::Current().ev_NonFatalException.Raise(message);
                                 };
                             Core::BuildLoadingScene(scene, std::move(options));
                         });
    RegisterGameScene(scenes, GAME_SCENE, std::move(services));
}

} // namespace Torvane::App
