#pragma once

#include "game/gameplay/core/GameMode.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class FlyingIconsController;
class LerpText;
class UiParticleBurst;
} // namespace Torvane::Utility::UI

namespace Torvane::Unlockeables {
class UnlockeableResult;
}

namespace Torvane::UI {

// The screen after every finished game: the result's picture, title and description, against the computer
// the Elo change flying into the player's rating (in the Elo A/B group), the wins towards the next hint
// gift with the gift opening when it is won (its hints fly to the counter on collect), the level a win
// opened, confetti on a victory, and the next steps: play on (new game, next level, try again or next
// lesson, by mode), the replay of the game and the main menu. Its content is the overview record
// (GameOverviewScreenData) that the game screen fills when a game ends; the layout is built once per game,
// on the first display after the record was filled, and later displays (back from a dialog) only refresh.
// Main thread only.
class GameOverviewScreen final : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    enum class TopLayoutType : std::uint8_t { Main = 0, ELo = 1 };
    enum class BottomLayoutType : std::uint8_t { Main = 0, Gifts = 1 };

    static constexpr std::string_view ID_ANIM_GIFT_MAIN_BUTTONS = "gameOverview_anim_gift_mainButtons";
    static constexpr std::string_view ID_ANIM_GIFT_COLLECT_BUTTON = "gameOverview_anim_gift_collectButton";
    static constexpr std::string_view ID_ANIM_GIFT = "gameOverview_anim_gift";

    // The progress bar moves after its wait; the victory's sound and confetti come after theirs.
    static constexpr double PROGRESS_DELAY = 0.5;
    static constexpr double PROGRESS_TIME = 0.6;
    static constexpr double WIN_SOUND_DELAY = 0.2;
    static constexpr double HINT_COUNT_TIME = 0.5;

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
        // The change label ("+12 Elo", gold; "-8 Elo", red) and the ratings before and after the game;
        // empty outside the Elo group.
        std::string eloChange;
        std::int32_t eloFrom = 0;
        std::int32_t eloTo = 0;
        // "3/5 wins to your next gift" with its style tags, and the bar's share before and after the game.
        std::string giftProgress;
        float progressFrom = 0.0f;
        float progressTo = 0.0f;
        std::string giftAmount;
        bool giftReward = false;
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
    // The opened gift's hints fly to the counter (they were added when the game was judged), then the
    // gift's play-on and replay buttons come back.
    void DoGiftCollect();
    // The gift opening: the bar goes, the gift grows and opens, its hints come out, the collect button
    // appears.
    void PlayGiftAnimation();
    // Shows (active) or hides the gift layout's replay and play-on buttons, at once or animated.
    void EnableGiftLayout_MainButtons(bool active, bool animate);

    void SetEventPanel(EventPanel panel) { m_eventPanel = std::move(panel); }
    Platform::GameObject* EventSlot() const { return m_eventSlot.Get(); }
    const Shown& shown() const { return m_shown; }
    bool IsEventPanelDisplayed() const { return m_eventPanelDisplayed; }
    // The victory's confetti bursts and the gift's stream.
    std::vector<const Utility::UI::UiParticleBurst*> particles() const;
    const Utility::UI::UiParticleBurst* giftParticles() const { return m_giftParticles.Get(); }
    const Utility::UI::FlyingIconsController* flyingHints() const { return m_flyingHints.Get(); }

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The whole layout with its animations (`animate`, once per game), or only its texts again.
    void ProcessLayout(bool animate);
    void SetTopLayout(TopLayoutType type);
    void SetBottomLayout(BottomLayoutType type);
    void LayoutElo(bool animate);
    void LayoutGift(const Unlockeables::UnlockeableResult& result, bool animate);
    std::int32_t CurrentHints() const;
    void ResetGift();
    void OnGiftBarFilled();
    void OnEloSequenceDone();
    void ShowHintCount(std::int32_t hints);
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
    Platform::Handle<Platform::CanvasGroup> m_eloFadeGroup;
    Platform::Handle<Platform::Label> m_text_elo_change;
    Platform::Handle<Platform::Label> m_text_elo_player;
    Platform::Handle<Platform::RectTransform> m_animSource_elo_change;
    Platform::Handle<Platform::RectTransform> m_animTarget_elo_change;
    std::vector<Platform::Handle<Utility::UI::UiParticleBurst>> m_particles;
    // The gift layout: its block and buttons.
    Platform::Handle<Platform::GameObject> m_mainLayoutContainer;
    Platform::Handle<Platform::GameObject> m_giftLayoutContainer;
    Platform::Handle<Platform::GameObject> m_giftPanel;
    Platform::Handle<Platform::CanvasGroup> m_progressBarGroup;
    Platform::Handle<Platform::Label> m_label_gift_progress;
    Platform::Handle<Platform::RectTransform> m_progressBar;
    Platform::Handle<Platform::RectTransform> m_progressFill;
    Platform::Handle<Platform::RectTransform> m_gift_container;
    Platform::Handle<Platform::RectTransform> m_gift_target_y;
    Platform::Handle<Platform::CanvasGroup> m_giftGroup;
    Platform::Handle<Platform::RectTransform> m_gift_Top_pivot;
    Platform::Handle<Platform::RectTransform> m_gift_Top_target;
    Platform::Handle<Platform::Image> m_gift_Top;
    Platform::Handle<Platform::RectTransform> m_gift_coin_container;
    Platform::Handle<Platform::RectTransform> m_gift_coin_target;
    Platform::Handle<Platform::CanvasGroup> m_giftCoinGroup;
    Platform::Handle<Platform::Label> m_label_gift_amount;
    Platform::Handle<Utility::UI::UiParticleBurst> m_giftParticles;
    Platform::Handle<Utility::UI::FlyingIconsController> m_flyingHints;
    Platform::Handle<Platform::GameObject> m_hintCounter;
    Platform::Handle<Utility::UI::LerpText> m_hintCounterLerp;
    Platform::Handle<Platform::GameObject> m_button_gift_gameView;
    Platform::Handle<Platform::GameObject> m_button_gift_NewGame;
    Platform::Handle<Platform::GameObject> m_button_gift_collect;
    Platform::Handle<Platform::Label> m_label_gift_newGame;
    Platform::Handle<Platform::CanvasGroup> m_gift_button_group_gameview;
    Platform::Handle<Platform::CanvasGroup> m_gift_button_group_newGame;
    Platform::Handle<Platform::CanvasGroup> m_gift_button_group_collect;
    Platform::Vector2 m_giftContainerStart;
    Platform::Vector2 m_giftTopPivotStart;
    Platform::Vector2 m_giftCoinStart;
    Platform::Handle<Platform::GameObject> m_levelUnlock;
    Platform::Handle<Platform::Label> m_label_level_unlock;
    Platform::Handle<Platform::GameObject> m_eventSlot;
    Platform::Handle<Platform::GameObject> m_button_main_gameView;
    Platform::Handle<Platform::GameObject> m_button_main_NewGame;
    Platform::Handle<Platform::Label> m_label_main_newGame;
    Platform::EventSubscription m_languageChanged;
    Platform::EventSubscription m_hintArrived;
    EventPanel m_eventPanel;
    Shown m_shown;
    bool m_eventPanelDisplayed = false;
    bool m_leaving = false;
    bool m_laidOut = false;
    // The gift opens once the bar is full and, in the Elo group, the Elo sequence is over.
    bool m_giftBarFilled = false;
    bool m_eloSequenceDone = true;
    bool m_giftPlayed = false;
};

} // namespace Torvane::UI
