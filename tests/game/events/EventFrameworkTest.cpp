/*
 * Checks the weekly events from the plain values up to the running manager. The weekday arithmetic
 * is tested as pure calculation and the prize store on its own object. The last test starts a game
 * through the fixture and moves one race from no event to joined, so its steps build on each
 * other: status, positions and open panel carry over from one block to the next.
 */
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "game/events/GameEventTimePoint.h"
#include "game/events/GameEventsData.h"
#include "game/utility/DateTimeUtility.h"

namespace {

using namespace Torvane;
using GameEvents::GameEvent;
using GameEvents::GameEventReward;
using GameEvents::GameEventStatus;
using GameEvents::GameEventTimePoint;
using Testing::At;
using Utility::TimeOfDay::DateTime;

DateTime Local(Platform::UtcTime at) {
    // Takes the UTC count over unchanged, with no zone shift, so the expected dates hold on a
    // machine in any time zone.
    return DateTime{at.time_since_epoch()};
}

// The weekly point lands on its weekday within a week of the given day, that day included.
TEST(GameEventTimePointTest, FindsItsWeekdayBothWays) {
    const GameEventTimePoint wednesday{3, 18, 30};
    // Wednesday 7 January 2026, 09:00.
    EXPECT_EQ(wednesday.GetDate(Local(At(7, 9)), true), Local(At(7, 18, 30)));
    EXPECT_EQ(wednesday.GetDate(Local(At(7, 9)), false), Local(At(7, 18, 30)));
    // Friday is day 5: looking ahead, (3 - 5 + 7) % 7 = 5 days lead to the 14th; looking back, 5 -
    // 3 = 2 days lead to the 7th.
    EXPECT_EQ(wednesday.GetDate(Local(At(9, 9)), true), Local(At(14, 18, 30)));
    EXPECT_EQ(wednesday.GetDate(Local(At(9, 9)), false), Local(At(7, 18, 30)));
    EXPECT_EQ(GameEventTimePoint::DayOfWeek(Local(At(4, 0))), 0);
}

// One prize per event: a second one replaces the first; no event reads as the all-zero record.
TEST(GameEventsDataTest, HoldsOnePrizePerEvent) {
    Platform::HeadlessHarness harness;
    GameEvents::GameEventsData data;
    data.SetReward({GameEvent::HorseRace, Data::GameItemType::HINT, 3});
    data.SetReward({GameEvent::HorseRace, Data::GameItemType::HINT, 8});
    // A prize for no event is dropped, so the count below stays 1.
    data.SetReward({GameEvent::NONE, Data::GameItemType::HINT, 1});
    ASSERT_EQ(data.Rewards().size(), 1U);
    EXPECT_EQ(data.GetReward(GameEvent::HorseRace).quantity, 8);
    EXPECT_EQ(data.GetRewardIndex(GameEvent::HorseRace), 0);
    EXPECT_FALSE(data.GetReward(GameEvent::NONE).IsValid());
    EXPECT_EQ(data.GetReward(GameEvent::NONE).quantity, 0);
    int runs = 0;
    data.SetProcessEventRewardAction([&] { ++runs; });
    data.SetProcessEventRewardAction([&] { ++runs; });
    data.OnProcessEventRewardAction();
    data.OnProcessEventRewardAction();
    // Two actions set and two calls give one run: a single action is held, and running it uses it
    // up.
    EXPECT_EQ(runs, 1);
    data.RemoveReward(GameEvent::HorseRace);
    EXPECT_EQ(data.GetRewardIndex(GameEvent::HorseRace), -1);
}

class EventFramework : public Testing::EventsFixture {};

// The manager ticks once a second; the panel texts follow the status and keep theirs with no event.
TEST_F(EventFramework, TicksAndPanelTexts) {
    StartGame(Testing::SmallRaceSettings(), At(4, 9), 0);
    int ticks = 0;
    const Platform::EventSubscription counting =
        GameEvents::GameEventsManager::OnTick().Subscribe([&] { ++ticks; });
    harness.RunFor(3.0);
    // Three seconds may hold two or three ticks, depending on where in a second the counting
    // starts.
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, 3);

    auto& manager = *GameEvents::GameEventsManager::Instance();
    EXPECT_EQ(manager.GetActiveEvent(), GameEvent::NONE);
    EXPECT_EQ(Race().PanelTopText(), "");
    // The game count alone changes nothing yet; the race becomes active on the tick that follows.
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    Tick();
    EXPECT_EQ(manager.GetActiveEvent(), GameEvent::HorseRace);
    Race().JoinEvent();
    EXPECT_EQ(Race().PanelTopText(), "#1");
    // With no positions the player has no place, which reads as 0.
    RaceData().positions.clear();
    Race().RefreshContainerUI();
    EXPECT_EQ(Race().PanelTopText(), "#0");

    manager.DisplayEventContainer(GameEvent::HorseRace, true, true);
    EXPECT_TRUE(Race().IsContainerDisplaying());
    manager.CloseAllContainers();
    EXPECT_FALSE(Race().IsContainerDisplaying());
    manager.DisplayEventContainer(GameEvent::NONE, true, true);
    EXPECT_FALSE(Race().IsContainerDisplaying());

    // The text stays at "#0" and does not return to the empty one seen before the first race.
    RaceData().status = GameEventStatus::None;
    Race().RefreshContainerUI();
    EXPECT_EQ(Race().PanelTopText(), "#0");
}

} // namespace
