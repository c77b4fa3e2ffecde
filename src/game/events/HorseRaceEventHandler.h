#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/events/GameEventHandler.h"
#include "game/events/HorseRaceData.h"
#include "game/events/HorseRaceEventSettings.h"
#include "game/ui/ScreenType.h"
#include "game/utility/RandomUtil.h"
#include "platform/core/Event.h"

namespace Torvane::GameEvents {

class GameEventsData;

// The weekly horse race: opens between the weekly start and end, lets a player who has started three
// games join, scores the player's games against the computer, replays the simulated opponents' steps
// against the wall clock, ends early or at its end time, and pays hints to the first three.
//
// Every look at the race (status, score, panel, screen) first replays the opponents' steps due by now,
// each stamped with its own due time, so the outcome does not depend on when the player looks. The
// player is always entry 0 of the ranking. Main thread only.
class HorseRaceEventHandler final : public GameEventHandler {
public:
    static constexpr std::string_view ANIMATION_ID = "HORSE_RACE_EVENT_ANIMATION";
    static constexpr std::string_view TWEEN_ID_CONTAINER = "HORSE_RACE_EVENT_NOTIFICATION_ANIM";
    static constexpr double CHECK_SCORES_INTERVAL = 2.0;

    struct Services {
        // The settings to run with; none reads "settings/horse_race_event.json". Settings that do not
        // validate keep the race closed.
        std::optional<HorseRaceEventSettings> settings;
        // The seed of the opponents' draws; none draws one.
        std::optional<std::uint64_t> seed;
        // Whether the race screen is anywhere in the screen stack (the screen manager answers).
        std::function<bool()> isRaceScreenDisplayed;
        // The screen manager's ShowScreen and closing the top screen, for the panel's button.
        std::function<void(UI::ScreenType)> showScreen;
        std::function<void()> closeTopScreen;
    };

    HorseRaceEventHandler() = default;
    explicit HorseRaceEventHandler(Services services) : m_services(std::move(services)) {}

    Platform::Event<GameEventStatus> OnStatusUpdated;
    Platform::Event<> OnOpponentsScoreChanged;

    // GameEventHandler
    std::string TweenIDContainer() const override { return std::string(TWEEN_ID_CONTAINER); }
    int GetSelfPosition() const override;
    GameEventStatus status() const override;
    // Stores a changed status without saving, refreshes the panel and raises OnStatusUpdated.
    void status(GameEventStatus value) override;
    Utility::TimeOfDay::DateTime startDate() const override { return m_dateStart; }
    Utility::TimeOfDay::DateTime endDate() const override { return m_dateEnd; }
    void OnEventTick() override;
    bool CanStartEvent() const override;
    void OnDisplay(bool display) override;

    // Whether the race has begun: its containers were loaded (the data manager's start-up step), the race
    // window read and the stored race checked. Until then the race neither ticks nor saves.
    bool HasBegun() const { return m_begun; }
    // Whether settings that can run a race are loaded.
    bool HasSettings() const { return m_settings.has_value(); }
    const HorseRaceEventSettings& settings() const;
    int GetMaxOpponents() const;
    int GetMaxEventScore() const;
    int GetMaxOpponentScoreGain() const;
    const HorseRaceEventVariation* CurrentVariation() const;

    // Play against the computer, a running race, and a win when the variation counts only wins.
    bool CanAddScore(bool victory) const;
    // The end of a game against the computer: brings the race up to date, adds the player's point when it
    // counts, re-ranks, saves, marks the overview and checks whether the race ended. True when scored.
    bool ScorePlayerGame(bool victory);
    // Adds points to an entry, clamped to 0 .. the target, stamped with `when`; a negative or unknown index
    // does nothing.
    void AddScore(int index, int score, Utility::TimeOfDay::DateTime when);
    void AddScore(const std::string& uid, int score);
    bool CanDisplayEventNotification() const;
    // Joins the offered race (status Ready only).
    void JoinEvent();
    // The player's place, and whether it is 1 to 3 with the target reached.
    bool HasEarnedPrize(int& place) const;
    bool HasEarnedPrize() const;
    static bool IsWinnerPosition(int position) { return position >= 1 && position <= 3; }
    // Draws the prize of an earned place into the events store (once) and fills the race dialog record.
    void SelectReward();
    // Pays a stored prize of an earned place and closes the race; a running race is left alone.
    void ProcessEventFinished();
    // Replays due opponent steps and saves when any score changed.
    void ValidateOpponentScores();
    // Replays the opponents' steps due by now (see the class note); true when a score changed.
    bool ProcessLocalOpponentsScores();
    // The status rules of one tick; public for the tests and the screens.
    void UpdateEventStatus();
    // The race window of the current week.
    void LoadEventDates();
    // The variation for the player's average games a day.
    int GetEventIndex() const;

    // The panel's button: close the panel, then the race dialog (Ready) or the race screen (joined).
    void OnPanelButton() override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Begins once the containers are loaded; false until then.
    bool TryBegin();
    HorseRaceData& Race() const;
    GameEventsData& EventsData() const;
    void CreateEntries(Utility::TimeOfDay::DateTime now);
    void ResetMainData();
    // A stored race that cannot go on (from another week, unknown variation, entries missing) is closed:
    // a stored prize is paid once, the status falls back. One log line.
    void CheckStoredRace();
    void CloseBrokenRace(const std::string& reason);
    bool IsDecided() const;
    void SaveRace() const;

    Services m_services;
    std::optional<HorseRaceEventSettings> m_settings;
    Utility::TimeOfDay::DateTime m_dateStart{};
    Utility::TimeOfDay::DateTime m_dateEnd{};
    double m_checkScoresTime = 0.0;
    bool m_begun = false;
    Utility::Randomness::RandomUtil::Engine m_rng;
    Platform::EventSubscription m_resumeSubscription;
};

} // namespace Torvane::GameEvents
