/*
 * Checks the data records behind the game's screens: which values outlive a restart, which are
 * cleared by ScreenRecords::Enable, and which events a change raises. Records are reached through
 * the ScreenRecords accessors, and the lasting ones go through GamePreferences to a preference
 * file. Reopen imitates a restart by replacing the runtime and the store while keeping that file,
 * so a value found afterwards must have been saved. After Reopen a test has to ask for its record
 * again.
 */
#include "game/data/screens/ScreenRecords.h"

#include "fixtures/TempFolder.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace Torvane::Data;
using Torvane::Gameplay::Skins::SkinType;
using Torvane::Localization::ApplicationLanguage;

namespace {

// SetUp goes through Reopen, so a test begins just as a later restart does. TearDown ends the
// runtime while the store and the folder still exist.
class ScreenRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override { m_harness.reset(); }
    // A new runtime and a new store on the same file: what the next application start sees.
    void Reopen() {
        // The old runtime is ended explicitly first. Assignment alone would construct the new one
        // while the old one was still alive.
        m_harness.reset();
        m_harness = std::make_unique<Torvane::Platform::HeadlessHarness>();
        m_store = std::make_shared<Torvane::Platform::PreferenceStore>(m_file);
        GamePreferences::SetStore(m_store);
        // A fixed device language keeps the first start independent of the machine that runs the
        // tests.
        GamePreferences::SetDeviceLanguageSource([] { return std::uint8_t{4}; });
    }

    // The folder is declared before m_file, whose initial value is built from it, and so it is
    // also destroyed after the members below.
    Torvane::Testing::TempFolder m_folder;
    std::filesystem::path m_file = m_folder / "preferences.json";
    std::unique_ptr<Torvane::Platform::HeadlessHarness> m_harness;
    std::shared_ptr<Torvane::Platform::PreferenceStore> m_store;
};

} // namespace

TEST_F(ScreenRecordsTest, FirstStartStoresWhiteAsDefaultAndSelection) {
    // Nothing is stored yet, so Load itself has to write index 0 as both default and selection.
    // White is seen from perspective 1 and Black from 0.
    auto& menu = ScreenRecords::offlineMenuData();
    menu.Load();
    EXPECT_EQ(GamePreferences::DefaultColorModeIndex(), 0);
    EXPECT_EQ(GamePreferences::SelectedModeIndex(), 0);
    EXPECT_EQ(menu.playAsMode, LocalPlayAsMode::White);
    EXPECT_EQ(menu.GetSelectedPerspective(), 1);

    menu.selectedDifficultyIndex = 6;
    menu.playAsMode = LocalPlayAsMode::Black;
    menu.Save();
    Reopen();
    auto& next = ScreenRecords::offlineMenuData();
    next.Load();
    EXPECT_EQ(next.selectedDifficultyIndex, 6);
    EXPECT_EQ(next.playAsMode, LocalPlayAsMode::Black);
    EXPECT_EQ(next.GetSelectedPerspective(), 0);
    // ResetData clears the difficulty only; the chosen colour stays Black.
    next.ResetData();
    EXPECT_EQ(next.selectedDifficultyIndex, 0);
    EXPECT_EQ(next.playAsMode, LocalPlayAsMode::Black);
}

TEST_F(ScreenRecordsTest, RandomDrawsAFreshColourEachTimeAndBadValuesPlayWhite) {
    auto& menu = ScreenRecords::offlineMenuData();
    // The fixed seed makes the draws the same on each run. White counts as 1, so the sum is the
    // number of white games, and the wide bounds around 100 of 200 only rule out a stuck or
    // heavily one-sided draw.
    menu.SetRandomEngine(OfflineMenuData::Engine{7});
    menu.playAsMode = LocalPlayAsMode::Random;
    int white = 0;
    for (int i = 0; i < 200; ++i) white += menu.GetSelectedPerspective();
    EXPECT_GT(white, 60);
    EXPECT_LT(white, 140);
    menu.playAsMode = static_cast<LocalPlayAsMode>(9);
    EXPECT_EQ(menu.GetSelectedPerspective(), 1);
}

TEST_F(ScreenRecordsTest, MusicOffSurvivesARestartAndOtherSettingChanges) {
    auto& settings = ScreenRecords::settingsData();
    settings.Load();
    settings.MusicInApp = false;
    settings.Save();
    Reopen();
    // Enable has to bring in the stored settings by itself, as no Load is called after this
    // restart. The next one uses Load instead, so both ways are covered.
    ScreenRecords::Enable();
    auto& next = ScreenRecords::settingsData();
    EXPECT_FALSE(next.MusicInApp);
    next.displayPieceMoves = true;
    next.gameSkinType = SkinType::_2D;
    next.Save();
    Reopen();
    ScreenRecords::settingsData().Load();
    EXPECT_FALSE(ScreenRecords::settingsData().MusicInApp);
    EXPECT_TRUE(ScreenRecords::settingsData().displayPieceMoves);
    EXPECT_EQ(ScreenRecords::settingsData().gameSkinType, SkinType::_2D);
}

TEST_F(ScreenRecordsTest, SettingsEventsFireOnlyOnChange) {
    std::vector<ApplicationLanguage> languages;
    int saves = 0;
    std::vector<SkinType> skins;
    // The handlers are attached before Load, because Load already raises the first language event.
    auto a = SettingsData::OnSlectedLanguageUpdated().Subscribe(
        [&](ApplicationLanguage l) { languages.push_back(l); });
    auto b = SettingsData::OnPreferencesSaved().Subscribe([&] { ++saves; });
    auto c = SettingsData::OnSkinChanged().Subscribe([&](SkinType s) { skins.push_back(s); });
    auto& settings = ScreenRecords::settingsData();
    settings.Load(); // the device language (English) differs from the first value
    // English is already selected by now, so this call adds nothing to the list; only the change
    // to Hindi does.
    settings.UpdateSelectedLanguage(ApplicationLanguage::English);
    settings.UpdateSelectedLanguage(ApplicationLanguage::Hindi);
    EXPECT_EQ(languages, (std::vector{ApplicationLanguage::English, ApplicationLanguage::Hindi}));
    // Together the two calls raise one saved event and one skin event, so saving the skin does not
    // count as a second save of the preferences.
    settings.Save();
    settings.SaveSkinSelection();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(skins, std::vector{SkinType::_3D});
    EXPECT_EQ(GamePreferences::SelectedLanguageIndex(), 28);
}

TEST_F(ScreenRecordsTest, MemoryRecordsClearOnEnableExceptTheEloNumbers) {
    auto& overview = ScreenRecords::gameOverviewScreenData();
    // Every record is first given values other than its defaults, since clearing could not be
    // noticed otherwise.
    overview.FillData(true, false, "game_win_title", "Checkmate!", 12, 1200);
    overview.SetEventFlag_HorseRace();
    ScreenRecords::promotionDialogData().promo_moves = {1, 2};
    ScreenRecords::endGameWatchDialogData().processing = true;
    ScreenRecords::horseRaceDialogData().place = 2;
    ScreenRecords::gameScreenData().IsLoadedGame = true;
    ScreenRecords::horseRaceScreenData().AddCache("a", 3);
    ScreenRecords::Enable();
    // The reference taken before Enable is still used here, so the record has to be cleared in
    // place. The Elo change of 12 and the previous rating of 1200 are left as they were.
    EXPECT_FALSE(overview.InitialDisplay || overview.Victory || overview.Event_HorseRaceScoreAdded);
    EXPECT_TRUE(overview.Title.empty() && overview.Description.empty());
    EXPECT_EQ(overview.EloChange, 12);
    EXPECT_EQ(overview.PreviousPlayerElo, 1200);
    EXPECT_TRUE(ScreenRecords::promotionDialogData().promo_moves.empty());
    EXPECT_FALSE(ScreenRecords::endGameWatchDialogData().processing);
    EXPECT_EQ(ScreenRecords::horseRaceDialogData().place, 0);
    EXPECT_FALSE(ScreenRecords::gameScreenData().IsLoadedGame);
    EXPECT_TRUE(ScreenRecords::horseRaceScreenData().recordsCache.empty());
}

TEST_F(ScreenRecordsTest, RaceCacheMovesARecachedUidToTheEnd) {
    auto& cache = ScreenRecords::horseRaceScreenData();
    cache.AddCache("a", 1);
    cache.AddCache("b", 2);
    // Caching "a" again replaces its score of 1 with 5 and moves it behind "b", so there are two
    // entries and not three.
    cache.AddCache("a", 5);
    ASSERT_EQ(cache.recordsCache.size(), 2u);
    EXPECT_EQ(cache.recordsCache[0].uid, "b");
    EXPECT_EQ(cache.recordsCache[1].uid, "a");
    EXPECT_EQ(cache.GetCachedScore("a"), 5);
    // An unknown uid gives 0, which a caller cannot tell from a cached score of 0.
    EXPECT_EQ(cache.GetCachedScore("zz"), 0);
}
