/*
 * Exercises the horse race with unusual input: changing user ids, bad weekdays, unusable settings
 * and stored races that cannot be resumed. Tests that need a running game prepare their settings
 * or save files first and then call StartGame, which loads the data and runs one tick of the
 * events manager, so load-time checks have already acted when it returns. From there they act on
 * the race directly and read the outcome from its status, the stored positions, the hint total and
 * the captured log. Two tables of cases feed the parameterised tests, while the id drawing and the
 * weekday arithmetic are checked without starting a game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EventsFixture.h"
#include "game/events/HorseRaceOpponents.h"
#include "platform/core/Log.h"

namespace {

using namespace Torvane;
using GameEvents::GameEventStatus;
using GameEvents::HorseRaceEventSettings;
using Platform::LogCapture;
using Platform::LogLevel;
using Testing::At;

class HorseRaceFaults : public Testing::EventsFixture {};

// The player's entry is the first one, whatever the user id says later (a new registration, an empty id).
TEST_F(HorseRaceFaults, ThePlayerIsAlwaysTheFirstEntry) {
    StartGame(Testing::SmallRaceSettings(), At(4, 9));
    harness.GetClock().SetUtcNow(At(4, 10));
    Race().JoinEvent();
    // With no triggers left the opponents cannot score, so only the ScorePlayerGame calls below
    // move the table.
    for (auto& schedule : RaceData().opponentsData) schedule.eventTriggers.clear();
    for (const char* id : {"", "player-2", ""}) {
        Data::DataManager::userData().userID = id;
        harness.GetClock().SetUtcNow(At(5, 10));
        EXPECT_TRUE(Race().ScorePlayerGame(true));
    }
    // Three points came from the loop and these two make five, which is the winScore of the small
    // race, so the last call finishes it.
    Data::DataManager::userData().userID = "";
    Race().ScorePlayerGame(true);
    Race().ScorePlayerGame(true);
    EXPECT_EQ(RaceData().positions[0].score, 5);
    EXPECT_EQ(Race().GetSelfPosition(), 1);
    EXPECT_EQ(Race().status(), GameEventStatus::Finished);
    Race().SelectReward();
    GameEvents::EventContainers::gameEventsData().OnProcessEventRewardAction();
    // The player starts with 5 hints and first place pays exactly 7, since its prize range is {7,
    // 7}.
    EXPECT_EQ(Hints(), 5 + 7);
}

// Opponent ids are distinct, inside their range and never the player's id, for every seed.
TEST_F(HorseRaceFaults, OpponentIdsAreDistinct) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Utility::Randomness::RandomUtil::Engine rng(seed);
        const std::vector<std::string> ids = GameEvents::DrawOpponentIds(49, "5000", rng);
        ASSERT_EQ(ids.size(), 49U);
        // A set drops duplicates, so equal sizes mean that no id was drawn twice.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
        for (const std::string& id : ids) {
            EXPECT_NE(id, "5000");
            EXPECT_GE(std::stoi(id), GameEvents::OPPONENT_MIN_ID);
            // The upper bound is exclusive: OPPONENT_MAX_ID itself must not be drawn.
            EXPECT_LT(std::stoi(id), GameEvents::OPPONENT_MAX_ID);
        }
    }
}

// A weekday outside 0..6 leaves the date on its day instead of looping for ever.
TEST_F(HorseRaceFaults, ADateOfABadWeekdayEnds) {
    // Wednesday 7 January 2026, 15:00. The valid weekdays run from 0 for Sunday to 6 for Saturday,
    // so -1 and 7 sit just outside either end.
    const Utility::TimeOfDay::DateTime now{At(7, 15).time_since_epoch()};
    for (int day : {-1, 7, 9}) {
        const GameEvents::GameEventTimePoint point{day, 10, 0};
        EXPECT_EQ(point.GetDate(now, true), point.GetDate(now, false));
    }
}

// Settings that cannot run a race are refused when they load: one log line, and the race stays closed.
struct BadSettings {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(HorseRaceEventSettings&);
    // A fragment of the text from Validate(), not the whole message.
    const char* reason;
};

// EventsFixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class RefusedSettings : public Testing::EventsFixture, public ::testing::WithParamInterface<BadSettings> {};

TEST_P(RefusedSettings, KeepTheRaceClosed) {
    HorseRaceEventSettings settings = Testing::SmallRaceSettings();
    GetParam().spoil(settings);
    // Ties the refusal to the intended rule: settings rejected for some other reason would also
    // keep the race closed, but would fail here.
    EXPECT_NE(settings.Validate().find(GetParam().reason), std::string::npos) << settings.Validate();
    // Must exist before StartGame, because the warning is written while the game loads.
    LogCapture log;
    StartGame(settings, At(6, 9));
    // A second tick an hour later must neither open the race nor repeat the warning counted below.
    LookAt(At(6, 10));
    EXPECT_EQ(Race().status(), GameEventStatus::None);
    EXPECT_FALSE(Race().CanStartEvent());
    Race().JoinEvent();
    EXPECT_EQ(Race().status(), GameEventStatus::None);
    EXPECT_EQ(log.Count("[HorseRaceEvent] settings refused", LogLevel::Warning), 1);
}

// Every case starts from the valid small race and spoils one aspect of it. The prize lists are
// indexed by place with an unused entry at 0, so resize(3) keeps places 1 and 2 and drops place 3.
// That case spoils the second variation, which shows that checking does not stop at the first.
INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSettings,
    ::testing::Values(
        BadSettings{"DayOutOfWeek", [](HorseRaceEventSettings& s) { s.m_eventStart.m_day = 7; },
                    "time of the week"},
        BadSettings{"HourOutOfDay", [](HorseRaceEventSettings& s) { s.m_eventEnd.m_hour = 24; },
                    "time of the week"},
        BadSettings{"MinuteOutOfHour", [](HorseRaceEventSettings& s) { s.m_eventEnd.m_minute = -1; },
                    "time of the week"},
        BadSettings{"CrossesSunday",
                    [](HorseRaceEventSettings& s) {
                        // Friday to Monday: the end's weekday number, 1, is below the start's, 5,
                        // so the window would run past the Sunday on which the week begins.
                        s.m_eventStart = {5, 0, 0};
                        s.m_eventEnd = {1, 12, 0};
                    },
                    "crosses Sunday"},
        BadSettings{"EndsBeforeItStarts",
                    [](HorseRaceEventSettings& s) {
                        // Both ends fall on the same weekday, so only the hours, 12 against 11,
                        // reveal the wrong order.
                        s.m_eventStart = {2, 12, 0};
                        s.m_eventEnd = {2, 11, 0};
                    },
                    "ends before it starts"},
        BadSettings{"NoVariation", [](HorseRaceEventSettings& s) { s.m_eventVariations.clear(); },
                    "no variation"},
        BadSettings{
            "NoThirdPrize",
            [](HorseRaceEventSettings& s) { s.m_eventVariations[1].rewards.m_reward_hints.resize(3); },
            "no prize for place 3"},
        BadSettings{"PrizeRangeUpsideDown",
                    [](HorseRaceEventSettings& s) {
                        // The lower bound 5 exceeds the upper bound 3 in the prize for second
                        // place.
                        s.m_eventVariations[0].rewards.m_reward_hints[2] = {5, 3};
                    },
                    "prize range"},
        BadSettings{"NoTarget", [](HorseRaceEventSettings& s) { s.m_eventVariations[0].winScore = 0; },
                    "target score"},
        BadSettings{"NoDifficulty", [](HorseRaceEventSettings& s) { s.m_raceDifficultyLevels.clear(); },
                    "no opponent difficulty"}),
    [](const auto& param) { return std::string(param.param.name); });

// A stored race that cannot go on closes cleanly at start with one log line; a prize already drawn is paid
// once, never lost and never twice.
struct BadRace {
    const char* name;
    const char* race;
    // An empty string means that no events file is written, so no drawn prize is waiting.
    const char* events;
    // The total expected after start-up: the initial 5 plus whatever prize was waiting.
    int hints;
};

class BrokenStoredRace : public Testing::EventsFixture, public ::testing::WithParamInterface<BadRace> {};

TEST_P(BrokenStoredRace, ClosesCleanly) {
    // The saves have to be on disk before StartGame, which loads them.
    WriteSave("event_HorseRace", GetParam().race);
    if (*GetParam().events != '\0') WriteSave("events_data", GetParam().events);
    LogCapture log;
    StartGame(Testing::SmallRaceSettings(), At(6, 9));
    EXPECT_EQ(log.Count("[HorseRaceEvent] the stored race cannot go on", LogLevel::Warning), 1);
    // The wider prefix matches the line counted above as well, so a count of one rules out a
    // second warning from the race.
    EXPECT_EQ(log.Count("[HorseRaceEvent]", LogLevel::Warning), 1);
    // Closed, and the week's race is offered afresh.
    EXPECT_EQ(Race().status(), GameEventStatus::Ready);
    EXPECT_TRUE(RaceData().positions.empty());
    EXPECT_EQ(Hints(), GetParam().hints);
    EXPECT_TRUE(GameEvents::EventContainers::gameEventsData().Rewards().empty());
    // The file may not exist at all. If it does, the paid prize must be gone from it, or the next
    // start could pay it again.
    if (Platform::Files::Exists(SaveFile("events_data"))) {
        EXPECT_EQ(ReadSave("events_data").find("\"quantity\":4"), std::string::npos);
    }
    // Finishing once more after the close must not change the hints.
    Race().ProcessEventFinished();
    EXPECT_EQ(Hints(), GetParam().hints);
}

// On Tuesday 6 January the current window ends on Saturday the 10th at 23:00, so an end date of
// the 31st belongs to another week. Index 7 is past the two variations, and three opponents cannot
// fit one stored entry. In PlaceWithoutAPrize the player's 1 point trails three entries with 5,
// which makes fourth place, while prizes stop at third; the waiting 4 hints are still paid, giving
// 5 + 4 = 9. UnknownStatus holds two waiting prizes, 4 and 6, and only the first is paid, again
// giving 9.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenStoredRace,
    ::testing::Values(
        BadRace{
            "FromAnotherWeek",
            R"({"opponentsData":[],"end_date":"31/01/2026 23:00:00","status":2,"eventIndex":0,)"
            R"("positions":[{"player":{"uid":"player-1","avatarid":0},"position":1,"score":0,"score_date":""}]})",
            "", 5},
        BadRace{
            "UnknownVariation",
            R"({"opponentsData":[],"end_date":"10/01/2026 23:00:00","status":2,"eventIndex":7,)"
            R"("positions":[{"player":{"uid":"player-1","avatarid":0},"position":1,"score":0,"score_date":""}]})",
            "", 5},
        BadRace{
            "FewerEntriesThanOpponents",
            R"({"opponentsData":[{"opponentID":"2000","eventTriggers":[]},{"opponentID":"2001","eventTriggers":[]},)"
            R"({"opponentID":"2002","eventTriggers":[]}],"end_date":"10/01/2026 23:00:00","status":2,"eventIndex":0,)"
            R"("positions":[{"player":{"uid":"player-1","avatarid":0},"position":1,"score":0,"score_date":""}]})",
            "", 5},
        BadRace{
            "PlaceWithoutAPrize",
            R"({"opponentsData":[],"end_date":"10/01/2026 23:00:00","status":3,"eventIndex":0,)"
            R"("positions":[{"player":{"uid":"player-1","avatarid":0},"position":1,"score":1,"score_date":"05/01/2026 10:00:00"},)"
            R"({"player":{"uid":"2000","avatarid":1},"position":2,"score":5,"score_date":"05/01/2026 09:00:00"},)"
            R"({"player":{"uid":"2001","avatarid":1},"position":3,"score":5,"score_date":"05/01/2026 09:00:00"},)"
            R"({"player":{"uid":"2002","avatarid":1},"position":4,"score":5,"score_date":"05/01/2026 09:00:00"}]})",
            R"({"m_rewards":[{"targetEvent":1,"itemType":1,"quantity":4}]})", 9},
        BadRace{
            "UnknownStatus", R"({"opponentsData":[],"end_date":"","status":9,"eventIndex":0,"positions":[]})",
            R"({"m_rewards":[{"targetEvent":1,"itemType":1,"quantity":4},{"targetEvent":1,"itemType":1,"quantity":6}]})",
            9}),
    [](const auto& param) { return std::string(param.param.name); });

// A race stored by an earlier run goes on from its file: the prize waiting there is paid once.
TEST_F(HorseRaceFaults, AFinishedRaceFromTheFileIsClaimedOnce) {
    // The player's stored entry disagrees with the rules on purpose: its id is not the current
    // user's, its place is 7 of two entries, and its score of 9 exceeds the target of 5. Loading
    // must keep it as the player's entry, cap the score at 5 and work out place 1 from the scores,
    // 5 against 2.
    WriteSave(
        "event_HorseRace",
        R"({"opponentsData":[],"end_date":"10/01/2026 23:00:00","status":3,"eventIndex":0,)"
        R"("positions":[{"player":{"uid":"old-id","avatarid":0},"position":7,"score":9,"score_date":"05/01/2026 10:00:00"},)"
        R"({"player":{"uid":"2000","avatarid":1},"position":1,"score":2,"score_date":"05/01/2026 09:00:00"}]})");
    LogCapture log;
    StartGame(Testing::SmallRaceSettings(), At(6, 9));
    EXPECT_EQ(log.Count("[HorseRaceEvent]", LogLevel::Warning), 0);
    EXPECT_EQ(Race().status(), GameEventStatus::Finished);
    EXPECT_EQ(Race().GetSelfPosition(), 1);
    EXPECT_EQ(RaceData().positions[0].score, 5);
    Race().SelectReward();
    GameEvents::EventContainers::gameEventsData().OnProcessEventRewardAction();
    // The prize has been paid by now, so this call must add nothing to the 5 + 7 hints.
    Race().ProcessEventFinished();
    EXPECT_EQ(Hints(), 5 + 7);
}

} // namespace
