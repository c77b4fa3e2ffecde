#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/core/EventExecutor.h"
#include "game/data/SaveFixture.h"
#include "game/data/manager/DataManager.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/rewards/RewardsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Torvane::Testing {

// 2026-01-04 is a Sunday; the clock's local time equals UTC unless a test shifts it.
inline Platform::UtcTime At(int day, int hour, int minute = 0) {
    using namespace std::chrono;
    return Platform::UtcTime{sys_days{year{2026} / January / day} + hours{hour} + minutes{minute}};
}

// Settings of a small race over the week: five entries to five points, prizes 7, 4 and 2 hints, a window
// from Sunday 00:00 to Saturday 23:00, and a second variation that counts only wins.
inline GameEvents::HorseRaceEventSettings SmallRaceSettings() {
    GameEvents::HorseRaceEventSettings settings;
    settings.m_maxOpponents = 5;
    settings.m_minutesToStart = 15.0F;
    settings.m_opponentDelayMinutesMinimum = 0.25F;
    settings.m_eventStart = {0, 0, 0};
    settings.m_eventEnd = {6, 23, 0};
    GameEvents::HorseRaceEventVariation games;
    games.winScore = 5;
    games.maxAddScore = 1;
    games.expectedAverageGamesPlayedMin = 0;
    games.expectedAverageGamesPlayedMax = 1;
    games.rewards.m_reward_hints = {{0, 0}, {7, 7}, {4, 4}, {2, 2}};
    GameEvents::HorseRaceEventVariation wins = games;
    wins.winGamesOnly = true;
    wins.expectedAverageGamesPlayedMin = 2;
    wins.expectedAverageGamesPlayedMax = -1;
    settings.m_eventVariations = {games, wins};
    settings.m_raceDifficultyLevels = {{1.0F, 0.0F, 1.0F, 1.5F}};
    settings.m_opponentDelayCurve = Data::KeyframeCurve({{0.0F, 0.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F, 1.0F}});
    settings.m_timelineDifficultyBlendCurve = Data::KeyframeCurve({{0.0F, 1.0F, 0.0F, 0.0F}});
    return settings;
}

// The data manager, the gameplay manager (playing against the computer), the race and the events
// manager in one scene of the fixture's runtime, loaded through the start-up step.
class EventsFixture : public SaveFixture {
protected:
    void StartGame(const GameEvents::HorseRaceEventSettings& settings, Platform::UtcTime now,
                   int gamesStarted = 3) {
        harness.GetClock().SetUtcNow(now);
        GameEvents::HorseRaceEventHandler::Services race;
        race.settings = settings;
        race.seed = 1234;
        harness.Scenes().RegisterScene("Events", [this, race](Platform::Scene& scene) {
            scene.CreateObject("executor").AddComponent<Utility::EventExecutor>();
            Data::DataManager::Services data;
            data.dataFolder = m_folder.Path();
            auto& manager = scene.CreateObject("data").AddComponent<Data::DataManager>(data);
            manager.AddLateContainer(GameEvents::EventContainers::gameEventsData());
            manager.AddLateContainer(GameEvents::EventContainers::horseRaceData());
            scene.CreateObject("gameplay").AddComponent<Gameplay::Core::GameplayManager>();
            auto& handler = scene.CreateObject("race").AddComponent<GameEvents::HorseRaceEventHandler>(race);
            scene.CreateObject("events").AddComponent<GameEvents::GameEventsManager>(
                Platform::Handle<GameEvents::HorseRaceEventHandler>::From(handler));
            scene.CreateObject("rewards").AddComponent<Rewards::RewardsManager>();
        });
        ASSERT_TRUE(harness.Scenes().LoadScene("Events"));
        Platform::Task<> task = Data::DataManager::Instance()->Initialize();
        ASSERT_TRUE(harness.RunUntil([&] { return task.IsCompleted(); }, 100));
        ASSERT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
        Data::DataManager::userData().userID = "player-1";
        Data::DataManager::userData().Stats().initialGamesPlayed = gamesStarted;
        Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(Gameplay::GameMode::HumanVSAI);
        harness.GetClock().SetUtcNow(now);
        Tick();
    }

    // Moves the wall clock and lets one tick of the events manager run.
    void LookAt(Platform::UtcTime now) {
        harness.GetClock().SetUtcNow(now);
        Tick();
    }
    void Tick() { harness.RunFor(GameEvents::GameEventsManager::TICK_SECONDS + 0.05); }

    static GameEvents::HorseRaceEventHandler& Race() {
        return *GameEvents::GameEventsManager::horseRaceEventHandler();
    }
    static GameEvents::HorseRaceData& RaceData() { return GameEvents::EventContainers::horseRaceData(); }
    static int Hints() { return Data::DataManager::userData().Inventory().Hints().GetValue(); }
};

} // namespace Torvane::Testing
