/*
 * Builds the complete game scene on a headless runtime with substitute services, then checks that
 * it starts, plays and saves without a warning, and that a later runtime inherits only what was
 * stored on disk. The fixture owns the folder, downloader and audio backend and hands them to the
 * scene through a services record, so a test can inspect them afterwards. Order matters in the
 * long test: load the scene, finish the data start-up, finish the online start-up, then run frames
 * and look at the results.
 */
#include "game/app/GameScene.h"

#include "game/api/APIManager.h"

#include "fixtures/TempFolder.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventExecutor.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/ScreenChanges.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Platform::LogCapture;
using Platform::LogLevel;

// Answers every language download one frame later with a small table of its own.
class FakeDownloader final : public Localization::ILanguageDownloader {
public:
    // Records the URL at once but only posts the reply, so the callback runs after Get has
    // returned. A current runtime is required, because its main-thread queue carries the reply.
    // The URL does not influence the answer.
    void Get(const std::string& url, std::function<void(Localization::LanguageDownloadReply)> done) override {
        urls.push_back(url);
        Platform::Runtime::Current().MainThread()->Post([done = std::move(done)] {
            // The name is a marker: finding it later through the localization manager shows that
            // the downloaded table is the one in use.
            done({true, R"({"language_name_en":"Anglais serveur"})", {}});
        });
    }
    std::vector<std::string> urls;
};

class GameSceneTest : public ::testing::Test {
protected:
    // Each call makes a new preference store and audio engine, but over the same folder,
    // downloader and backend. That is what lets a second runtime read a preference written by the
    // first. The two callbacks capture the fixture, so the services must not be used after it is
    // gone.
    App::GameServices FakeServices() {
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.languageDownloader = m_downloader;
        services.languageServerUrl = "https://texts.test/";
        services.audio = std::make_shared<Platform::AudioEngine>(m_audio);
        // The device language drives the later checks: "fr" must turn into the French index, the
        // download path and the name of the language file.
        services.app = {"device-smoke", "fr"};
        services.reportNonFatal = [this](const std::string& message) { m_reports.push_back(message); };
        services.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        return services;
    }

    // Declared first and therefore destroyed last among these members, so the folder outlasts the
    // objects that were given paths inside it.
    Testing::TempFolder m_folder;
    std::shared_ptr<FakeDownloader> m_downloader = std::make_shared<FakeDownloader>();
    std::shared_ptr<Platform::NullAudioBackend> m_audio = std::make_shared<Platform::NullAudioBackend>();
    std::vector<std::string> m_reports;
    std::vector<std::string> m_breadcrumbs;
};

TEST_F(GameSceneTest, TheRealSceneRunsHeadlessWithoutAWarning) {
    // Created before the harness so that it also captures what is logged while the scene is being
    // built.
    LogCapture log;
    Platform::HeadlessHarness harness;
    App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, FakeServices());
    ASSERT_TRUE(harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
    for (const char* name :
         {"EventExecutor", "DataManager", "LocalizationManager", "AudioManager", "NetworkManager",
          "NetworkStatusManager", "APIManager", "GameplayManager", "OrientationController", "AIManager",
          "HorseRaceEventHandler", "GameEventsManager", "RewardsManager"})
        EXPECT_NE(harness.GetRuntime().FindObjectByName(name), nullptr) << name;
    ASSERT_TRUE(Data::DataManager::HasInstance());
    ASSERT_TRUE(Utility::EventExecutor::HasInstance());
    ASSERT_TRUE(Localization::LocalizationManager::HasInstance());
    ASSERT_TRUE(Audio::AudioManager::HasInstance());
    ASSERT_TRUE(Gameplay::AI::AIManager::HasInstance());

    // The start-up module's step, as the loader runs it, then some frames of play.
    Platform::Task<> initialize = Data::DataManager::Instance()->Initialize();
    ASSERT_TRUE(harness.RunUntil([&] { return initialize.IsCompleted(); }, 100));
    // A completed task may still have failed, so success is asserted separately and the task's own
    // error is printed.
    ASSERT_TRUE(initialize.IsCompletedSuccessfully()) << initialize.ErrorMessage();
    // Instance() gets a chance to look the manager up when HasInstance reports none.
    ASSERT_TRUE(API::APIManager::HasInstance() || API::APIManager::Instance() != nullptr);
    Platform::Task<> online = API::APIManager::Instance()->Initialize();
    // Only completion is required of the online step; its success is not asserted.
    ASSERT_TRUE(harness.RunUntil([&] { return online.IsCompleted(); }, 100));
    harness.Step(60);
    UI::ScreenChanges::Current().OnScreenChanged.Raise(UI::ScreenType::None, UI::ScreenType::MainMenu);
    Audio::AudioManager::Play(Audio::SoundType::Tap, Audio::AudioChannel::Sfx, Audio::AudioPlayMode::OneShot);
    Data::DataManager::userData().Save();
    harness.Step(60);

    // The services reached the managers: the device's language, its folder, the downloads.
    EXPECT_EQ(Data::GamePreferences::SelectedLanguageIndex(),
              static_cast<std::uint8_t>(Localization::ApplicationLanguage::French));
    // Must stop the test on failure, because the next line indexes the first URL. Exactly one
    // download is expected for the whole run.
    ASSERT_EQ(m_downloader->urls.size(), 1U);
    EXPECT_EQ(m_downloader->urls[0], "https://texts.test/fr");
    EXPECT_EQ(Localization::LocalizationManager::GetValue("language_name_en"), "Anglais serveur");
    EXPECT_TRUE(Platform::Files::Exists(m_folder / "Data" / "UserData.tvsave"));
    EXPECT_TRUE(Platform::Files::Exists(m_folder / "Languages" / "fr.lang"));

    // Checked last so that it covers start-up, both initializations and all the frames stepped
    // above.
    for (const Platform::LogLine& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(GameSceneTest, ANewRuntimeStartsFromFreshState) {
    {
        // The block ends the first runtime before the second is created, so its managers have to
        // be gone by then.
        Platform::HeadlessHarness first;
        App::RegisterGameScene(first.Scenes(), App::GAME_SCENE, FakeServices());
        ASSERT_TRUE(first.Scenes().LoadScene(std::string(App::GAME_SCENE)));
        Data::GamePreferences::SetMusicInApp(false);
        Data::DataManager::gameScreenData().IsLoadedGame = true;
        ASSERT_TRUE(Data::DataManager::HasInstance());
    }
    Platform::HeadlessHarness second;
    // Asked before the second scene is built: a true here could only come from state left behind
    // by the first runtime.
    EXPECT_FALSE(Data::DataManager::HasInstance());
    EXPECT_FALSE(Audio::AudioManager::HasInstance());
    App::GameServices services = FakeServices();
    // Builds straight into the active scene, without registering and loading it by name as the
    // first runtime did.
    App::BuildGameScene(second.ActiveScene(), services);
    // The stored preference is read again from the store; the memory records start empty.
    EXPECT_FALSE(Data::GamePreferences::MusicInApp());
    EXPECT_FALSE(Data::DataManager::gameScreenData().IsLoadedGame);
    EXPECT_NE(second.GetRuntime().FindObjectByName("DataManager"), nullptr);
}

} // namespace
