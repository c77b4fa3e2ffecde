#include "game/ui/events/EventPrizeCollectScreen.h"

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using GameEvents::EventContainers;
using GameEvents::GameEventsManager;

namespace {
int CurrentHints() {
    return Data::DataManager::HasInstance() ? Data::DataManager::userData().Inventory().Hints().GetValue()
                                            : 0;
}
} // namespace

void EventPrizeCollectScreen::Build() {
    using namespace Theme;
    Platform::RectTransform* panel = screenObj();
    if (panel == nullptr) return;
    Platform::GameObject& root = panel->GetGameObject();
    m_topHints = Platform::Handle<Platform::Label>::From(
        Text(root, "TopHints", {}, TextRole::Counter, TopBand(100.0f, Metrics::HEADER_HEIGHT)));
    m_subtitle = Platform::Handle<Platform::Label>::From(
        Text(root, "Subtitle", {}, TextRole::ScreenTitle, At({0.5f, 0.7f}, {Metrics::DIALOG_WIDTH, 140.0f})));
    m_gift = Platform::Handle<Platform::Image>::From(
        Icon(root, "Gift", "ui/race/gift_1", At({0.5f, 0.5f}, {420.0f, 420.0f}), Platform::Color::White()));
    Icon(root, "Hint", "ui/icons/hint", At({0.5f, 0.32f}, {140.0f, 140.0f}, {-90.0f, 0.0f}), Palette::GOLD);
    m_hintsEarned = Platform::Handle<Platform::Label>::From(
        Text(root, "HintsEarned", {}, TextRole::Counter, At({0.5f, 0.32f}, {200.0f, 120.0f}, {90.0f, 0.0f})));
}

void EventPrizeCollectScreen::Refresh() {
    const GameEvents::HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const int place = race ? race->GetSelfPosition() : 0;
    if (Platform::Label* subtitle = m_subtitle.Get())
        subtitle->SetText(StyledEventText(Localized("you_finished_value"),
                                          Localized(fmt::format("event_position_{}", place))));
    if (Platform::Image* gift = m_gift.Get(); gift && Data::DataManager::HasInstance()) {
        const auto& gifts = Data::DataManager::uiResources().gifts();
        if (place >= 1 && static_cast<std::size_t>(place) <= gifts.size())
            gift->SetSprite(Theme::UiSprite(gifts[static_cast<std::size_t>(place - 1)]));
    }
}

void EventPrizeCollectScreen::Display(bool display, bool forced) {
    m_ready = false;
    CancelInvoke();
    if (display) {
        const GameEvents::GameEvent active = GameEventsManager::HasInstance()
                                                 ? GameEventsManager::Instance()->GetActiveEvent()
                                                 : GameEvents::GameEvent::NONE;
        const int quantity = EventContainers::gameEventsData().GetReward(active).quantity;
        if (Platform::Label* earned = m_hintsEarned.Get()) earned->SetText(fmt::format("x{}", quantity));
        if (Platform::Label* top = m_topHints.Get()) top->SetText(std::to_string(CurrentHints()));
        Invoke(READY_DELAY, [this] { m_ready = true; });
    }
    DialogBase::Display(display, forced);
}

void EventPrizeCollectScreen::Collect() {
    if (!m_ready) return;
    m_ready = false;
    EventContainers::gameEventsData().OnProcessEventRewardAction();
    if (Platform::Label* top = m_topHints.Get()) top->SetText(std::to_string(CurrentHints()));
    Invoke(CLOSE_DELAY, [this] { Finish(); });
}

void EventPrizeCollectScreen::Finish() {
    CloseDialog(false);
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    // The race screen beneath goes too, back to the screen before it.
    screens->CloseScreen(1);
    screens->OpenLastVisited();
    const GameEvents::HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const bool next = race != nullptr && race->status() == GameEvents::GameEventStatus::Ready;
    screens->ShowScreen(next ? ScreenType::HorseRaceEventDialog : ScreenType::HorseRaceEventExpiredDialog);
}

} // namespace Torvane::UI
