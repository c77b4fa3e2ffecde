#pragma once

#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/core/GameMode.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace Torvane::Platform {
class Button;
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Ads {
class AdaptiveBannerScreenController;
}

namespace Torvane::Gameplay::Board {
class GameViewBoardRenderer;
}
namespace Torvane::Gameplay::GameView {
class GameViewGameController;
}

namespace Torvane::UI {

// The replay of a finished game on a board of its own: to the start, back, play on its own (and pause),
// forward, to the end. The replay of a finished puzzle or lesson shows one button instead, next (solved) or
// try again. A stored game that does not replay is refused by the replay controller as a whole: the screen
// says so and goes back. The board (its camera, pieces and labels) is shown only while the screen is.
// Main thread only.
class GameViewScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    // The next step of the replay of a puzzle or a lesson.
    static constexpr double REFRESH_DELAY = 0.08;
    // How long the refusal stays up before the screen goes back.
    static constexpr double REFUSED_BACK_DELAY = 2.5;

    ScreenType screenType() const override { return ScreenType::GameView; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;
    void Init() override;

    void DoUndo();
    void DoRedo();
    void DoPlay();
    void DoBeginning();
    void DoLast();
    // After the interstitial: the level selection or the lessons for a solved one, else the same again.
    void DoRetry();

    bool IsShowingRefusal() const { return m_refusalShown; }
    bool IsShowingRetry() const;
    const std::string& RetryKey() const { return m_retryKey; }
    Gameplay::Board::GameViewBoardRenderer* boardRenderer() const;
    const Gameplay::Board::BoardView& boardView() const { return m_board; }
    // Lifts the bottom controls above the banner while the banner rule holds.
    Ads::AdaptiveBannerScreenController* BannerController() const;

protected:
    void Build() override;
    void OnDestroy() override;

private:
    Gameplay::GameView::GameViewGameController* Controller() const;
    // Subscribes to the replay controller (once) and hands it this screen's board.
    void Bind();
    void ShowBoard(bool show);
    void OnRefused();
    void ShowRefusal(bool show);
    void SetHeaderStats(bool enable);
    Gameplay::GameMode Mode() const;
    // One tap on a step control: its breadcrumb, the step, the buttons again; nothing on a stale replay.
    void StepWith(const char* what, bool killAnimations,
                  const std::function<void(Gameplay::GameView::GameViewGameController&)>& step);
    bool BeginLeave();

    Gameplay::Board::BoardView m_board;
    Platform::Handle<Platform::GameObject> m_controlsContainer;
    Platform::Handle<Ads::AdaptiveBannerScreenController> m_bannerController;
    Platform::Handle<Platform::Button> m_buttonBack;
    Platform::Handle<Platform::Button> m_buttonUndo;
    Platform::Handle<Platform::Button> m_buttonRedo;
    Platform::Handle<Platform::Button> m_buttonPlay;
    Platform::Handle<Platform::Button> m_buttonBeginning;
    Platform::Handle<Platform::Button> m_buttonLast;
    Platform::Handle<Platform::Button> m_buttonRetry;
    Platform::Handle<Platform::Label> m_buttonRetryText;
    Platform::Handle<Platform::Image> m_playButtonIcon;
    Platform::Handle<Platform::GameObject> m_refusedNotice;
    Platform::Handle<Gameplay::GameView::GameViewGameController> m_bound;
    std::vector<Platform::EventSubscription> m_subscriptions;
    std::string m_retryKey;
    bool m_refused = false;
    bool m_refusalShown = false;
    bool m_leaving = false;
};

} // namespace Torvane::UI
