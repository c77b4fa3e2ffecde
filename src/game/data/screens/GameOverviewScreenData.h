#pragma once

#include <cstdint>
#include <string>

namespace Torvane::Data {

// The texts and numbers of the last game, for the game overview screen; memory only.
struct GameOverviewScreenData {
    bool InitialDisplay = false;
    bool Victory = false;
    bool Draw = false;
    std::string Title;
    std::string Description;
    std::int32_t PreviousPlayerElo = 0;
    std::int32_t EloChange = 0;
    bool Event_HorseRaceScoreAdded = false;
    // The computer level (0-based) that the last game unlocked, shown once by the overview; none is -1.
    std::int32_t UnlockedLevel = NO_UNLOCKED_LEVEL;

    static constexpr std::int32_t NO_UNLOCKED_LEVEL = -1;

    void FillData(bool victory, bool draw, std::string title, std::string description, std::int32_t eloChange,
                  std::int32_t previousElo) {
        Victory = victory;
        Draw = draw;
        Title = std::move(title);
        Description = std::move(description);
        EloChange = eloChange;
        PreviousPlayerElo = previousElo;
        InitialDisplay = true;
    }
    void RemoveInitialDisplayFlag() { InitialDisplay = false; }
    void SetEventFlag_HorseRace() { Event_HorseRaceScoreAdded = true; }
    void RemoveEventFlag_HorseRace() { Event_HorseRaceScoreAdded = false; }
    // Set by the end-of-game judge when a win opens the next level; cleared by the overview once shown.
    void SetUnlockedLevel(std::int32_t level) { UnlockedLevel = level; }
    void RemoveUnlockedLevel() { UnlockedLevel = NO_UNLOCKED_LEVEL; }

    // The two Elo numbers keep their values: only FillData sets them.
    void OnEnable() {
        InitialDisplay = Victory = Draw = Event_HorseRaceScoreAdded = false;
        UnlockedLevel = NO_UNLOCKED_LEVEL;
        Title.clear();
        Description.clear();
    }
};

} // namespace Torvane::Data
