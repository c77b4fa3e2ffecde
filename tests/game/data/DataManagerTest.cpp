/*
 * Starts the data manager inside a headless scene run and checks what its containers hold after
 * each start-up stage, with sealed save files or preferences prepared beforehand. Tests put files,
 * preferences or services in place first, then call Start, which wakes the executor and the
 * manager, and Initialize, which drives the asynchronous step to its end. Some go on to
 * PostProcessPersistentData or step one more frame for work that is deferred. DataManagerStartTest
 * builds on the first fixture with a recording reporter and replaceable settings assets, for
 * starts with a bad pass phrase or leftover temporary files.
 */
#include <gtest/gtest.h>

#include "SaveFixture.h"
#include "game/core/EventExecutor.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Paths.h"
#include "platform/io/Resources.h"

#include <optional>

namespace {

using namespace Torvane;
using Data::DataManager;
using Platform::Files;
using Platform::LogCapture;
using Platform::LogLevel;

// Shared base for the start-up tests. Start must come before Initialize, because Initialize goes
// through DataManager::Instance(), which the scene loaded by Start provides.
class DataManagerTest : public Testing::SaveFixture {
protected:
    // Wakes the executor and the data manager in one scene of the run (the fixture's own by default).
    void Start(Platform::HeadlessHarness* run = nullptr) {
        // Null selects the fixture's harness. A test that makes its own harness must pass the same
        // one to Start and Initialize, or the frames would be stepped in a run that does not hold
        // the manager.
        Platform::HeadlessHarness& on = run ? *run : harness;
        // The builder captures this and reads services when the scene is built, so a test has to
        // fill services in before it calls Start.
        on.Scenes().RegisterScene("Start", [this](Platform::Scene& scene) {
            scene.CreateObject("executor").AddComponent<Utility::EventExecutor>();
            scene.CreateObject("data").AddComponent<DataManager>(services);
        });
        ASSERT_TRUE(on.Scenes().LoadScene("Start"));
        ASSERT_TRUE(DataManager::HasInstance());
    }

    // Runs the start-up step to its end.
    void Initialize(Platform::HeadlessHarness* run = nullptr) {
        // The task finishes over several steps, so the harness is run until it completes. The
        // bound of 100 turns a task that never ends into a failed assertion instead of a hanging
        // test.
        Platform::Task<> task = DataManager::Instance()->Initialize();
        ASSERT_TRUE((run ? *run : harness).RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
    }

    // Handed to the DataManager component by Start. Left at its defaults here;
    // DataManagerStartTest sets the reporter and the data folder in it.
    Data::DataManager::Services services;
};

// No save file is written first, so the values come from the containers' own reset and the data
// folder has to be created by the start itself.
TEST_F(DataManagerTest, FirstStartHoldsTheResetValuesAndCreatesTheFolder) {
    Start();
    Initialize();
    EXPECT_TRUE(Files::Exists(DataFolder()));
    EXPECT_EQ(DataManager::userData().Inventory().Hints().GetValue(), 5);
    EXPECT_EQ(DataManager::userData().Stats().player_elo, 200);
    EXPECT_EQ(DataManager::puzzlesData().selectedDifficulty, Data::PuzzleDifficulty::Mixed);
    EXPECT_EQ(DataManager::unlockeablesData().NextHintUnlockLevel(), 5);
    // Slot 0 is where a migrated legacy game lands, so it has to be empty when there was nothing
    // to migrate.
    EXPECT_FALSE(DataManager::gamesData().Exists(0));
    EXPECT_FALSE(DataManager::saveSettings().passPhrase.empty());
}

TEST_F(DataManagerTest, ACorruptProgressFileIsKeptAsideAndEveryOtherContainerLoads) {
    WriteSave("UserData", R"({"userID":"u1","accessToken":"t-1"})");
    WriteSave("abData", R"({"m_abTests":[{"TestId":52,"Group":2,"SentToServer":true}]})");
    // Written as plain text and not through WriteSave, so this one file cannot be opened while the
    // files around it can.
    ASSERT_TRUE(Files::WriteText(SaveFile("progress"), "this is not a save file"));
    WriteSave("PuzzleData", R"({"selectedPuzzleID":"p-3"})");
    WriteSave("rewardsData",
              R"({"m_rewardItems":[{"cooldown":{"fromDateString":"","duration":""},"itemType":1}]})");
    WriteSave("unlockeables", R"({"m_nextHintUnlockLevel":20})");
    // Opened before Start, so that the count of one below covers both the waking of the manager
    // and the Initialize step.
    LogCapture log;
    Start();
    // These two containers are checked before Initialize runs: user data and test groups have to
    // be there as soon as the manager is awake.
    EXPECT_EQ(DataManager::userData().userID, "u1");
    // The stored record with TestId 52 and Group 2 is found under this identifier and reads as
    // group C.
    EXPECT_EQ(DataManager::abTestData().GetABTest(Data::ABTestId::DIFFICULTIES_AVAILABLE).Group,
              Data::ABGroup::C);
    Initialize();
    EXPECT_EQ(log.Count("save file progress cannot be read", LogLevel::Warning), 1);
    EXPECT_TRUE(Files::Exists(DataFolder() / "progress.tvsave.unreadable"));
    EXPECT_EQ(DataManager::puzzlesData().selectedPuzzleID, "p-3");
    EXPECT_EQ(DataManager::rewardsData().Items().size(), 1U);
    EXPECT_EQ(DataManager::unlockeablesData().NextHintUnlockLevel(), 20);

    // The default levels follow the stored group; the unreadable file stays aside.
    DataManager::Instance()->PostProcessPersistentData();
    // Nothing was read from the progress file, so all five levels are defaults, made only now
    // because their number depends on the group loaded from abData.
    EXPECT_EQ(DataManager::playerProgress().Levels().size(), 5U);
    EXPECT_TRUE(Files::Exists(DataFolder() / "progress.tvsave.unreadable"));
}

TEST_F(DataManagerTest, TheLegacyGameMigratesAndTheStatisticsFollowOneFrameLater) {
    // e2e4 as a 16-bit code.
    WriteSave("gameplayData", R"({"hasGameInProgress":true,
        "InitialFEN":"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1","moves":[2356],"moveIndex":0,
        "ownerScreen":0,"targetGameMode":1,"playerPerspective":1})");
    WriteSave("progress",
              R"({"levelsProgress":[{"IsLocked":false,"GamesWon":3,"GamesDraw":1,"GamesLost":2}]})");
    Start();
    Initialize();
    // By the end of Initialize the old file is gone and the new container has been written,
    // although the test never calls Save. The move is now stored as the text e2e4 and no longer as
    // a number.
    EXPECT_FALSE(Files::Exists(SaveFile("gameplayData")));
    ASSERT_TRUE(DataManager::gamesData().Exists(0));
    EXPECT_EQ(DataManager::gamesData().Find(0).moves, (std::vector<std::string>{"e2e4"}));
    EXPECT_NE(ReadSave("gamesData").find("e2e4"), std::string::npos);

    // The statistics are filled from the level progress on the next frame, so checking them
    // straight after Initialize would be too early.
    harness.Step();
    // One stored level gives lists of one entry each: GamesWon 3 becomes {3} and GamesLost 2
    // becomes {2}.
    EXPECT_EQ(DataManager::userData().Stats().games_won, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(DataManager::userData().Stats().games_lost, (std::vector<std::uint32_t>{2}));
    EXPECT_TRUE(Data::GamePreferences::PlayerVSAIStatsMigrated());
}

TEST_F(DataManagerTest, AFailedWriteIsReportedOnTheMainThreadQueue) {
    Start();
    std::vector<std::string> reports;
    // Set after Start, so that this reporter is the one in force when Save is called below.
    Data::SaveFiles::SetNonFatalReporter([&](const std::string& m) { reports.push_back(m); });
    Data::SaveFiles::SetWriter([](const std::filesystem::path&, std::string_view) -> Platform::Result<void> {
        return Platform::Error{"read-only"};
    });
    LogCapture log;
    DataManager::userData().Save();
    // Save returns without reporting. The failure is only queued, and the single Step below
    // delivers both the warning and the report.
    EXPECT_TRUE(reports.empty());
    harness.Step();
    EXPECT_EQ(log.Count("It was not possible to write savegame to disk: read-only", LogLevel::Warning), 1);
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0], "[Error] error while trying to save game progress to disk: read-only");
}

} // namespace

TEST_F(DataManagerTest, MenuAndSettingsRecordsComeFromThePreferences) {
    // Both preferences are set before Start, since the records are built from them during
    // start-up.
    Data::GamePreferences::SetMusicInApp(false);
    Data::GamePreferences::SetSelectedAILevelIndex(7);
    Start();
    Initialize();
    EXPECT_FALSE(DataManager::settingsData().MusicInApp);

    // The settings record is ready after Initialize, while the offline menu record is checked only
    // after this later stage.
    DataManager::Instance()->PostProcessPersistentData();
    EXPECT_EQ(DataManager::offlineMenuData().selectedDifficultyIndex, 7);
    EXPECT_EQ(DataManager::offlineMenuData().playAsMode, Data::LocalPlayAsMode::White);
}

namespace {

// Adds a reporter handed in through services, so that failures during start-up itself are caught,
// before a test could install one by hand.
class DataManagerStartTest : public DataManagerTest {
protected:
    void SetUp() override {
        DataManagerTest::SetUp();
        services.reportNonFatal = [this](const std::string& m) { reports.push_back(m); };
    }

    // The settings assets with this save-settings text (none: the file is missing).
    void UseSaveSettings(const std::optional<std::string>& text) {
        const auto assets = m_folder / "assets";
        ASSERT_TRUE(Files::MakeFolder(assets / "settings"));
        // The other settings files are copied unchanged, so that only the save settings differ.
        // They are read before SetAssetsFolder switches the folder, after which assets are looked
        // up in the new one.
        for (const char* name : {"board_resources.json", "ui_resources.json", "user_settings.json"}) {
            auto source = Platform::Resources::LoadText(std::string("settings/") + name);
            ASSERT_TRUE(source) << name;
            ASSERT_TRUE(Files::WriteText(assets / "settings" / name, source.Value()));
        }
        const auto saveSettings = assets / "settings" / "save_settings.json";
        if (text) {
            ASSERT_TRUE(Files::WriteText(saveSettings, *text));
        } else {
            ASSERT_TRUE(Files::Delete(saveSettings));
        }
        Platform::Paths::SetAssetsFolder(assets);
    }

    // Filled by the callback in services; a test that starts more than once clears it between
    // runs.
    std::vector<std::string> reports;
};

// Without a pass phrase nothing is sealed: the run saves nothing and moves nothing aside.
TEST_F(DataManagerStartTest, WithoutAPassPhraseNothingIsSavedAndNoFileIsMovedAside) {
    // Three ways to have no phrase: the settings file is missing, its JSON breaks off, or the
    // phrase is present but empty.
    const std::optional<std::string> settings[] = {std::nullopt,
                                                   "{ \"passPhrase\": ", R"({"passPhrase":""})"};
    for (const auto& text : settings) {
        Platform::HeadlessHarness run; // each start is a run of its own
        ConfigureRun();
        reports.clear();
        // The saves are written before the settings are replaced, and the exact stored text is
        // kept so that even a rewrite with the same content would show up as a change.
        WriteSave("progress", R"({"levelsProgress":[{"IsLocked":false,"GamesWon":3}]})");
        WriteSave("UserData", R"({"userID":"u7"})");
        const std::string stored = Files::ReadText(SaveFile("progress")).Value();
        UseSaveSettings(text);
        LogCapture log;
        services.dataFolder = m_folder.Path();
        Start(&run);
        Initialize(&run);

        EXPECT_EQ(log.Count("[DataManager] no valid save-file pass phrase", LogLevel::Error), 1);
        ASSERT_FALSE(reports.empty());
        EXPECT_NE(reports[0].find("no valid save-file pass phrase"), std::string::npos) << reports[0];
        // A file that cannot be opened for want of a phrase is not treated as corrupt: it stays
        // under its own name, byte for byte.
        EXPECT_EQ(Files::ReadText(SaveFile("progress")).Value(), stored);
        EXPECT_FALSE(Files::Exists(DataFolder() / "progress.tvsave.unreadable"));
        EXPECT_FALSE(Files::Exists(DataFolder() / "UserData.tvsave.unreadable"));
        // One container has a file on disk and the other has none. After a frame the first file
        // must be unchanged and the second must not have been created.
        DataManager::playerProgress().Save();
        DataManager::puzzlesData().Save();
        run.Step();
        EXPECT_EQ(Files::ReadText(SaveFile("progress")).Value(), stored);
        EXPECT_FALSE(Files::Exists(SaveFile("PuzzleData")));
    }
}

TEST_F(DataManagerStartTest, TemporariesOfInterruptedWritesGoAtStartAndNothingElse) {
    ASSERT_TRUE(Files::MakeFolder(DataFolder()));
    // A temporary is a dot, the target's name, ".tmp-" and six letters or digits. One sits in the
    // data folder and one in the folder above, so both places must be swept.
    const std::filesystem::path stale[] = {DataFolder() / ".progress.tvsave.tmp-AbC123",
                                           m_folder / ".preferences.json.tmp-x1y2z3"};
    // Each near miss breaks one part of the pattern: no leading dot, five characters in the
    // suffix, a "!" in the suffix, no target name, and lastly an unrelated file.
    const std::filesystem::path kept[] = {
        DataFolder() / "progress.tvsave.tmp-AbC123", DataFolder() / ".progress.tvsave.tmp-AbC12",
        DataFolder() / ".progress.tvsave.tmp-AbC12!", DataFolder() / ".tmp-AbC123", m_folder / "notes.txt"};
    for (const auto& path : stale) ASSERT_TRUE(Files::WriteText(path, "half a save"));
    for (const auto& path : kept) ASSERT_TRUE(Files::WriteText(path, "keep"));
    Start();
    Initialize();
    for (const auto& path : stale) EXPECT_FALSE(Files::Exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(Files::Exists(path)) << path;
}

} // namespace
