#pragma once

#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/GameMode.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Torvane::Platform {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Ads {
class AdaptiveBannerScreenController;
}

namespace Torvane::Gameplay::Common {
class GameplayGameController;
}

namespace Torvane::Gameplay::Lessons {
struct TutorialInstruction;
}

namespace Torvane::Utility::UI {
class LoadingIndicator;
}

namespace Torvane::UI {

// The screen over the board while a game is played, in every mode: the board itself (built with the
// screen, handed to the play controller when it starts), the two players' rows, the turn and check line,
// the buttons around the board (back, reset, undo, captured pieces, hint with its counter, next lesson
// step), the lesson panel and the puzzle header. It opens the promotion dialog the board asks for and, at
// the end of a game, goes to the game overview through an interstitial. Main thread only.
class GameScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    static constexpr double END_OF_GAME_DELAY = 0.6;
    static constexpr double WIN_SOUND_DELAY = 0.5;
    static constexpr double PUZZLE_HINT_DELAY = 0.4;

    ScreenType screenType() const override { return ScreenType::Game; }
    void Init() override;
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;

    // The hint button's action: the buy-hints dialog without hints, else the hint of the player's turn,
    // paid for only when it is shown.
    void RequestHint();
    void RefreshButtonsLayout();

    // Closes whatever stands above the game screen, then the game screen itself, and shows the overview;
    // without a game screen in the stack the overview only opens.
    static void CloseGameAndShow(ScreenManager& screens, ScreenType next);

    // ---- what the screen shows, for its tests and the review
    const Gameplay::Board::BoardView& Board() const { return m_board; }
    Gameplay::Common::GameplayGameController* Controller() const;
    std::string TurnText() const;
    std::string TopPlayerText() const;
    std::string BottomPlayerText() const;
    std::string HintCountText() const;
    std::string LessonText() const;
    bool IsButtonInteractable(std::string_view name) const;
    bool IsLessonPanelShown() const;
    // Lifts the bottom button bar above the banner while the banner rule holds.
    Ads::AdaptiveBannerScreenController* BannerController() const;
    // An end of game is on its way to the overview.
    bool IsLeavingGame() const { return m_leaving; }

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsValid() const;
    void Wire();
    void BuildBoard();
    void OnGameFinished(const Gameplay::Core::EndGameResult& result);
    void LeaveToOverview(std::uint64_t gameEpoch, bool winSound, bool puzzle);
    void OnPromotionRequested(const std::vector<std::uint16_t>& moves, std::uint8_t colour);
    void OnHintsUpdated(std::int32_t change);
    void FirstDisplayOfGame();
    void ShowBoard(bool show);
    void SetHeaderStats(bool enable);
    void RefreshPlayers();
    void RefreshLesson();
    void RefreshTurn(Gameplay::Common::GameplayGameController& controller);
    void SetInteractable(Platform::Handle<Platform::Button>& button, bool interactable);
    void ShowHintLoading(bool loading);
    void PayHint();
    Gameplay::GameMode Mode() const;
    std::uint64_t GameEpoch() const;

    Gameplay::Board::BoardView m_board;
    Platform::Handle<Platform::Button> btn_back;
    Platform::Handle<Platform::Button> btn_reset;
    Platform::Handle<Platform::Button> btn_undo;
    Platform::Handle<Platform::Button> btn_pieces;
    Platform::Handle<Platform::Button> btn_hint;
    Platform::Handle<Platform::Button> btn_tutorial_next_step;
    Platform::Handle<Platform::GameObject> btn_section_undo;
    Platform::Handle<Platform::GameObject> m_layout_default;
    Platform::Handle<Ads::AdaptiveBannerScreenController> m_bannerController;
    Platform::Handle<Platform::GameObject> m_layout_tutorial;
    Platform::Handle<Platform::GameObject> m_availableHintsContainer;
    Platform::Handle<Platform::Label> m_availableHintsLabel;
    Platform::Handle<Platform::Label> m_label_tutorial_title;
    Platform::Handle<Platform::Label> m_label_tutorial_description;
    Platform::Handle<Platform::Label> m_label_title;
    Platform::Handle<Platform::Label> m_label_turn;
    std::array<Platform::Handle<Platform::Label>, 2> m_playerNames;   // top, bottom
    std::array<Platform::Handle<Platform::Label>, 2> m_playerDetails; // top, bottom
    std::array<Platform::Handle<Platform::Image>, 2> m_playerAvatars; // top, bottom
    std::array<Platform::Handle<Platform::GameObject>, 2> m_playerRows;
    Platform::Handle<Utility::UI::LoadingIndicator> loadingIndicator;
    std::vector<Platform::EventSubscription> m_subscriptions;
    Platform::EventSubscription m_hintsUpdated;
    Platform::EventSubscription m_languageChanged;
    bool m_wired = false;
    bool m_leaving = false;
    bool m_traysOpen = true;
    bool hintsRunning = false;
    bool is_tweeningHints = false;
    // The game a pending hint was asked for; a hint of another game is dropped.
    std::uint64_t m_hintEpoch = 0;
};

} // namespace Torvane::UI
