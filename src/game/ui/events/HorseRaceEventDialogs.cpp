/*
 * Shows the race invitation, the race result and the expired notice as cards with an icon, a text
 * and one button. BuildCard makes the widgets with empty texts and keeps handles to the labels;
 * Refresh fills them later through WriteTexts and the description label. The invitation and the
 * result share one dialog, which picks its text from the dialog record and resets that record when
 * it is hidden. Its button either joins the race and opens the race screen, or leads to the
 * expired notice.
 */
#include "game/ui/events/HorseRaceEventDialogs.h"

#include <fmt/format.h>

#include "game/data/screens/DialogRecords.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using GameEvents::GameEventsManager;
using GameEvents::HorseRaceEventHandler;

namespace {

constexpr float DIALOG_HEIGHT = 1100.0f;

void CloseEventPanels() {
    if (GameEventsManager::HasInstance()) GameEventsManager::Instance()->CloseAllContainers();
}

} // namespace

// Without a panel nothing is built and the label handles stay empty, which is why the writers
// check each label before using it.
void EventCardDialog::BuildCard(std::string_view icon) {
    using namespace Theme;
    Platform::GameObject* built = BuildEventCard(screenObj(), DIALOG_HEIGHT, m_title);
    if (built == nullptr) return;
    Platform::GameObject& card = *built;
    Icon(card, "Icon", icon, At({0.5f, 1.0f}, {260.0f, 260.0f}, {0.0f, -340.0f}), Platform::Color::White());
    Platform::Label& text =
        Text(card, "Description", {}, TextRole::Body, TopBand(300.0f, 500.0f, Spacing::MARGIN));
    text.SetWordWrap(true);
    text.SetRichText(true);
    m_description = Platform::Handle<Platform::Label>::From(text);
    ThemedButton made =
        Theme::Button(card, "Button", {}, ButtonStyle::Primary,
                      BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN, Spacing::MARGIN * 2));
    if (made.label != nullptr) m_buttonLabel = Platform::Handle<Platform::Label>::From(*made.label);
    if (made.button != nullptr) made.button->ev_OnClick.Subscribe([this] { OnButton(); }).Detach();
}

void EventCardDialog::WriteTexts(std::string_view titleKey, std::string_view buttonKey) {
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized(titleKey));
    if (Platform::Label* button = m_buttonLabel.Get()) button->SetText(Localized(buttonKey));
}

void EventCardDialog::Display(bool display, bool forced) {
    DialogBase::Display(display, forced);
    if (display) CloseEventPanels();
}

// The record is reset only on hiding and after the base call, because Refresh still reads the
// place and the prize from it while the dialog is up.
void HorseRaceEventDialog::Display(bool display, bool forced) {
    EventCardDialog::Display(display, forced);
    if (display) return;
    if (Data::HorseRaceDialogData* record = Context().records.horseRaceDialog) record->ResetData();
}

void HorseRaceEventDialog::Refresh() {
    WriteTexts("event", "start_race_upper");
    Platform::Label* label = descriptionLabel();
    if (label == nullptr) return;
    const Data::HorseRaceDialogData* record = Context().records.horseRaceDialog;
    // A missing record counts as place 0 and shows the invitation, so the branches below can read
    // the record without a null check.
    const int place = record ? record->place : 0;
    if (place == 0) {
        const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
        const std::string target = std::to_string(race ? race->GetMaxEventScore() : 0);
        // The goal goes into the description as it stands; the description is shaped as a whole.
        std::string goal = UnshapedEventText("complete_value");
        // Each pass replaces the 7 characters of "{value}" and searches again from the start; it
        // ends because the target is digits only. With a target of 20, "Reach {value}" becomes
        // "Reach 20".
        for (std::size_t at = goal.find("{value}"); at != std::string::npos; at = goal.find("{value}"))
            goal.replace(at, 7, target);
        label->SetText(StyledEventText("horse_race_description_value", goal));
    } else if (!record->wonPrize) {
        label->SetText(Localized("horse_race_description_lost"));
    } else {
        // The place selects the key: place 2 looks up "event_position_2", whose unshaped text then
        // goes into the winning sentence.
        label->SetText(StyledEventText("horse_race_description_win_value",
                                       UnshapedEventText(fmt::format("event_position_{}", place))));
    }
}

// Whether the race can start is asked at the press, not when the dialog opened, so an invitation
// left open too long ends in the expired notice. Joining comes before the race screen is shown, as
// that screen reads its rows from the race data.
void HorseRaceEventDialog::OnStart() {
    ScreenManager* screens = Screens();
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (race != nullptr && race->CanStartEvent()) {
        race->JoinEvent();
        CloseDialog(true);
        if (screens) screens->ShowScreen(ScreenType::HorseRaceEventScreen);
        return;
    }
    CloseDialog(false);
    if (screens) screens->ShowScreen(ScreenType::HorseRaceEventExpiredDialog);
}

void HorseRaceEventExpiredDialog::Refresh() {
    WriteTexts("race_expired_title", "ok_upper");
    if (Platform::Label* text = descriptionLabel()) text->SetText(Localized("race_expired_description"));
}

} // namespace Torvane::UI
