/*
 * Exercises the containers that hold saved player data (hints, statistics, level progress,
 * unlocks, rewards, games, identity) and the settings assets that supply curves, templates and
 * avatars. A typical test builds a container in memory, drives it through its setters and compares
 * the resulting lists exactly, so clamping, padding and ignored input all show up. Several tests
 * also check that an operation created or removed its save file, or feed hand-written JSON back
 * through Load. The statistics tests join two containers: PlayerProgress supplies counts per level
 * and MigrateStatistics writes them into the UserStats inside UserData.
 */
#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SaveFixture.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/UnlockeablesData.h"
#include "game/data/containers/UserData.h"
#include "game/data/settings/BoardResources.h"
#include "game/data/settings/UIResources.h"
#include "game/data/settings/UserSettings.h"

namespace {

using namespace Torvane;
using namespace Torvane::Data;
using namespace std::chrono;
using Utility::TimeOfDay::DateTime;

// Builds noon of the given date instead of midnight, so the value sits twelve hours away from
// either neighbouring day.
DateTime Day(int y, unsigned m, unsigned d) {
    return DateTime{sys_days{year{y} / month{m} / day{d}}} + hours{12};
}

// The body is empty because helpers such as m_store and WriteSave are inherited; the class gives
// these tests their own suite name.
class ContainersTest : public Testing::SaveFixture {};

TEST_F(ContainersTest, HintsClampAndReportTheChangeMade) {
    UserInventory inventory;
    EXPECT_EQ(inventory.Hints().GetValue(), 5);
    std::vector<std::int32_t> changes;
    auto subscription =
        inventory.OnHintsUpdated.Subscribe([&](std::int32_t change) { changes.push_back(change); });
    // The rows share one inventory and must stay in this order, since each change is measured from
    // the count the previous row left behind.
    struct Case {
        std::int32_t assign;
        std::int32_t stored;
        std::int32_t change;
    };
    // The reported change is the difference between stored counts, not the requested one. Starting
    // from 5, assigning 8 reports 3; assigning -3 then stores 0 and reports -8, not -11. The last
    // row starts at the maximum already, so it reports 0, which also shows that the event is
    // raised when nothing changes.
    const Case cases[] = {
        {8, 8, 3},
        {-3, 0, -8},
        {UserInventory::MAX_HINTS, UserInventory::MAX_HINTS, UserInventory::MAX_HINTS},
        {INT32_MAX, UserInventory::MAX_HINTS, 0},
    };
    for (const Case& c : cases) {
        inventory.Hints(Security::SafeInt(c.assign));
        EXPECT_EQ(inventory.Hints().GetValue(), c.stored) << c.assign;
        EXPECT_EQ(changes.back(), c.change) << c.assign;
    }
    // Adding to a count near the maximum saturates instead of wrapping negative and losing every hint.
    inventory.Hints(inventory.Hints() + Security::SafeInt(10));
    EXPECT_EQ(inventory.Hints().GetValue(), UserInventory::MAX_HINTS);
}

TEST_F(ContainersTest, GamesPlayedAreCountedByDayOfMonth) {
    UserStats stats;
    stats.ResetUserStats();
    // Three games on the 5th share one entry and the game on the 6th opens a second, giving {3,
    // 1}.
    for (int i = 0; i < 3; ++i) stats.RegisterGamePlayed(Day(2024, 3, 5));
    stats.RegisterGamePlayed(Day(2024, 3, 6));
    EXPECT_EQ(stats.games_played_data, (std::vector<std::int32_t>{3, 1}));
    // Only the day of the month is compared: the 6th of the next month joins the last entry.
    stats.RegisterGamePlayed(Day(2024, 4, 6));
    EXPECT_EQ(stats.games_played_data, (std::vector<std::int32_t>{3, 2}));
    // The average divides by a fixed 30 days, not by the number of entries: 3 + 2 games give 5 /
    // 30 even though the list holds two days.
    EXPECT_FLOAT_EQ(stats.GetAvgGamesPlayed(), 5.0F / 30.0F);
    EXPECT_EQ(stats.initialGamesPlayed.GetValue(), 5);
    // This is the sixth game, yet initialGamesPlayed stays at 5.
    stats.RegisterGamePlayed(Day(2024, 4, 7));
    EXPECT_EQ(stats.initialGamesPlayed.GetValue(), 5);

    // Fills the list to its limit of 30 days. The oldest entry is marked with 9 so that its
    // removal is visible: the game on the 20th opens a new entry at the back, the 9 drops off the
    // front and the size stays 30.
    stats.games_played_data.assign(30, 1);
    stats.games_played_data.front() = 9;
    stats.RegisterGamePlayed(Day(2024, 4, 20));
    EXPECT_EQ(stats.games_played_data.size(), 30U);
    EXPECT_EQ(stats.games_played_data.front(), 1);
    EXPECT_EQ(stats.games_played_data.back(), 1);

    // A win at level 4 pads the list with zeros for levels 0 to 3, so the index is always the
    // level.
    stats.RegisterVictory(4);
    EXPECT_EQ(stats.games_won, (std::vector<std::uint32_t>{0, 0, 0, 0, 1}));
    // Levels outside the table are ignored rather than clamped: level 10 adds no entry to the
    // wins, and level -1 leaves the losses empty.
    stats.RegisterVictory(10);
    stats.RegisterDefeat(-1);
    EXPECT_EQ(stats.games_won.size(), 5U);
    EXPECT_TRUE(stats.games_lost.empty());
}

TEST_F(ContainersTest, VictoryDefeatRatioWeighsLevelsByTheSettingsCurves) {
    UserSettings settings;
    // The curves come from this asset, so the test stops here if it can't be loaded instead of
    // failing later on the numbers.
    ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::USER_SETTINGS, settings));
    UserStats stats;
    stats.ResetUserStats();
    stats.games_won = {2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    stats.games_lost = {1};
    // Level 0: 0.2 x 2 wins over (1.0 x 2 x 1 loss); level 9: 1.0 x 1 win.
    EXPECT_NEAR(stats.GetVictoryDefeatRatio(settings), 0.2F + 1.0F, 1e-5F);
    // Fifteen games over 30 days average 0.5. With the ratio of 1.2 from above the result is (0.96
    // + 0.55) x 0.5 = 0.755.
    stats.games_played_data = {15};
    EXPECT_NEAR(stats.GetSkillRatio(settings), (1.2F * 0.8F + 0.5F * 1.1F) * 0.5F, 1e-5F);
}

TEST_F(ContainersTest, DefaultLevelsFollowTheABGroup) {
    struct Case {
        ABGroup group;
        std::size_t unlocked;
    };
    // Groups A to D unlock two more levels at each step; E has no count of its own here and gets a
    // single level like A.
    for (const Case c : {Case{ABGroup::A, 1}, Case{ABGroup::B, 3}, Case{ABGroup::C, 5}, Case{ABGroup::D, 7},
                         Case{ABGroup::E, 1}}) {
        ABTestData ab;
        ab.SetABTest(ABTest{ABTestId::DIFFICULTIES_AVAILABLE, c.group});
        PlayerProgress progress;
        progress.ProcessDefaultLevels(ab);
        ASSERT_EQ(progress.Levels().size(), c.unlocked);
        for (const LevelProgress& level : progress.Levels()) EXPECT_FALSE(level.IsLocked);
        EXPECT_TRUE(SaveFiles::FileExists("progress"));
    }
    // A list whose level 0 is locked is replaced, counts and all.
    PlayerProgress progress;
    LevelProgress locked(true);
    locked.GamesWon = 4;
    progress.SetLevelProgress(0, locked);
    // An ABTestData with no entries reads as group A, so the replacement list holds a single
    // level.
    progress.ProcessDefaultLevels(ABTestData{});
    ASSERT_EQ(progress.Levels().size(), 1U);
    EXPECT_EQ(progress.Levels()[0].GamesWon, 0);
}

TEST_F(ContainersTest, LevelProgressGrowsOnlyWithinTheLevelTable) {
    PlayerProgress progress;
    progress.SetLevelProgress(0, LevelProgress(false));
    progress.SetLevelProgress(1, LevelProgress(false));
    // Asking for a level past the end pads the list with locked entries up to it: two levels
    // become five. The null check is an ASSERT because the next line dereferences the pointer.
    LevelProgress* fifth = progress.GetLevelProgress(4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_TRUE(fifth->IsLocked);
    EXPECT_EQ(progress.Levels().size(), 5U);
    EXPECT_EQ(progress.GetLevelProgress(-1), nullptr);

    // Unlike GetLevelProgress, SetLevelProgress doesn't pad. With three entries, index 5 appends a
    // single entry at position 3, and index 10 lies outside the level table and changes nothing.
    PlayerProgress three;
    for (int i = 0; i < 3; ++i) three.SetLevelProgress(i, LevelProgress(false));
    three.SetLevelProgress(5, LevelProgress(false));
    EXPECT_EQ(three.Levels().size(), 4U);
    three.SetLevelProgress(10, LevelProgress(false));
    EXPECT_EQ(three.Levels().size(), 4U);
}

TEST_F(ContainersTest, StatisticsMigrateOnceUpToTheFirstLockedLevel) {
    PlayerProgress progress;
    LevelProgress a(false);
    a.GamesWon = 2;
    a.GamesLost = 1;
    LevelProgress b(false);
    b.GamesLost = 3;
    // The locked level ends the migration, so its five wins must not appear in the statistics.
    LevelProgress c(true);
    c.GamesWon = 5;
    progress.SetLevelProgress(0, a);
    progress.SetLevelProgress(1, b);
    progress.SetLevelProgress(2, c);
    UserData user;
    user.ResetData();
    // Seeds old statistics that the migration has to replace, not add to.
    user.Stats().games_won = {7, 7};
    ASSERT_TRUE(PlayerProgress::StatsMigrationPending());
    progress.MigrateStatistics(user);
    // Level 1 has no wins, so the win list ends after level 0, while its three losses extend the
    // other list to two entries. No trailing zeros are written.
    EXPECT_EQ(user.Stats().games_won, (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(user.Stats().games_lost, (std::vector<std::uint32_t>{1, 3}));
    EXPECT_FALSE(PlayerProgress::StatsMigrationPending());
    EXPECT_EQ(m_store->GetInt(GamePreferences::K_playervsAIStatsMigrated), 1);
    EXPECT_TRUE(SaveFiles::FileExists("UserData"));
}

// A crafted file with enormous counts migrates in one step per level (it used to count game by game).
TEST_F(ContainersTest, StatisticsMigrateHugeCountsInOneStep) {
    PlayerProgress progress;
    // Runs past the level table on purpose; the size checks below expect COMPUTER_LEVEL_COUNT
    // entries, not twelve.
    for (int level = 0; level < 12; ++level) {
        LevelProgress entry(false);
        entry.GamesWon = std::numeric_limits<std::int32_t>::max();
        // Subtracting the level gives neighbouring levels different counts, so a value stored
        // under the wrong level is noticed. Level 1 has no losses and must still keep a zero
        // entry, because later levels follow it.
        entry.GamesLost = level == 1 ? 0 : std::numeric_limits<std::int32_t>::max() - level;
        progress.SetLevelProgress(level, entry);
    }
    UserData user;
    user.ResetData();
    progress.MigrateStatistics(user);
    const auto max = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
    ASSERT_EQ(user.Stats().games_won.size(), static_cast<std::size_t>(Data::COMPUTER_LEVEL_COUNT));
    for (std::uint32_t won : user.Stats().games_won) EXPECT_EQ(won, max);
    ASSERT_EQ(user.Stats().games_lost.size(), static_cast<std::size_t>(Data::COMPUTER_LEVEL_COUNT));
    EXPECT_EQ(user.Stats().games_lost[0], max);
    EXPECT_EQ(user.Stats().games_lost[1], 0U);
    EXPECT_EQ(user.Stats().games_lost[9], max - 9);
}

// The migration adds each level's counts at once; it must give exactly what one RegisterVictory or
// RegisterDefeat per stored game gave.
TEST_F(ContainersTest, StatisticsMigrationMatchesOneResultPerGame) {
    struct Level {
        bool locked;
        std::int32_t won;
        std::int32_t lost;
    };
    // The reference result: clears both lists, then registers games one at a time until the first
    // locked level. A negative count makes its loop run zero times, so it registers nothing.
    auto oneByOne = [](const std::vector<Level>& levels, UserStats& stats) {
        stats.games_won.clear();
        stats.games_lost.clear();
        for (std::size_t i = 0; i < levels.size() && !levels[i].locked; ++i) {
            for (int n = 0; n < levels[i].won; ++n) stats.RegisterVictory(static_cast<int>(i));
            for (int n = 0; n < levels[i].lost; ++n) stats.RegisterDefeat(static_cast<int>(i));
        }
    };
    // Covers an empty list, a locked first level, gaps, negative counts and levels past the table.
    // For example, the fifth case gives wins {0, 0, 3} and losses {0, 2}: inner zeros are kept and
    // trailing ones never appear. In the last case levels 10 and 11 are ignored, so both lists end
    // at level 9.
    const std::vector<std::vector<Level>> cases = {
        {},
        {{false, 0, 0}},
        {{false, 2, 1}, {false, 0, 3}, {true, 5, 0}},
        {{true, 4, 4}, {false, 1, 1}},
        {{false, 0, 0}, {false, 0, 2}, {false, 3, 0}, {false, 0, 0}},
        {{false, -3, 2}, {false, 1, -1}},
        {{false, 1, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 0, 0},
         {false, 2, 1},
         {false, 7, 7},
         {false, 1, 1}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        std::string json = R"({"levelsProgress":[)";
        // The comma is chosen from the last character written: only the first entry follows the
        // opening bracket. Booleans are formatted as true and false, which JSON accepts as they
        // are.
        for (const Level& l : cases[c])
            json += fmt::format(R"({}{{"IsLocked":{},"GamesWon":{},"GamesDraw":1,"GamesLost":{}}})",
                                json.back() == '[' ? "" : ",", l.locked, l.won, l.lost);
        WriteSave("progress", json + "]}");
        PlayerProgress progress;
        progress.ResetData();
        progress.Load();
        // Load keeps all twelve levels of the last case, whereas SetLevelProgress refuses those
        // past the table. Going through the file therefore makes the migration itself face the
        // extra levels.
        ASSERT_EQ(progress.Levels().size(), cases[c].size());
        UserStats expected;
        oneByOne(cases[c], expected);
        UserData user;
        user.ResetData();
        // Leftover wins that would break the comparison if the migration didn't clear the old
        // list.
        user.Stats().games_won = {9, 9};
        // Each migration marks itself as done in the preferences, so the mark is cleared before
        // the next case.
        GamePreferences::SetPlayerVSAIStatsMigrated(false);
        progress.MigrateStatistics(user);
        EXPECT_EQ(user.Stats().games_won, expected.games_won) << "case " << c;
        EXPECT_EQ(user.Stats().games_lost, expected.games_lost) << "case " << c;
    }

    // A crafted file with the largest counts migrates at once instead of freezing the game.
    WriteSave("progress",
              R"({"levelsProgress":[{"IsLocked":false,"GamesWon":2147483647,"GamesDraw":0,)"
              R"("GamesLost":2147483647},{"IsLocked":false,"GamesWon":0,"GamesDraw":0,"GamesLost":0},)"
              R"({"IsLocked":false,"GamesWon":2147483647,"GamesDraw":0,"GamesLost":1}]})");
    PlayerProgress crafted;
    crafted.ResetData();
    crafted.Load();
    UserData user;
    user.ResetData();
    GamePreferences::SetPlayerVSAIStatsMigrated(false);
    crafted.MigrateStatistics(user);
    // The empty middle level keeps its zero because level 2 needs index 2, and the largest signed
    // count fits the unsigned entries unchanged.
    EXPECT_EQ(user.Stats().games_won, (std::vector<std::uint32_t>{2147483647U, 0U, 2147483647U}));
    EXPECT_EQ(user.Stats().games_lost, (std::vector<std::uint32_t>{2147483647U, 0U, 1U}));
    EXPECT_FALSE(PlayerProgress::StatsMigrationPending());
}

TEST_F(ContainersTest, HintUnlockLevels) {
    struct Case {
        int wins;
        int restoring;
        int advancing;
    };
    // Unlock levels are multiples of 5, with 5 as the lowest. Restoring rounds the wins up and
    // accepts an exact multiple, so 5 wins give 5; advancing needs a level strictly above the
    // wins, so 5 gives 10. With 12 wins both give 15.
    for (const Case c :
         {Case{0, 5, 5}, Case{4, 5, 5}, Case{5, 5, 10}, Case{10, 10, 15}, Case{12, 15, 15}, Case{-3, 5, 5}}) {
        EXPECT_EQ(UnlockeablesData::GetNextUnlockLevel(true, c.wins), c.restoring) << c.wins;
        EXPECT_EQ(UnlockeablesData::GetNextUnlockLevel(false, c.wins), c.advancing) << c.wins;
    }
    PlayerProgress progress;
    UnlockeablesData unlocks;
    // Binding passes a pointer, and progress is declared first so that it outlives unlocks.
    unlocks.BindProgress(&progress);
    EXPECT_FALSE(SaveFiles::FileExists("unlockeables"));
    // The first read works out the level and also writes the save file, as the checks on either
    // side show.
    EXPECT_EQ(unlocks.NextHintUnlockLevel(), 5);
    EXPECT_TRUE(SaveFiles::FileExists("unlockeables"));
    EXPECT_EQ(unlocks.PreviousHintUnlockLevel(), 0);
    LevelProgress won(false);
    won.GamesWon = 5;
    progress.SetLevelProgress(0, won);
    // Five wins reach the current level, so the update advances to the next one, 10, instead of
    // staying at 5.
    unlocks.UpdateHintUnlockLevel();
    EXPECT_EQ(unlocks.NextHintUnlockLevel(), 10);
}

TEST_F(ContainersTest, KeyedListsReplaceOrAppend) {
    ABTestData ab;
    // Reading a missing test returns group A without adding an entry, so the count stays at 0.
    EXPECT_EQ(ab.GetABTest(ABTestId::ELO_RATINGS).Group, ABGroup::A);
    EXPECT_EQ(ab.CountABTests(), 0);
    ab.SetABTest(ABTest{ABTestId::ELO_RATINGS, ABGroup::B});
    ab.SetABTest(ABTest{ABTestId::ELO_RATINGS, ABGroup::C});
    EXPECT_EQ(ab.CountABTests(), 1);
    EXPECT_EQ(ab.GetABTest(ABTestId::ELO_RATINGS).Group, ABGroup::C);

    RewardsData rewards;
    // NONE isn't a usable key: the call is ignored and the list stays empty.
    rewards.SetRewardItem(GameItemType::NONE, Utility::TimeOfDay::CooldownData(hours{1}));
    EXPECT_TRUE(rewards.Items().empty());
    rewards.SetRewardItem(GameItemType::HINT, Utility::TimeOfDay::CooldownData(hours{1}));
    rewards.SetRewardItem(GameItemType::HINT, Utility::TimeOfDay::CooldownData(hours{2}));
    EXPECT_EQ(rewards.Items().size(), 1U);
    // The second call replaced the first cooldown. The text reads days, hours, minutes and
    // seconds, so two hours fill the second field.
    EXPECT_EQ(rewards.GetRewardItem(GameItemType::HINT).cooldown.duration, "00:02:00:00");
    EXPECT_FALSE(rewards.GetRewardItem(GameItemType::NONE).IsValid());

    GamesData games;
    Gameplay::Data::ChessGameData game;
    game.fen = "8/8/8/8/8/8/8/K6k w - - 0 1";
    game.targetGameMode = Gameplay::GameMode::HumanVSHuman;
    // Both calls store the same game under its default key 0, so the second replaces the first and
    // only the move index differs.
    games.SetGame(game);
    game.moveIndex = 4;
    games.SetGame(game);
    EXPECT_EQ(games.Games().size(), 1U);
    EXPECT_EQ(games.Find(0).moveIndex, 4);
    EXPECT_FALSE(games.Find(3).IsValid());
    EXPECT_EQ(games.FindIndex(3), -1);
    games.Save();
    EXPECT_TRUE(SaveFiles::FileExists("gamesData"));
    EXPECT_TRUE(games.Remove(0));
    EXPECT_FALSE(games.Remove(0));
    // Saving an empty list deletes the file instead of writing an empty one.
    games.Save();
    EXPECT_FALSE(SaveFiles::FileExists("gamesData"));
}

TEST_F(ContainersTest, SavedGameValidity) {
    using Gameplay::GameMode;
    using UI::ScreenType;
    struct Case {
        const char* fen;
        GameMode mode;
        ScreenType screen;
        bool valid;
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // A saved game needs a mode, a screen that shows a game and a FEN that parses. The last two
    // rows differ in this: the text that fails for a game against the AI is accepted for a lesson.
    const Case cases[] = {
        {start, GameMode::HumanVSAI, ScreenType::Game, true},
        {start, GameMode::HumanVSAI, ScreenType::GameOverview, true},
        {start, GameMode::HumanVSAI, ScreenType::MainMenu, false},
        {start, GameMode::None, ScreenType::Game, false},
        {"", GameMode::HumanVSAI, ScreenType::Game, false},
        {"not a fen", GameMode::HumanVSAI, ScreenType::Game, false},
        {"not a fen", GameMode::LearningLessons, ScreenType::GameView, true},
    };
    for (const Case& c : cases) {
        Gameplay::Data::ChessGameData game;
        game.fen = c.fen;
        game.targetGameMode = c.mode;
        game.targetScreen = c.screen;
        EXPECT_EQ(game.IsValid(), c.valid) << c.fen << " " << static_cast<int>(c.mode);
    }
}

TEST_F(ContainersTest, UserIdentityAndBadges) {
    // One-way: the first 16 bytes of SHA-256("CHESS-cc-u9") in URL-safe Base64, nothing to decode back.
    EXPECT_EQ(UserData::MakeDPHash("u9", "aa-bb-cc"), "GR44Xpjinjl-lEebU5dopA");
    EXPECT_EQ(UserData::MakeDPHash("u9", "token"), "5mR_Xn6GDug-AAGAZ0NccA");
    // Nothing is left once the dashes are removed, so the result is empty rather than a hash of
    // the user name alone.
    EXPECT_EQ(UserData::MakeDPHash("u9", "--"), "");
    UserData user;
    user.ResetData();
    int raised = 0;
    auto subscription = user.OnUserInfoUpdated.Subscribe([&] { ++raised; });
    user.SetUserInfo("u9", "aa-bb-cc");
    EXPECT_TRUE(user.IsValid());
    EXPECT_EQ(user.DPHash, "GR44Xpjinjl-lEebU5dopA");
    EXPECT_EQ(raised, 1);

    ContentIndicatorState& state = user.GetIndicatorState(ContentIndicatorID::PUZZLES);
    // Writes an old version through the returned reference, so the check below can pass only if
    // SetIndicatorState replaces it with the current one.
    state.appVersionVisited = "0.0.1";
    user.SetIndicatorState(ContentIndicatorID::PUZZLES);
    EXPECT_EQ(user.GetIndicatorState(ContentIndicatorID::PUZZLES).appVersionVisited,
              ContentIndicatorState::CurrentAppVersion());
}

TEST_F(ContainersTest, SettingsAssetsPickTheirVariantsByGroup) {
    BoardResources board;
    ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::BOARD_RESOURCES, board));
    ABTestData ab;
    // With no entry for the test the template is an empty string; a null ABTestData gives the same
    // result further down.
    EXPECT_EQ(board.VFXCaptureTemplate_White(&ab), "");
    ab.SetABTest(ABTest{ABTestId::EXPLODING_PIECES, ABGroup::F});
    EXPECT_EQ(board.VFXCaptureTemplate_White(&ab), "vfx/capture_f_white");
    EXPECT_EQ(board.VFXCaptureTemplate_Black(&ab), "vfx/capture_f_black");
    EXPECT_EQ(board.VFXCaptureTemplate_Black(nullptr), "");
    ab.SetABTest(ABTest{ABTestId::UPDATE_HINT_ARROW, ABGroup::D});
    EXPECT_EQ(board.hintNormalTemplate(&ab), "board/hints/arrow");
    ab.SetABTest(ABTest{ABTestId::UPDATE_HINT_ARROW, ABGroup::C});
    EXPECT_EQ(board.hintKnightTemplate(&ab), "board/hints/knight_c");

    UserSettings empty;
    // Settings that were never loaded still return a usable fallback. Its indicatorID is NONE
    // rather than the requested one, which is how a caller can tell it apart.
    EXPECT_EQ(empty.GetIndicatorSettings(ContentIndicatorID::PUZZLES).versionNotification, "0.5.0");
    EXPECT_EQ(empty.GetIndicatorSettings(ContentIndicatorID::PUZZLES).indicatorID, ContentIndicatorID::NONE);
    UserSettings settings;
    ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::USER_SETTINGS, settings));
    EXPECT_FLOAT_EQ(settings.winExperienceGainCurve().Evaluate(0.5F), 0.6F);

    UIResources ui;
    ASSERT_TRUE(SettingsAssets::Load(SettingsAssets::UI_RESOURCES, ui));
    // Avatar indexes are clamped to the list: too large gives the last avatar, negative the first.
    EXPECT_EQ(ui.Avatar(200), ui.avatars().back());
    EXPECT_EQ(ui.Avatar(-4), ui.avatars().front());
}

} // namespace
