#pragma once

#include "game/gameplay/core/GameMode.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Torvane::Platform {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class LerpText;
}

namespace Torvane::Unlockeables {
class UnlockeableResult;
}

namespace Torvane::UI {

// The screen after every finished game: the result's picture, title and description, against the computer
// the Elo change counting up or down to the stored rating (in the Elo A/B group), the wins towards the next
// hint gift and the level a win opened, and the next steps: play on (new game, next level, try again or next
// lesson, by mode), the replay of the game and the main menu. Its content is the overview record
// (GameOverviewScreenData) that the game screen fills when a game ends; the layout is built once per game,
// on the first display after the record was filled, and later displays (back from a dialog) only refresh.
// Main thread only.
class GameOverviewScreen final : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    enum class TopLayoutType : std::uint8_t { Main = 0, ELo = 1 };
    enum class BottomLayoutType : std::uint8_t { Main = 0, Gifts = 1 };

    // The Elo count starts after this wait and runs this long; the progress bar moves after its wait.
    static constexpr float ELO_COUNT_DELAY = 0.7f;
    static constexpr float ELO_COUNT_TIME = 1.2f;
    static constexpr double PROGRESS_DELAY = 0.5;
    static constexpr double PROGRESS_TIME = 0.6;
    static constexpr double WIN_SOUND_DELAY = 0.2;

    // The race's notification panel, which slides into the screen's event slot. Set by the events area; the
    // slot stays empty and hidden while `display` is unset.
    struct EventPanel {
        // Whether the race can show its notification now (the race handler's rule).
        std::function<bool()> canDisplay;
        // Shows (true) or hides the panel in `slot`; `onShown` runs when its slide has ended.
        std::function<void(Platform::GameObject& slot, bool show, std::function<void()> onShown)> display;
        // The race horse's move for the point this game added.
        std::function<void()> playScoreAnimation;
    };

    // What the last layout put on the screen, as the player reads it.
    struct Shown {
        TopLayoutType top = TopLayoutType::Main;
        BottomLayoutType bottom = BottomLayoutType::Main;
        std::string title;
        std::string description;
        // The change label ("+12 Elo", gold; "-8 Elo", red) and the rating it counts to; empty outside the
        // Elo group.
        std::string eloChange;
        std::int32_t eloFrom = 0;
        std::int32_t eloTo = 0;
        // "3/5 wins to your next gift" with its style tags, and the bar's share before and after the game.
        std::string giftProgress;
        float progressFrom = 0.0f;
        float progressTo = 0.0f;
        std::string giftAmount;
        // "LEVEL 2 UNLOCKED" and the level's name; empty when the game opened no level.
        std::string levelUnlocked;
        std::string playOnKey;
        bool replayShown = false;
        bool victoryColour = false;
    };

    ScreenType screenType() const override { return ScreenType::GameOverview; }
    void Display(bool display, bool forced) override;
    void Refresh() override;

    bool VictoryDisplay() const;
    bool Event_HorseRace_CanDisplayNotification() const;

    // The replay of the game that ended (the play controller keeps its saved game for it).
    void DoGameView();
    // The play-on step of the mode: the next screen, with the puzzle restarted on a try again.
    void DoNewGame();
    // Back to the main menu, the saved game dropped.
    void DoMenu();

    void SetEventPanel(EventPanel panel) { m_eventPanel = std::move(panel); }
    Platform::GameObject* EventSlot() const { return m_eventSlot.Get(); }
    const Shown& shown() const { return m_shown; }
    bool IsEventPanelDisplayed() const { return m_eventPanelDisplayed; }

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ProcessLayout();
    void SetTopLayout(TopLayoutType type);
    void SetBottomLayout(BottomLayoutType type);
    void LayoutElo();
    void LayoutGift(const Unlockeables::UnlockeableResult& result);
    void LayoutLevelUnlock();
    void ShowProgress(float share);
    void DisplayEventPanel(bool show);
    void PlayVictory();
    // Stops the play controller (with or without its saved game) before leaving the screen.
    void StopPlayGame(bool clearData) const;
    Gameplay::GameMode Mode() const;
    // A leave runs once: a second tap during the screen change does nothing.
    bool BeginLeave();

    Platform::Handle<Platform::Image> m_resultPicture;
    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_description;
    Platform::Handle<Platform::GameObject> m_eloGroup;
    Platform::Handle<Platform::Label> m_text_elo_change;
    Platform::Handle<Platform::Label> m_text_elo_player;
    Platform::Handle<Utility::UI::LerpText> m_eloCounter;
    Platform::Handle<Platform::GameObject> m_giftGroup;
    Platform::Handle<Platform::Label> m_label_gift_progress;
    Platform::Handle<Platform::RectTransform> m_progressFill;
    Platform::Handle<Platform::GameObject> m_giftReward;
    Platform::Handle<Platform::Label> m_label_gift_amount;
    Platform::Handle<Platform::GameObject> m_levelUnlock;
    Platform::Handle<Platform::Label> m_label_level_unlock;
    Platform::Handle<Platform::GameObject> m_eventSlot;
    Platform::Handle<Platform::GameObject> m_button_main_gameView;
    Platform::Handle<Platform::GameObject> m_button_main_NewGame;
    Platform::Handle<Platform::Label> m_label_main_newGame;
    Platform::EventSubscription m_languageChanged;
    EventPanel m_eventPanel;
    Shown m_shown;
    bool m_eventPanelDisplayed = false;
    bool m_leaving = false;
    bool m_laidOut = false;
};

} // namespace Torvane::UI
