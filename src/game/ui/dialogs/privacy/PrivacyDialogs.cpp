/*
 * Builds the privacy options as a stack of rows and carries out their actions: opening pages,
 * changing consent and switching personalized ads, with a notice when these go off. Build records
 * each row and its height in `m_rows`, and Start connects the handlers. Display first decides
 * which rows are active and then calls Layout, which stacks those rows and fits the panel to them.
 * Account actions and the account text look the user up again each time, so they follow a
 * registration made while the dialog exists.
 */
#include "game/ui/dialogs/privacy/PrivacyDialogs.h"

#include "game/consent/ConsentManager.h"
#include "game/core/GameManager.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/dialogs/privacy/PrivacyLinks.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/settings/SettingsSwitch.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace Torvane::UI::Dialogs {

using namespace Theme;
using Data::GamePreferences;

namespace {

// The 140 must match TITLE_HEIGHT in MenuDialogLayout.cpp, which is local to that file; otherwise
// the first row overlaps the title or leaves a gap under it.
constexpr float TITLE_BAND = Spacing::MARGIN + 140.0f + Spacing::UNIT;
constexpr float LINK_HEIGHT = Metrics::BUTTON_HEIGHT;
constexpr float SWITCH_ROW_HEIGHT = 150.0f;
constexpr float INFO_HEIGHT = 120.0f;
constexpr float ROW_GAP = Spacing::GAP;
constexpr float CONFIRM_HEIGHT = 760.0f;

// Replaces the first {value} only: "ID: {value}" with "42" gives "ID: 42". A text without the
// placeholder comes back unchanged, so the value is then not shown.
std::string WithValue(std::string text, const std::string& value) {
    const std::string placeholder = "{value}";
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

// Null stands both for no DataManager and for a user record that is not valid, so callers need one
// check. The record is not owned by the caller; use it at once and do not keep the pointer.
const Data::UserData* RegisteredUser() {
    if (!Data::DataManager::HasInstance()) return nullptr;
    const Data::UserData& user = Data::DataManager::userData();
    return user.IsValid() ? &user : nullptr;
}

// `what` only names the page in the warnings; the player sees no message when a page cannot be
// opened.
void OpenPage(std::string_view url, std::string_view what) {
    if (url.empty()) {
        Platform::Log::Warning(fmt::format("[PrivacyOptionsDialog] No {} address is set", what));
        return;
    }
    if (Platform::Result<void> opened = Platform::UrlOpener::Open(url); !opened)
        Platform::Log::Warning(
            fmt::format("[PrivacyOptionsDialog] The {} could not be opened: {}", what, opened.Message()));
}

} // namespace

Platform::GameObject& PrivacyOptionsDialog::AddRow(Platform::GameObject& panel, std::string name,
                                                   float height) {
    // Each row is created at the top edge of the panel, so the rows overlap until Layout moves
    // them. The order of the AddRow calls is their order from top to bottom.
    Platform::GameObject& row = Node(panel, std::move(name), TopBand(height, 0.0f, Spacing::MARGIN));
    m_rows.push_back(
        {Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(row)), height});
    return row;
}

Platform::GameObject& PrivacyOptionsDialog::AddLinkRow(Platform::GameObject& panel, std::string name,
                                                       std::string key,
                                                       Platform::Handle<Platform::Button>& button,
                                                       bool destructive) {
    // The row's name is made from `name` before the button below takes the string by move; the two
    // statements cannot be swapped.
    Platform::GameObject& row = AddRow(panel, name + "Row", LINK_HEIGHT);
    ThemedButton made = Theme::Button(
        row, std::move(name), {}, destructive ? ButtonStyle::Destructive : ButtonStyle::Secondary, Fill());
    m_texts.Add(made.label, std::move(key));
    button = Platform::Handle<Platform::Button>::From(*made.button);
    return row;
}

void PrivacyOptionsDialog::Build() {
    // The empty body key leaves out the body text, and the height is only a starting value that
    // Layout replaces.
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "privacy_options", {},
                                         TITLE_BAND + LINK_HEIGHT);
    Platform::GameObject& panel = *frame.panel;
    m_panel = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(panel));
    // The button is anchored to the top right corner, so negative offsets move it inwards: one GAP
    // plus half its size to reach its centre.
    ThemedButton close = Theme::Button(
        panel, "CloseButton", {}, ButtonStyle::Icon,
        At({1.0f, 1.0f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
           {-(Spacing::GAP + Metrics::ICON_SIZE / 2.0f), -(Spacing::GAP + Metrics::ICON_SIZE / 2.0f)}),
        "ui/icons/close");
    m_button_close = Platform::Handle<Platform::Button>::From(*close.button);

    AddLinkRow(panel, "PrivacyPolicyButton", "privacy_policy", m_button_privacyPolicy);
    AddLinkRow(panel, "TermsOfServiceButton", "terms_of_service", m_button_termsOfService);
    AddLinkRow(panel, "DataAccessRequestButton", "privacy_data_access_request", m_buttton_dataAccessRequest);
    AddLinkRow(panel, "ConsentSettingsButton", "privacy_consent_settings", m_button_consentSettings);
    // back() is the row just added, so this has to run before the next AddRow. Display uses the
    // handle to show or hide the row.
    m_element_consent_settings = m_rows.back().rect;

    Platform::GameObject& ads = AddRow(panel, "PersonalizedAds", SWITCH_ROW_HEIGHT);
    m_element_personalized_ads = m_rows.back().rect;
    Platform::RectLayoutSpec labelPlace = Fill();
    // Keeps the label clear of the switch at the right end: 200 for the switch, with a margin
    // outside it and a gap before the text.
    Platform::SetOffsetMax(labelPlace, {-(Spacing::MARGIN + 200.0f + Spacing::GAP), 0.0f});
    Platform::Label& adsLabel =
        Text(ads, "Label", {}, TextRole::Body, labelPlace, Platform::HorizontalAlignment::Left);
    adsLabel.SetWordWrap(true);
    m_texts.Add(&adsLabel, "privacy_personalized_ads");
    m_toggle_personalizedAds =
        Platform::Handle<Utility::UI::SliderToggle>::From(AddSettingsSwitch(ads, SWITCH_ROW_HEIGHT));

    AddLinkRow(panel, "AccountDeletionButton", "privacy_account_deletion", m_button_accountDeletion, true);

    Platform::GameObject& info = AddRow(panel, "AccountInfo", INFO_HEIGHT);
    // This label is not registered in `m_texts`, because its text includes the user's own values;
    // Refresh puts it together.
    Platform::Label& infoLabel = Text(info, "Label", {}, TextRole::Caption, Fill());
    infoLabel.SetColor(Palette::TEXT_SECONDARY);
    infoLabel.SetWordWrap(true);
    m_label_accountDeletionExtraInfo = Platform::Handle<Platform::Label>::From(infoLabel);
}

void PrivacyOptionsDialog::Start() {
    MenuDialog::Start();
    if (Platform::Button* close = m_button_close.Get())
        close->ev_OnClick.Subscribe([this] { CloseDialog(false); }).Detach();
    if (Platform::Button* policy = m_button_privacyPolicy.Get())
        policy->ev_OnClick
            .Subscribe([] { OpenPage(GamePreferences::URL_PRIVACY_POLICY(), "privacy policy"); })
            .Detach();
    if (Platform::Button* terms = m_button_termsOfService.Get())
        terms->ev_OnClick.Subscribe([] { OpenPage(GamePreferences::URL_TOS(), "terms of service"); })
            .Detach();
    if (Platform::Button* access = m_buttton_dataAccessRequest.Get())
        access->ev_OnClick.Subscribe([this] { OpenDataAccessRequest(); }).Detach();
    if (Platform::Button* consent = m_button_consentSettings.Get())
        consent->ev_OnClick.Subscribe([this] { OpenConsentSettings(); }).Detach();
    if (Platform::Button* deletion = m_button_accountDeletion.Get())
        deletion->ev_OnClick.Subscribe([this] { OpenAccountDeletion(); }).Detach();
    if (Utility::UI::SliderToggle* ads = m_toggle_personalizedAds.Get()) {
        // The stored value is set before the handler is connected, so this first setting cannot
        // store the choice again or open the notice.
        ads->SetValue(GamePreferences::PersonalizedAds(), false, false);
        ads->OnValueChanged.Subscribe([this](bool value) { OnPersonalizedAdsChanged(value); }).Detach();
    }
    // A hidden dialog ignores the change, since its texts are set again when it is next shown.
    m_languageListener = Context().OnLanguageChanged([this] {
        if (isDisplaying()) Refresh();
    });
}

void PrivacyOptionsDialog::Display(bool display, bool forced) {
    if (display) {
        // The setting may have changed while the dialog was hidden, so the switch is read again on
        // every show.
        if (Utility::UI::SliderToggle* ads = m_toggle_personalizedAds.Get())
            ads->SetValue(GamePreferences::PersonalizedAds(), false, false);
        if (Platform::RectTransform* row = m_element_personalized_ads.Get())
            row->GetGameObject().SetActive(Consent::ConsentManager::UseCMP_Personalized());
        if (Platform::RectTransform* row = m_element_consent_settings.Get())
            row->GetGameObject().SetActive(Consent::ConsentManager::UseCMP());
        // Layout skips inactive rows, so it has to follow the SetActive calls; running before the
        // base class, it gives the panel its final size before the dialog is shown.
        Layout();
    }
    MenuDialog::Display(display, forced);
}

void PrivacyOptionsDialog::Layout() {
    float y = TITLE_BAND;
    for (const Row& row : m_rows) {
        Platform::RectTransform* rect = row.rect.Get();
        // A hidden row takes up neither height nor gap, so the rows below it move up.
        if (rect == nullptr || !rect->GetGameObject().ActiveSelf()) continue;
        Platform::RectLayoutSpec spec = rect->Spec();
        // Rows hang from the panel's top edge, where down is negative. A switch row of 150 placed
        // at -y puts the next active row at -(y + 150 + ROW_GAP).
        spec.anchoredPosition = {spec.anchoredPosition.x, -y};
        rect->SetSpec(spec);
        y += row.height + ROW_GAP;
    }
    if (Platform::RectTransform* panel = m_panel.Get()) {
        Platform::RectLayoutSpec spec = panel->Spec();
        // After the last row `y` includes one gap too many; it is taken off and the bottom margin
        // added.
        spec.sizeDelta = {spec.sizeDelta.x, y - ROW_GAP + Spacing::MARGIN};
        spec.anchoredPosition = {0.0f, 0.0f};
        panel->SetSpec(spec);
    }
}

// Gives two lines, the user id and the code, each from its own localized pattern; without a
// registered user the text is empty.
std::string PrivacyOptionsDialog::AccountInfoText(bool registered, const std::string& userId,
                                                  const std::string& code) const {
    if (!registered) return {};
    return WithValue(Localized("user_id_value"), userId) + "\n" +
           WithValue(Localized("account_deletion_token_value"), code);
}

void PrivacyOptionsDialog::Refresh() {
    MenuDialog::Refresh();
    if (Platform::Label* info = m_label_accountDeletionExtraInfo.Get()) {
        const Data::UserData* user = RegisteredUser();
        // For a player who is not registered the text is cleared, but the row stays active and
        // keeps its INFO_HEIGHT in the panel.
        info->SetText(user != nullptr ? AccountInfoText(true, user->userID, user->DPHash) : std::string());
    }
}

void PrivacyOptionsDialog::OpenDataAccessRequest() const {
    const Data::UserData* user = RegisteredUser();
    // Without a registered user there is no code to add to the address, so the tap does nothing.
    if (user == nullptr) return;
    OpenPage(PrivacyLinks::WithCode(PrivacyLinks::Load().dataAccessRequest, user->DPHash),
             "data-access page");
}

void PrivacyOptionsDialog::OpenAccountDeletion() const {
    const Data::UserData* user = RegisteredUser();
    if (user == nullptr) return;
    OpenPage(PrivacyLinks::WithCode(PrivacyLinks::Load().accountDeletion, user->DPHash),
             "account-deletion page");
    // The page is requested first because the game quits right after.
    Core::GameManager::QuitGame();
}

void PrivacyOptionsDialog::OpenConsentSettings() const {
    // The tap is ignored outside the EU, without a consent manager, or while the consent platform
    // is absent or not yet initialized. These checks are separate from UseCMP, which decides
    // whether the row is shown.
    if (!GamePreferences::IsEUCountry() || !Consent::ConsentManager::HasInstance()) return;
    Consent::ConsentManager* consent = Consent::ConsentManager::Instance();
    const Platform::Sdk::IConsentPlatform* platform = consent->PlatformService();
    if (platform == nullptr || !platform->IsInitialized()) return;
    // The second layer's answer is stored and handed to the ads and analytics at once.
    consent->UpdatePrivacySettings({});
}

void PrivacyOptionsDialog::OnPersonalizedAdsChanged(bool value) {
    // Stored and applied at once: the running ads and the analytics consent follow the switch now.
    Consent::ConsentManager::SetPersonalizedAds(value);
    // Only switching off brings up the notice. The change has already been made by then, and
    // closing the notice does not undo it.
    if (!value)
        if (ScreenManager* screens = Screens())
            screens->ShowScreen(ScreenType::PersonalizedAdsConfirmationDialog);
}

void PersonalizedAdsConfirmationDialog::Build() {
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_personalized_ads_off_title",
                         "dialog_personalized_ads_off_description", CONFIRM_HEIGHT);
    ThemedButton ok = BuildSingleButton(*frame.panel, m_texts, "OkButton", "ok_upper", ButtonStyle::Primary);
    m_button_ok = Platform::Handle<Platform::Button>::From(*ok.button);
    // The button just closes the notice, which reports the change and does not ask for consent to
    // it.
    ok.button->ev_OnClick.Subscribe([this] { CloseDialog(false); }).Detach();
}

} // namespace Torvane::UI::Dialogs
