#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EventsFixture.h"
#include "game/utility/DateTimeUtility.h"

namespace {

using namespace Torvane;
using GameEvents::GameEventStatus;
using Testing::At;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

std::string Stamp(Platform::UtcTime when) {
    return DateTimeUtility::SerializeDateTime(DateTime{when.time_since_epoch()});
}

struct Step {
    Platform::UtcTime due;
    int value;
};

class HorseRaceWeek : public Testing::EventsFixture {
protected:
    // Replaces the drawn schedule of opponent entry `entry` (1 to 4) by these steps.
    static void Script(std::size_t entry, const std::vector<Step>& steps) {
        auto& data = RaceData();
        const int index = data.GetOpponentDataIndex(data.positions[entry].player.uid);
        ASSERT_GE(index, 0);
        auto& triggers = data.opponentsData[static_cast<std::size_t>(index)].eventTriggers;
        triggers.clear();
        for (const Step& step : steps) triggers.push_back({Stamp(step.due), false, step.value});
    }

    void Join(Platform::UtcTime when) {
        LookAt(when);
        ASSERT_EQ(Race().status(), GameEventStatus::Ready);
        harness.GetClock().SetUtcNow(when);
        Race().JoinEvent();
        ASSERT_EQ(Race().status(), GameEventStatus::Running);
    }

    bool Play(Platform::UtcTime when, bool victory) {
        harness.GetClock().SetUtcNow(when);
        return Race().ScorePlayerGame(victory);
    }

    // Looks every hour from `from` up to (not including) `to` when asked to look often.
    void Wait(Platform::UtcTime from, Platform::UtcTime to, bool often) {
        if (!often) return;
        for (Platform::UtcTime t = from + std::chrono::hours{1}; t < to; t += std::chrono::hours{1})
            LookAt(t);
    }

    std::vector<std::pair<int, int>> PlacesAndScores() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& entry : RaceData().positions) out.emplace_back(entry.position, entry.score);
        return out;
    }
};

// The player scores by games (loss included), one opponent gets to the target first, and the player
// reaches it second: the race ends early in second place and pays its prize. Looking every hour or only
// when playing gives the very same race.
class WeekLooks : public HorseRaceWeek, public ::testing::WithParamInterface<bool> {};

TEST_P(WeekLooks, TheRaceRunsTheSameHoweverOftenThePlayerLooks) {
    const bool often = GetParam();
    StartGame(Testing::SmallRaceSettings(), At(4, 9));
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
    EXPECT_EQ(RaceData().eventIndex, 0);
    Join(At(4, 10));
    ASSERT_EQ(RaceData().positions.size(), 5U);
    // Right after joining everyone has 0 points and the start date: the player first, then creation order.
    EXPECT_EQ(PlacesAndScores(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    Script(1, {{At(5, 12), 1}, {At(6, 12), 1}, {At(7, 12), 1}, {At(8, 12), 1}, {At(9, 12), 1}});
    Script(2, {{At(5, 9), 2}, {At(7, 9), 3}});
    Script(3, {{At(6, 8), 1}});
    Script(4, {{At(8, 20), 4}, {At(10, 10), 1}});

    Wait(At(4, 10), At(5, 10), often);
    EXPECT_TRUE(Play(At(5, 10), true));
    Wait(At(5, 10), At(6, 10), often);
    EXPECT_TRUE(Play(At(6, 10), false));
    Wait(At(6, 10), At(7, 10), often);
    EXPECT_TRUE(Play(At(7, 10), true));
    Wait(At(7, 10), At(8, 10), often);
    EXPECT_TRUE(Play(At(8, 10), true));
    EXPECT_EQ(Race().status(), GameEventStatus::Running);
    EXPECT_TRUE(Play(At(8, 11), true));

    // Ended at once: the opponent at the target since Wednesday 09:00 first, the player second.
    EXPECT_EQ(Race().status(), GameEventStatus::Finished);
    EXPECT_EQ(PlacesAndScores(), (std::vector<std::pair<int, int>>{{2, 5}, {3, 3}, {1, 5}, {4, 1}, {5, 0}}));
    EXPECT_EQ(RaceData().positions[2].score_date, Stamp(At(7, 9)));
    EXPECT_EQ(RaceData().positions[0].score_date, Stamp(At(8, 11)));
    EXPECT_FALSE(Play(At(8, 12), true));

    // Nothing moves while the prize waits; then the claim pays place 2 once and offers a new race.
    Wait(At(8, 12), At(10, 12), often);
    LookAt(At(10, 12));
    EXPECT_EQ(Race().status(), GameEventStatus::Finished);
    EXPECT_EQ(PlacesAndScores(), (std::vector<std::pair<int, int>>{{2, 5}, {3, 3}, {1, 5}, {4, 1}, {5, 0}}));
    Race().SelectReward();
    Race().SelectReward();
    EXPECT_TRUE(Data::DataManager::horseRaceDialogData().wonPrize);
    EXPECT_EQ(Data::DataManager::horseRaceDialogData().place, 2);
    EXPECT_EQ(
        GameEvents::EventContainers::gameEventsData().GetReward(GameEvents::GameEvent::HorseRace).quantity,
        4);
    GameEvents::EventContainers::gameEventsData().OnProcessEventRewardAction();
    GameEvents::EventContainers::gameEventsData().OnProcessEventRewardAction();
    EXPECT_EQ(Hints(), 5 + 4);
    EXPECT_FALSE(
        GameEvents::EventContainers::gameEventsData().RewardExists(GameEvents::GameEvent::HorseRace));
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
    EXPECT_NE(ReadSave("event_HorseRace").find("\"status\":1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Looks, WeekLooks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& look) {
                             return look.param ? "EveryHour" : "OnlyWhenPlaying";
                         });

// Places 1 to 3 with the target reached pay 7, 4 and 2 hints; in fourth or fifth place the race is
// decided by three opponents before the player gets there, and pays nothing.
struct PrizeCase {
    int opponentsAhead;
    GameEventStatus status;
    int place;
    int hints;
};

class PrizeByPlace : public HorseRaceWeek, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizeByPlace, ThePrizeFollowsThePlace) {
    const PrizeCase c = GetParam();
    StartGame(Testing::SmallRaceSettings(), At(4, 9));
    Join(At(4, 10));
    for (std::size_t entry = 1; entry <= 4; ++entry)
        Script(entry, static_cast<int>(entry) <= c.opponentsAhead ? std::vector<Step>{{At(5, 9), 5}}
                                                                  : std::vector<Step>{{At(9, 9), 1}});
    for (int day = 5; day <= 9; ++day) Play(At(day, 10), true);
    LookAt(At(9, 12));
    EXPECT_EQ(Race().status(), c.status);
    Race().SelectReward();
    EXPECT_EQ(Data::DataManager::horseRaceDialogData().wonPrize, c.hints > 0);
    if (c.hints > 0) {
        EXPECT_EQ(Race().GetSelfPosition(), c.place);
        GameEvents::EventContainers::gameEventsData().OnProcessEventRewardAction();
    } else {
        // The decided race closed without the player's points; the week's next race is on offer.
        EXPECT_EQ(RaceData().positions[0].score, 0);
        Race().ProcessEventFinished();
    }
    EXPECT_EQ(Hints(), 5 + c.hints);
}

INSTANTIATE_TEST_SUITE_P(Places, PrizeByPlace,
                         ::testing::Values(PrizeCase{0, GameEventStatus::Finished, 1, 7},
                                           PrizeCase{1, GameEventStatus::Finished, 2, 4},
                                           PrizeCase{2, GameEventStatus::Finished, 3, 2},
                                           PrizeCase{3, GameEventStatus::Ready, 0, 0},
                                           PrizeCase{4, GameEventStatus::Ready, 0, 0}));

// A race nobody finishes ends at its end time without a prize; the new week offers a new race.
TEST_F(HorseRaceWeek, ARaceNobodyFinishesTimesOut) {
    StartGame(Testing::SmallRaceSettings(), At(4, 9));
    Join(At(4, 10));
    Script(1, {{At(5, 9), 3}});
    Script(2, {{At(6, 9), 2}});
    Script(3, {{At(7, 9), 1}});
    Script(4, {{At(8, 9), 4}});
    EXPECT_TRUE(Play(At(5, 10), true));
    EXPECT_TRUE(Play(At(6, 10), true));
    // A look after days away fires every step due since, in one pass.
    LookAt(At(10, 22, 44));
    EXPECT_EQ(Race().status(), GameEventStatus::Running);
    LookAt(At(10, 23, 30));
    EXPECT_EQ(Race().status(), GameEventStatus::None);
    EXPECT_EQ(PlacesAndScores(), (std::vector<std::pair<int, int>>{{4, 2}, {2, 3}, {3, 2}, {5, 1}, {1, 4}}));
    EXPECT_FALSE(Race().HasEarnedPrize());
    EXPECT_EQ(Hints(), 5);
    LookAt(At(11, 8));
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
}

// Only games against the computer count, and in the wins-only variation only wins.
TEST_F(HorseRaceWeek, OnlyTheVariationsGamesScore) {
    StartGame(Testing::SmallRaceSettings(), At(4, 9));
    RaceData().status = GameEventStatus::None;
    Data::DataManager::userData().Stats().games_played_data = std::vector<std::int32_t>(30, 3);
    LookAt(At(4, 9, 30));
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
    EXPECT_EQ(RaceData().eventIndex, 1);
    Join(At(4, 10));
    EXPECT_FALSE(Play(At(4, 11), false));
    ASSERT_EQ(Race().status(), GameEventStatus::Running);
    EXPECT_TRUE(Play(At(4, 12), true));
    Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(Gameplay::GameMode::HumanVSHuman);
    EXPECT_FALSE(Play(At(4, 13), true));
    EXPECT_EQ(RaceData().positions[0].score, 1);
    EXPECT_TRUE(Data::DataManager::gameOverviewScreenData().Event_HorseRaceScoreAdded);
}

// With two games started no race is offered; 14 minutes before the end a race on offer is withdrawn.
TEST_F(HorseRaceWeek, TheOfferNeedsThreeGamesAndTimeLeft) {
    StartGame(Testing::SmallRaceSettings(), At(4, 9), 2);
    EXPECT_EQ(Race().status(), GameEventStatus::None);
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    LookAt(At(10, 22, 40));
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
    LookAt(At(10, 22, 46));
    EXPECT_EQ(Race().status(), GameEventStatus::None);
    Race().JoinEvent();
    EXPECT_EQ(Race().status(), GameEventStatus::None);
}

} // namespace
