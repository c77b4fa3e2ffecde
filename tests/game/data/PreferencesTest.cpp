/*
 * Checks the typed preferences against the key-value store beneath them: the defaults of an empty
 * store, the stored form of each kind of value, and the rules derived from them, such as the
 * rating of a level. The fixture supplies a fresh store in m_store. Tests either set a preference
 * and look at the raw key, or write raw keys and call SetStore again so that the preferences are
 * read anew.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "SaveFixture.h"
#include "game/data/preferences/GamePreferences.h"

namespace {

using namespace Torvane;
using Data::GamePreferences;
using Utility::TimeOfDay::DateTimeUtility;

class PreferencesTest : public Testing::SaveFixture {};

TEST_F(PreferencesTest, FreshInstallDefaults) {
    // The default language comes from the device, so a fixed source keeps the result independent
    // of the machine that runs the test.
    GamePreferences::SetDeviceLanguageSource([] { return std::uint8_t{6}; });
    EXPECT_TRUE(GamePreferences::Gameplay_DisplayPieceMoves());
    EXPECT_TRUE(GamePreferences::SoundsInApp());
    EXPECT_TRUE(GamePreferences::MusicInApp());
    EXPECT_FALSE(GamePreferences::Gameplay_HightlightPieces());
    EXPECT_FALSE(GamePreferences::HighlightSelfCapturablePieces());
    EXPECT_FALSE(GamePreferences::HighlightOpponentCapturablePieces());
    EXPECT_EQ(GamePreferences::SelectedAILevelIndex(), 0);
    // These three indices start at 255, whereas the level index above starts at 0.
    EXPECT_EQ(GamePreferences::DefaultColorModeIndex(), 255);
    EXPECT_EQ(GamePreferences::SelectedModeIndex(), 255);
    EXPECT_EQ(GamePreferences::DecreaseAIDifficultyIndex(), 255);
    EXPECT_TRUE(GamePreferences::FirstRun());
    EXPECT_FALSE(GamePreferences::CMPConsentStatus()) << "not granted until the player answers";
    EXPECT_TRUE(GamePreferences::PersonalizedAds());
    EXPECT_EQ(GamePreferences::SelectedLanguageIndex(), 6);
    EXPECT_EQ(GamePreferences::SessionTime(), DateTimeUtility::MinValue());
    EXPECT_FALSE(GamePreferences::MatchAIDifficultyDecrease());
    // Reading FirstRun does not store it; a key appears only once a setter has written it.
    EXPECT_FALSE(m_store->HasKey(GamePreferences::K_first_run));
    EXPECT_TRUE(GamePreferences::URL_TOS().starts_with("https://"));
    EXPECT_TRUE(GamePreferences::URL_PRIVACY_POLICY().starts_with("https://"));
}

// The one table of keys, fields and defaults: a fresh store reads every default and writes nothing.
TEST_F(PreferencesTest, TheTableListsEveryKeyOnceWithItsDefault) {
    GamePreferences::SetDeviceLanguageSource([] { return std::uint8_t{6}; });
    GamePreferences::Values expected;
    // The one field whose default is not fixed in Values, as it is taken from the device source
    // set above.
    expected.language = 6;
    EXPECT_TRUE(GamePreferences::Current() == expected);
    std::set<std::string, std::less<>> keys;
    // emplace reports false for a key it already holds, so two fields sharing a key would fail
    // here.
    GamePreferences::Values::Fields(expected, [&](std::string_view key, const auto&) {
        EXPECT_TRUE(keys.emplace(key).second) << key;
        EXPECT_FALSE(m_store->HasKey(key)) << key;
    });
    // Has to be raised together with the table when a preference is added.
    EXPECT_EQ(keys.size(), 20U);
}

TEST_F(PreferencesTest, SettersWriteThroughInTheStoredForms) {
    GamePreferences::SetSoundsInApp(false);
    GamePreferences::SetSelectedAILevelIndex(3);
    GamePreferences::SetSessionTime(DateTimeUtility::ParseDateTime("31/12/2023 23:59:59"));
    // Switches are stored as the integers 0 and 1. The fallback of -1 tells a stored 0 from a key
    // that was never written.
    EXPECT_EQ(m_store->GetInt("App_Sounds", -1), 0);
    EXPECT_EQ(m_store->GetInt("AI_Level", -1), 3);
    EXPECT_EQ(m_store->GetString("session_time"), "31/12/2023 23:59:59");

    // A new run reads what was stored; odd stored values read as the rules say.
    ASSERT_TRUE(m_store->SetInt("Gameplay_HighlightPieces", 7));
    // Only the low byte of an index counts: 258 - 256 = 2. For the switch above, any number other
    // than 0, such as 7, reads as true.
    ASSERT_TRUE(m_store->SetInt("Avatar_index", 258));
    // The day and month lack their leading zeros, so the text does not match the stored form and
    // reads as the minimum date.
    ASSERT_TRUE(m_store->SetString("session_time", "1/1/2024 10:00:00"));
    // Passing the same store again starts a new reading of it, which picks up the raw values
    // written behind the preferences' back.
    GamePreferences::SetStore(m_store.get());
    EXPECT_FALSE(GamePreferences::SoundsInApp());
    EXPECT_EQ(GamePreferences::CurrentAIElo(), 1000);
    EXPECT_TRUE(GamePreferences::Gameplay_HightlightPieces());
    EXPECT_EQ(GamePreferences::AvatarIndex(), 2);
    EXPECT_EQ(GamePreferences::SessionTime(), DateTimeUtility::MinValue());
}

TEST_F(PreferencesTest, AvatarChangesOnlyWhenItDiffers) {
    int raised = 0;
    auto subscription = GamePreferences::OnAvatarIndexUpdated().Subscribe([&] { ++raised; });
    // The index of an empty store is already 0, so this call neither raises the event nor writes
    // the key.
    GamePreferences::SetAvatarIndex(0);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(m_store->HasKey(GamePreferences::K_AvatarIndex));
    GamePreferences::SetAvatarIndex(4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(m_store->GetInt(GamePreferences::K_AvatarIndex), 4);
}

TEST_F(PreferencesTest, EloTableAndDifficultyDecrease) {
    struct Case {
        std::uint8_t level;
        int elo;
    };
    // The table ends at level 9, and every index above it, up to 255, takes that last rating.
    for (const Case c : {Case{0, 200}, Case{9, 2300}, Case{10, 2300}, Case{255, 2300}}) {
        GamePreferences::SetSelectedAILevelIndex(c.level);
        EXPECT_EQ(GamePreferences::CurrentAIElo(), c.elo) << int{c.level};
    }
    GamePreferences::SetSelectedAILevelIndex(0);
    // Equal indices are not enough at level 0, which cannot be lowered further; at level 4 the
    // same equality counts as a match.
    GamePreferences::SetDecreaseAIDifficultyIndex(0);
    EXPECT_FALSE(GamePreferences::MatchAIDifficultyDecrease());
    GamePreferences::SetSelectedAILevelIndex(4);
    GamePreferences::SetDecreaseAIDifficultyIndex(4);
    EXPECT_TRUE(GamePreferences::MatchAIDifficultyDecrease());
}

} // namespace
