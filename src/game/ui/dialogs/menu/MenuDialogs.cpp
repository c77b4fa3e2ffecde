/*
 * Fills four menu dialogs from the shared layout helpers and connects their buttons. The exit and
 * reset questions differ only in their keys, button style and action: their Build passes the first
 * two to BuildConfirmation, whose yes button calls the derived OnAccept and then closes. The
 * update notice has no closing path of its own, while the rating thank-you also tells the rating
 * flow when it hides.
 */
#include "game/ui/dialogs/menu/MenuDialogs.h"

#include "game/core/GameManager.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/manager/DataManager.h"
#include "game/ui/dialogs/menu/MenuDialogLayout.h"
#include "game/ui/dialogs/menu/StoreLinks.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI::Dialogs {

using namespace Theme;

namespace {

constexpr float CONFIRM_HEIGHT = 760.0f;

} // namespace

void UpdateRequiredDialog::Build() {
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_update_required_title",
                         "dialog_update_required_description", CONFIRM_HEIGHT);
    ThemedButton update =
        BuildSingleButton(*frame.panel, m_texts, "UpdateButton", "update_upper", ButtonStyle::Primary);
    m_updateButton = Platform::Handle<Platform::Button>::From(*update.button);
    // The handler only opens the page; the notice stays up afterwards, also when the page could
    // not be opened.
    update.button->ev_OnClick.Subscribe([] { StoreLinks::OpenStorePage(); }).Detach();
}

void ConfirmationDialog::BuildConfirmation(const Keys& keys, ButtonStyle acceptStyle) {
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, keys.title, keys.body, CONFIRM_HEIGHT);
    ButtonPair buttons = BuildButtonPair(*frame.panel, m_texts, "no_upper", keys.accept, acceptStyle);
    m_button_yes = Platform::Handle<Platform::Button>::From(*buttons.accept.button);
    m_button_no = Platform::Handle<Platform::Button>::From(*buttons.decline.button);
    buttons.accept.button->ev_OnClick
        .Subscribe([this] {
            // The action runs while the dialog is still open, and the dialog closes whatever the
            // action did, even if the reset found no data.
            OnAccept();
            CloseDialog(false);
        })
        .Detach();
    buttons.decline.button->ev_OnClick.Subscribe([this] { CloseDialog(false); }).Detach();
}

void ExitAppDialog::Build() {
    BuildConfirmation({"dialog_exit_app_title", "dialog_exit_app_description", "yes_upper"},
                      ButtonStyle::Primary);
}

void ExitAppDialog::OnAccept() {
    Core::GameManager::QuitGame();
}

void ResetStatsDialog::Build() {
    BuildConfirmation({"dialog_reset_stats_title", "dialog_reset_stats_description", "reset_upper"},
                      ButtonStyle::Destructive);
}

void ResetStatsDialog::OnAccept() {
    // The progress is reached through the DataManager, so its instance must exist before
    // playerProgress() is called.
    if (Context().data == nullptr || !Data::DataManager::HasInstance()) {
        Platform::Log::Warning("[ResetStatsDialog] No game data: nothing to reset");
        return;
    }
    Data::PlayerProgress& progress = Data::DataManager::playerProgress();
    // The reset is saved straight away, so it does not depend on a later save.
    progress.ResetStats();
    progress.Save();
}

void RateUsDialogResponse::Build() {
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_rate_us_response_title",
                         "dialog_rate_us_response_description", CONFIRM_HEIGHT);
    ThemedButton ok = BuildSingleButton(*frame.panel, m_texts, "OkButton", "ok_upper", ButtonStyle::Primary);
    m_okButton = Platform::Handle<Platform::Button>::From(*ok.button);
    ok.button->ev_OnClick.Subscribe([this] { ScreenGoBack(); }).Detach();
}

void RateUsDialogResponse::ScreenGoBack() {
    // The OK button and the back key share this path. Without a screen manager the call does
    // nothing.
    if (ScreenManager* screens = Screens()) screens->CloseScreen(1);
}

void RateUsDialogResponse::Display(bool display, bool forced) {
    MenuDialog::Display(display, forced);
    // This sits in Display and not in the button handler so that every way of hiding the dialog
    // restores the notifications. The base class handles the hide first.
    if (!display && m_ratingFlow != nullptr) m_ratingFlow->RestoreEventNotifications();
}

} // namespace Torvane::UI::Dialogs
