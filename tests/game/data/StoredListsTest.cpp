/*
 * Checks what the save containers make of damaged, extreme and ordinary stored data. Most tests
 * seal hand-written JSON into a save file with WriteSave, reset a container and let Load lay the
 * file over the reset values, so a value that the file cannot supply stays at its default. The
 * outcome is read from the container, from its DroppedElementsOnLoad flag and from the captured
 * log. Where writing matters, Save follows and ReadSave unseals the result for comparison. A few
 * checks skip the file and work on the containers in memory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/AdsData.h"
#include "game/data/containers/GameplayData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/TutorialData.h"
#include "game/data/containers/UnlockeablesData.h"
#include "game/data/containers/UserCentricsData.h"
#include "game/data/containers/UserData.h"
#include "platform/core/Log.h"

namespace {

using namespace Torvane;
using namespace Torvane::Data;
using Platform::LogCapture;
using Platform::LogLevel;

// LoadInto is public because the case lambdas call it through a StoredListsTest reference, which
// protected access from the TEST_F subclass would not allow.
class StoredListsTest : public Testing::SaveFixture {
public:
    // Writes the file, loads a fresh container from it and hands it to the check.
    template <class C>
    void LoadInto(C& container, std::string_view file, const std::string& json) {
        // The reset has to come before the load: Load overlays the values already present, so
        // without it leftovers in the container could pass for loaded data.
        WriteSave(std::string(file), json);
        container.ResetData();
        container.Load();
    }
};

// One unreadable element of a stored list costs only itself: the well-formed ones are kept, and the container
// says that its load dropped something.
TEST_F(StoredListsTest, AnUnreadableElementCostsOnlyItself) {
    // Each case creates its own container and makes its own checks, which lets containers of
    // unrelated types share one table.
    struct Case {
        const char* name;
        std::function<void(StoredListsTest&)> run;
    };
    const Case cases[] = {
        {"levels keep their places",
         [](StoredListsTest& t) {
             PlayerProgress progress;
             t.LoadInto(progress, "progress", R"({"levelsProgress":[
                 {"IsLocked":false,"GamesWon":3,"GamesDraw":1,"GamesLost":2}, 17,
                 {"IsLocked":false,"GamesWon":2,"GamesDraw":0,"GamesLost":0},
                 {"IsLocked":true,"GamesWon":0,"GamesDraw":0,"GamesLost":0}]})");
             // A level is known by its index, so the unreadable 17 is replaced by an empty record
             // and not removed. With it removed, the level with 2 wins would move from index 2 to
             // index 1.
             ASSERT_EQ(progress.Levels().size(), 4U);
             EXPECT_EQ(progress.Levels()[0].GamesWon, 3);
             // Level 2 is unlocked, so the unreadable level 1 before it was too.
             EXPECT_FALSE(progress.Levels()[1].IsLocked);
             EXPECT_EQ(progress.Levels()[1].GetTotalGames(), 0);
             EXPECT_EQ(progress.Levels()[2].GamesWon, 2);
             EXPECT_TRUE(progress.Levels()[3].IsLocked);
             EXPECT_TRUE(progress.DroppedElementsOnLoad());
         }},
        {"an unreadable last level stays locked",
         [](StoredListsTest& t) {
             PlayerProgress progress;
             t.LoadInto(
                 progress, "progress",
                 R"({"levelsProgress":[{"IsLocked":false,"GamesWon":1,"GamesDraw":0,"GamesLost":0},"x"]})");
             // No later level shows that this one had been reached, so its replacement is locked,
             // unlike the one in the case above.
             ASSERT_EQ(progress.Levels().size(), 2U);
             EXPECT_TRUE(progress.Levels()[1].IsLocked);
             // Whatever overlays the container sets its flag, not only its own Load.
             PlayerProgress overlaid;
             (void)SaveFiles::LoadFromFileOverride(PlayerProgress::K_FILENAME, overlaid);
             EXPECT_TRUE(overlaid.DroppedElementsOnLoad());
         }},
        {"puzzle and lesson entries",
         [](StoredListsTest& t) {
             PlayerProgress progress;
             t.LoadInto(progress, "progress", R"({"puzzlesProgress":[
                 {"puzzleID":"a","state":2,"difficulty":1}, "b", {"puzzleID":"c","state":1,"difficulty":0}],
                 "tutorialProgress":[[1,2],{"tutorialID":3,"completed":true}]})");
             // Puzzle entries close up when one is dropped: "a", the bad "b" and "c" become "a" at
             // index 0 and "c" at index 1, and index 2 gives null. The null check on index 1
             // guards the dereference two lines further down.
             ASSERT_NE(progress.GetPuzzleProgress(1, "", std::nullopt), nullptr);
             EXPECT_EQ(progress.GetPuzzleProgress(0, "", std::nullopt)->puzzleID, "a");
             EXPECT_EQ(progress.GetPuzzleProgress(1, "", std::nullopt)->puzzleID, "c");
             EXPECT_EQ(progress.GetPuzzleProgress(2, "", std::nullopt), nullptr);
             EXPECT_TRUE(progress.GetTutorialProgress(Gameplay::Lessons::TutorialID::MOVES_BISHOP).completed);
             EXPECT_TRUE(progress.DroppedElementsOnLoad());
         }},
        {"A/B tests",
         [](StoredListsTest& t) {
             ABTestData ab;
             t.LoadInto(ab, "abData", R"({"m_abTests":[{"TestId":52,"Group":2,"SentToServer":true}, null,
                 {"TestId":57,"Group":1,"SentToServer":false}]})");
             // A null element counts as unreadable too. The remaining two are found by their
             // stored id and not by position: TestId 52 with Group 2 reads as
             // DIFFICULTIES_AVAILABLE in group C, and 57 with Group 1 as ELO_RATINGS in group B.
             EXPECT_EQ(ab.CountABTests(), 2);
             EXPECT_EQ(ab.GetABTest(ABTestId::DIFFICULTIES_AVAILABLE).Group, ABGroup::C);
             EXPECT_EQ(ab.GetABTest(ABTestId::ELO_RATINGS).Group, ABGroup::B);
             EXPECT_TRUE(ab.DroppedElementsOnLoad());
         }},
        {"reward cool-downs",
         [](StoredListsTest& t) {
             RewardsData rewards;
             t.LoadInto(rewards, "rewardsData", R"({"m_rewardItems":["bad",
                 {"cooldown":{"fromDateString":"01/02/2024 10:00:00","duration":"00:01:00:00"},"itemType":1}]})");
             // Rewards are looked up by item type, so the bad entry is removed without a filler,
             // and itemType 1 is still found as HINT.
             ASSERT_EQ(rewards.Items().size(), 1U);
             EXPECT_EQ(rewards.GetRewardItem(GameItemType::HINT).cooldown.duration, "00:01:00:00");
             EXPECT_TRUE(rewards.DroppedElementsOnLoad());
         }},
        {"saved games, and a bad move keeps its place",
         [](StoredListsTest& t) {
             GamesData games;
             t.LoadInto(games, "gamesData", R"({"chessGames":[
                 {"id":0,"targetScreen":0,"targetGameMode":1,"moves":["e2e4",5,"e7e5"],"fen":"x"}, 3,
                 {"id":2,"targetScreen":0,"targetGameMode":1,"moves":[],"fen":"y"}]})");
             // The two lists are treated differently. Games are found by id, so the bad one is
             // removed and id 2 is still found. Moves depend on their order, so the bad 5 becomes
             // an empty string and "e7e5" remains the third move.
             ASSERT_EQ(games.Games().size(), 2U);
             EXPECT_EQ(games.Find(0).moves, (std::vector<std::string>{"e2e4", "", "e7e5"}));
             EXPECT_EQ(games.Find(2).fen, "y");
             EXPECT_TRUE(games.DroppedElementsOnLoad());
         }},
        {"user statistics and badges",
         [](StoredListsTest& t) {
             UserData user;
             t.LoadInto(user, "UserData", R"({"m_stats":{"games_played_data":[1,true,2],
                 "games_won":[2,"x",4],"games_lost":[-1,3]},
                 "m_indicatorStates":[{"id":0,"appVersionVisited":"1.0"},"x"],"userID":"u1"})");
             // Number lists keep their positions: true and "x" are not numbers and read as 0 where
             // they stood. The -1 in games_lost is a number, but it lies below the unsigned range
             // and is raised to 0.
             EXPECT_EQ(user.Stats().games_played_data, (std::vector<std::int32_t>{1, 0, 2}));
             EXPECT_EQ(user.Stats().games_won, (std::vector<std::uint32_t>{2, 0, 4}));
             EXPECT_EQ(user.Stats().games_lost, (std::vector<std::uint32_t>{0, 3}));
             EXPECT_EQ(user.GetIndicatorState(ContentIndicatorID::PUZZLES).appVersionVisited, "1.0");
             EXPECT_EQ(user.userID, "u1");
             EXPECT_TRUE(user.DroppedElementsOnLoad());
             // A bad element deep inside a nested record counts for its container too.
             UserData nested;
             t.LoadInto(nested, "UserData", R"({"m_stats":{"games_lost":[1,{}]}})");
             EXPECT_EQ(nested.Stats().games_lost, (std::vector<std::uint32_t>{1, 0}));
             EXPECT_TRUE(nested.DroppedElementsOnLoad());
         }},
        {"revenue registry",
         [](StoredListsTest& t) {
             AdsData ads;
             t.LoadInto(ads, "adsData", R"({"advertisingId":"ad","revenue_registry_24h":[
                 {"adType":1,"revenue":0.5,"date":"01/02/2024 10:00:00"}, 7]})");
             // Registry entries need no fixed place, so the 7 is removed and the one readable
             // entry remains.
             ASSERT_EQ(ads.revenue_registry_24h.size(), 1U);
             EXPECT_DOUBLE_EQ(ads.revenue_registry_24h[0].revenue, 0.5);
             EXPECT_TRUE(ads.DroppedElementsOnLoad());
         }},
        {"legacy game",
         [](StoredListsTest& t) {
             GameplayData legacy;
             t.LoadInto(legacy, "gameplayData",
                        R"({"hasGameInProgress":true,"moves":[796,"x"],"check_squares":[1,"a",3]})");
             // The filler depends on the list: an unreadable move becomes 0, while an unreadable
             // square becomes 255, which keeps it apart from a stored 0.
             EXPECT_EQ(legacy.moves, (std::vector<std::uint16_t>{796, 0}));
             EXPECT_EQ(legacy.check_squares, (std::vector<std::uint8_t>{1, 255, 3}));
             EXPECT_TRUE(legacy.DroppedElementsOnLoad());
         }},
    };
    // The log capture is made anew for each case, so a warning from an earlier case cannot satisfy
    // a later one. The check asks for at least one warning because some cases hold several bad
    // elements or load twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.run(*this);
        EXPECT_GE(log.Count("unreadable element", LogLevel::Warning), 1);
    }
}

// The case that lost a player's wins: with one bad level entry the list used to be dropped whole, and the
// default levels of the first start then replaced every count.
TEST_F(StoredListsTest, OneBadLevelNoLongerLosesTheWinsToTheDefaultLevels) {
    // The bad entry takes three forms, a string, an array and null, since each of them has to be
    // treated as an unreadable level and not as the end of the list.
    for (const char* bad : {R"("oops")", R"([])", R"(null)"}) {
        SCOPED_TRACE(bad);
        WriteSave("progress", std::string(R"({"levelsProgress":[)") + bad +
                                  R"(,{"IsLocked":false,"GamesWon":6,"GamesDraw":0,"GamesLost":1},
                                   {"IsLocked":false,"GamesWon":4,"GamesDraw":2,"GamesLost":3}]})");
        PlayerProgress progress;
        progress.ResetData();
        progress.Load();
        // ProcessDefaultLevels runs after the load and has to leave the three stored levels alone.
        // The total is 0 + 6 + 4 = 10 wins, with the replaced first level adding nothing.
        progress.ProcessDefaultLevels(ABTestData{});
        ASSERT_EQ(progress.Levels().size(), 3U);
        EXPECT_FALSE(progress.Levels()[0].IsLocked);
        EXPECT_EQ(progress.Levels()[1].GamesWon, 6);
        EXPECT_EQ(progress.Levels()[2].GamesDraw, 2);
        EXPECT_EQ(progress.GetTotalWins(), 10);
    }
}

// Well-formed files load as before, say nothing was dropped, and are written back unchanged.
TEST_F(StoredListsTest, ValidFilesReadAndWriteAsBefore) {
    struct Case {
        const char* file;
        std::string json;
        IDataContainer* container;
    };
    // These containers are declared outside the table because the table holds pointers to them and
    // because user is examined again after the loop.
    PlayerProgress progress;
    UserData user;
    ABTestData ab;
    GamesData games;
    AdsData ads;
    // Each text is compared with the saved one character by character, so it must have the key
    // order, spacing and number format that Save produces. A field that a container starts to
    // write has to be added here as well.
    const Case cases[] = {
        {"progress",
         R"({"levelsProgress":[{"IsLocked":false,"GamesWon":3,"GamesDraw":1,"GamesLost":2},)"
         R"({"IsLocked":true,"GamesWon":0,"GamesDraw":0,"GamesLost":0}],)"
         R"("puzzlesProgress":[{"puzzleID":"p1","state":2,"difficulty":1}],)"
         R"("tutorialProgress":[{"tutorialID":3,"completed":true}]})",
         &progress},
        {"UserData",
         R"({"m_inventory":{"m_hints":{"offset":20000,"value":20007},"m_adsRemoved":{"offset":3000,"value":3001}},)"
         R"("m_stats":{"initialGamesPlayed":{"offset":400,"value":403},"games_played_data":[3,1],)"
         R"("games_played_day":6,"player_elo":250,"games_won":[2,0,1],"games_lost":[1],)"
         R"("ratingCooldown":{"fromDateString":"","duration":""},"hasCompletedRating":false},)"
         R"("m_indicatorStates":[{"id":0,"appVersionVisited":"1.2.0"}],"userID":"u1","accessToken":"a-b",)"
         R"("DPHash":"CJBHvJUpFf9lu08_1yFNqQ"})",
         &user},
        {"abData", R"({"m_abTests":[{"TestId":52,"Group":2,"SentToServer":true}]})", &ab},
        {"gamesData",
         R"({"chessGames":[{"id":0,"targetScreen":0,"targetGameMode":1,"moves":["e2e4","e7e5"],)"
         R"("endGameResult":{"endingState":0,"winner":0,"localColor":1,"eloChange":0,"previousPlayerElo":0},)"
         R"("fen":"f","moveIndex":1,"playerPerspective":1}]})",
         &games},
        {"adsData",
         R"({"advertisingId":"ad","revenue_pending_banners":0.25,)"
         R"("revenue_registry_24h":[{"adType":2,"revenue":1.5,"date":"01/02/2024 10:00:00"}]})",
         &ads},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSave(c.file, c.json);
        c.container->ResetData();
        // The capture starts after the file is written and the container reset, and the count is
        // taken before Save, so only messages from Load are counted.
        LogCapture log;
        c.container->Load();
        EXPECT_FALSE(c.container->DroppedElementsOnLoad());
        EXPECT_EQ(log.Count("[Json]", LogLevel::Warning), 0);
        c.container->Save();
        EXPECT_EQ(ReadSave(c.file), c.json);
    }
    // A masked number is stored in two halves, and its value is value minus offset: 20007 - 20000
    // = 7 hints and 403 - 400 = 3 games.
    EXPECT_EQ(user.Inventory().Hints().GetValue(), 7);
    EXPECT_EQ(user.Stats().initialGamesPlayed.GetValue(), 3);

    // Containers without lists never drop anything, and a missing file drops nothing either.
    PuzzlesData puzzles;
    TutorialData tutorial;
    UnlockeablesData unlocks;
    UserCentricsData consent;
    // None of these four has a file in the fresh folder, so their Load also goes through the case
    // of a missing file.
    for (IDataContainer* c : std::vector<IDataContainer*>{&puzzles, &tutorial, &unlocks, &consent}) {
        c->Load();
        EXPECT_FALSE(c->DroppedElementsOnLoad());
    }
    (void)SaveFiles::DeleteFile("UserData");
    user.Load();
    EXPECT_FALSE(user.DroppedElementsOnLoad());
}

// Stored counts and levels outside their valid ranges read as the nearest valid value; a masked number with
// one half missing keeps the value it had.
TEST_F(StoredListsTest, StoredNumbersReadWithinTheirRanges) {
    struct Case {
        const char* hints;
        std::int32_t expected;
    };
    // The count is value minus offset, held between 0 and MAX_HINTS, and both halves have to be
    // readable for it to replace the reset count, which is 5. So 20005 - 20000 gives 5, while a
    // lone value of 20009 also leaves 5 because it is ignored. In the wrapping row 2147483647 +
    // 2147483648 is 4294967295, which is -1 in 32 bits and is raised to 0.
    const Case cases[] = {
        {R"({"offset":20000,"value":20005})", 5},
        {R"({"offset":20000,"value":-5})", 0},               // negative stored half
        {R"({"offset":20000})", 5},                          // value half missing: the reset count stays
        {R"({"value":20009})", 5},                           // offset half missing
        {R"({"offset":1e12,"value":20005})", 5},             // a half outside 32 bits
        {R"({"offset":"x","value":20005})", 5},              // a half of the wrong type
        {R"({"offset":-2147483648,"value":2147483647})", 0}, // wraps to -1
        {R"({"offset":0,"value":2147483647})", UserInventory::MAX_HINTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hints);
        UserData user;
        WriteSave("UserData", std::string(R"({"m_inventory":{"m_hints":)") + c.hints + "}}");
        user.ResetData();
        user.Load();
        EXPECT_EQ(user.Inventory().Hints().GetValue(), c.expected);
    }

    struct Started {
        const char* stored;
        std::int32_t expected;
    };
    // This masked count is held between 0 and 5: 50 - 100 = -50 reads as 0, 9 - 0 = 9 reads as 5,
    // and 13 - 10 = 3 is within range and stays.
    for (const Started s :
         {Started{R"({"offset":100,"value":50})", 0}, Started{R"({"offset":0,"value":9})", 5},
          Started{R"({"offset":10,"value":13})", 3}}) {
        SCOPED_TRACE(s.stored);
        UserData user;
        WriteSave("UserData", std::string(R"({"m_stats":{"initialGamesPlayed":)") + s.stored +
                                  R"(,"games_played_data":[-4,2]}})");
        user.ResetData();
        user.Load();
        EXPECT_EQ(user.Stats().initialGamesPlayed.GetValue(), s.expected);
        // The negative day count becomes 0 but keeps its place before the 2.
        EXPECT_EQ(user.Stats().games_played_data, (std::vector<std::int32_t>{0, 2}));
    }

    PlayerProgress progress;
    WriteSave(
        "progress",
        R"({"levelsProgress":[{"IsLocked":false,"GamesWon":-7,"GamesDraw":-1,"GamesLost":-2147483648}]})");
    progress.ResetData();
    progress.Load();
    // Each count is raised to 0 before anything is added up. Taken as stored, the three would sum
    // to a number below the 32-bit minimum.
    EXPECT_EQ(progress.Levels()[0].GetTotalGames(), 0);
    EXPECT_EQ(progress.GetTotalWins(), 0);

    // A stored unlock level below the first unlock is computed anew.
    for (const int stored : {-7, 0, 3}) {
        // All three stored values lie below 5, so Load replaces them with the level it computes,
        // here 5, with 0 as the previous one. BindProgress comes before Load so that the progress
        // is available by then.
        UnlockeablesData unlocks;
        unlocks.BindProgress(&progress);
        WriteSave("unlockeables", "{\"m_nextHintUnlockLevel\":" + std::to_string(stored) + "}");
        unlocks.ResetData();
        unlocks.Load();
        EXPECT_EQ(unlocks.NextHintUnlockLevel(), 5) << stored;
        EXPECT_EQ(unlocks.PreviousHintUnlockLevel(), 0) << stored;
    }
    // A level past the first unlock is kept as stored, even with no progress bound.
    UnlockeablesData unlocks;
    WriteSave("unlockeables", R"({"m_nextHintUnlockLevel":20})");
    unlocks.ResetData();
    unlocks.Load();
    EXPECT_EQ(unlocks.NextHintUnlockLevel(), 20);
}

// Stored counts at their limits stay there instead of wrapping (or overflowing) when a game adds to them, and
// the per-day list keeps only its newest 30 days.
TEST_F(StoredListsTest, CountsAtTheirLimitsNeitherWrapNorGrowPastTheirBounds) {
    // Builds the list [1,2,...,40]. The newest day is at the back, so trimming to 30 entries
    // removes 1 to 10 and leaves 11 to 40.
    std::string days = "[";
    for (int i = 1; i <= 40; ++i) days += std::to_string(i) + (i < 40 ? "," : "]");
    WriteSave("UserData",
              R"({"m_stats":{"games_played_data":)" + days +
                  R"(,"games_played_day":5,"games_won":[4294967295],"games_lost":[4294967294]}})");
    UserData user;
    user.ResetData();
    user.Load();
    UserStats& stats = user.Stats();
    ASSERT_EQ(stats.games_played_data.size(), 30U);
    EXPECT_EQ(stats.games_played_data.front(), 11);
    EXPECT_EQ(stats.games_played_data.back(), 40);
    // The win count is already at the 32-bit maximum, 4294967295, and must not return to 0. The
    // loss count starts one below, so the first defeat brings it to the maximum and the second has
    // to leave it there.
    stats.RegisterVictory(0);
    stats.RegisterDefeat(0);
    stats.RegisterDefeat(0);
    EXPECT_EQ(stats.games_won, (std::vector<std::uint32_t>{4294967295U}));
    EXPECT_EQ(stats.games_lost, (std::vector<std::uint32_t>{4294967295U}));

    // The date passed in is the 5th and games_played_day is 5, so the game belongs to the last
    // entry and opens no new one. That entry is already at INT32_MAX and has to stay there.
    stats.games_played_data = {INT32_MAX};
    stats.games_played_day = 5;
    stats.RegisterGamePlayed(Utility::TimeOfDay::DateTime{
        std::chrono::sys_days{std::chrono::year{2024} / std::chrono::month{3} / std::chrono::day{5}}});
    EXPECT_EQ(stats.games_played_data, (std::vector<std::int32_t>{INT32_MAX}));

    // Three counts of INT32_MAX exceed 32 bits when added, so the total has to stop at INT32_MAX
    // too.
    LevelProgress full(false);
    full.GamesWon = full.GamesDraw = full.GamesLost = INT32_MAX;
    EXPECT_EQ(full.GetTotalGames(), INT32_MAX);
}

// Revenue that overflowed to infinity is written as the largest finite number instead of null, so that the
// next load reads it back rather than losing it to the reset value.
TEST_F(StoredListsTest, RevenueStaysFinite) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double max = std::numeric_limits<double>::max();
    AdsData ads;
    ads.ResetData();
    // The three values cover each non-finite kind: infinity is written as the largest double,
    // negative infinity as its negative, and NaN as 0.
    ads.revenue_pending_banners = inf;
    ads.revenue_registry_24h = {AdRevenueRegistry{}, AdRevenueRegistry{}};
    ads.revenue_registry_24h[0].revenue = -inf;
    ads.revenue_registry_24h[1].revenue = std::numeric_limits<double>::quiet_NaN();
    ads.Save();
    // The file text is checked as well as the reloaded values, because a null that fell back to a
    // reset value of 0 would look the same as the 0 expected for NaN.
    EXPECT_EQ(ReadSave("adsData").find("null"), std::string::npos) << ReadSave("adsData");
    AdsData again;
    again.ResetData();
    again.Load();
    // The comparison is exact: the largest double has to survive being written as text and read
    // back without rounding.
    EXPECT_EQ(again.revenue_pending_banners, max);
    ASSERT_EQ(again.revenue_registry_24h.size(), 2U);
    EXPECT_EQ(again.revenue_registry_24h[0].revenue, -max);
    EXPECT_EQ(again.revenue_registry_24h[1].revenue, 0.0);
    EXPECT_FALSE(again.DroppedElementsOnLoad());
}

// A level index from outside the level table cannot grow the level list (it used to append up to it).
TEST_F(StoredListsTest, LevelIndexOutsideTheTableGivesNone) {
    // The list starts with one level, so any growth shows in its size. The indexes outside the
    // table are tried first, because the valid one at the end fills the list.
    PlayerProgress progress;
    progress.SetLevelProgress(0, LevelProgress(false));
    EXPECT_EQ(progress.GetLevelProgress(INT32_MAX), nullptr);
    EXPECT_EQ(progress.GetLevelProgress(COMPUTER_LEVEL_COUNT), nullptr);
    EXPECT_EQ(progress.Levels().size(), 1U);
    // The last valid index does extend the list: asking for it appends the levels in between, from
    // 1 up to COMPUTER_LEVEL_COUNT.
    ASSERT_NE(progress.GetLevelProgress(COMPUTER_LEVEL_COUNT - 1), nullptr);
    EXPECT_EQ(progress.Levels().size(), static_cast<std::size_t>(COMPUTER_LEVEL_COUNT));
}

} // namespace
