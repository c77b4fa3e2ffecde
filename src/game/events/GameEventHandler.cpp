/*
 * Keeps an event panel's two texts in step with the event's status and the language, and slides
 * the panel in and out. DisplayEventContainer refreshes the texts and then starts the move.
 * Without a panel the texts are still computed and the callbacks still run. Subclasses supply the
 * status, the dates and the ranking position, and both time checks measure against the runtime's
 * local clock.
 */
#include "game/events/GameEventHandler.h"

#include <fmt/format.h>

#include "game/localization/LocalizationManager.h"
#include "game/utility/FormatUtility.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::GameEvents {

using Localization::LocalizationManager;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::TimeSpan;

namespace {
std::string Text(std::string_view key) {
    return LocalizationManager::GetValue(key, false, true);
}
} // namespace

void GameEventHandler::Awake() {
    if (LocalizationManager::HasInstance())
        m_languageSubscription = LocalizationManager::Instance()->ev_OnLanguageUpdated.Subscribe(
            [this](Localization::ApplicationLanguage) { RefreshContainerUI(); });
}

DateTime GameEventHandler::LocalNow() const {
    return DateTime{GetRuntime().LocalNow().time_since_epoch()};
}

TimeSpan GameEventHandler::GetRemainingTime() const {
    const TimeSpan left = endDate() - LocalNow();
    return left > TimeSpan::zero() ? left : TimeSpan::zero();
}

bool GameEventHandler::CanStartEvent() const {
    // With an end at 20:00:00, a start at 19:59:00 still passes and one at 19:59:01 does not; past
    // the end the remaining time is zero, which fails too.
    return LocalNow() >= startDate() && GetRemainingTime() >= std::chrono::minutes{1};
}

void GameEventHandler::RefreshContainerUI() {
    switch (status()) {
    case GameEventStatus::None: return;
    case GameEventStatus::Ready:
        m_topText = Text("event");
        m_bottomText = Text("new");
        break;
    case GameEventStatus::Running:
        m_topText = fmt::format("#{}", GetSelfPosition());
        m_bottomText = Utility::FormatUtility::FormatRemainingTime(GetRemainingTime(), Text);
        break;
    case GameEventStatus::Finished:
    case GameEventStatus::FinishedTimeout:
        m_topText = fmt::format("#{}", GetSelfPosition());
        m_bottomText = Text("claim");
        break;
    }
    WritePanelTexts();
}

void GameEventHandler::WritePanelTexts() {
    if (Platform::Label* top = m_panel.labelTop.Get()) top->SetText(m_topText);
    if (Platform::Label* bottom = m_panel.labelBottom.Get()) bottom->SetText(m_bottomText);
}

void GameEventHandler::SetPanel(Panel panel) {
    m_panel = std::move(panel);
    // The resting height has to be known before the first move, because MoveEventContainer writes
    // it into each target.
    if (Platform::RectTransform* rect = m_panel.container.Get()) m_originalY = rect->AnchoredPosition().y;
    // Emptied even when the new panel has no button, so the old button's subscription is not kept.
    m_buttonSubscription = {};
    if (Platform::Button* button = m_panel.button.Get())
        m_buttonSubscription = button->ev_OnClick.Subscribe([this] { OnPanelButton(); });
    // Without animation the panel jumps to its closed position and OnDisplay(false) runs at once.
    MoveEventContainer(false, false);
    WritePanelTexts();
}

void GameEventHandler::DisplayEventContainer(bool display, bool interactable,
                                             std::function<void()> onComplete) {
    m_containerOpen = display;
    // A closing panel is not clickable, whatever interactable says.
    if (Platform::Button* button = m_panel.button.Get()) button->SetInteractable(display && interactable);
    RefreshContainerUI();
    MoveEventContainer(display, true, std::move(onComplete));
}

void GameEventHandler::MoveEventContainer(bool open, bool animate, std::function<void()> onComplete) {
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // Stops an earlier slide even before an instant move; otherwise it would go on writing the
    // position after this call has set it.
    tweens.Kill(TweenIDContainer());
    const Platform::Vector2 target{open ? 0.0F : CONTAINER_CLOSED_X, m_originalY};
    Platform::RectTransform* rect = m_panel.container.Get();
    // A missing container takes the instant path too, so onComplete and OnDisplay still run, here
    // before the call returns.
    if (!animate || rect == nullptr) {
        if (rect) rect->SetAnchoredPosition(target);
        if (onComplete) onComplete();
        OnDisplay(open);
        return;
    }
    // The getter and setter capture the handle instead of the raw pointer and resolve it at each
    // step, since the container may be destroyed while the tween runs.
    auto handle = m_panel.container;
    auto tween = tweens.To<Platform::Vector2>(
        Platform::Owner(handle),
        [handle] {
            const Platform::RectTransform* live = handle.Get();
            return live != nullptr ? live->AnchoredPosition() : Platform::Vector2{};
        },
        [handle](const Platform::Vector2& v) {
            if (Platform::RectTransform* live = handle.Get()) live->SetAnchoredPosition(v);
        },
        target, open ? ANIM_CONTAINER_SPEED : ANIM_CONTAINER_SPEED_CLOSE);
    tween->SetEase(Platform::Ease::OutQuart).SetId(TweenIDContainer());
    if (open) tween->SetDelay(ANIM_CONTAINER_OPEN_DELAY);
    Platform::Handle<GameEventHandler> self = Platform::Handle<GameEventHandler>::From(*this);
    // The caller's callback runs even if the handler is gone by then; only OnDisplay needs it
    // alive.
    tween->OnComplete([self, open, done = std::move(onComplete)] {
        if (done) done();
        if (GameEventHandler* live = self.Get()) live->OnDisplay(open);
    });
}

} // namespace Torvane::GameEvents
