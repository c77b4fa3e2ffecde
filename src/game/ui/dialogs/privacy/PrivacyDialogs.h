#pragma once

#include "game/ui/dialogs/menu/MenuDialog.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace Torvane::Platform {
class Button;
class GameObject;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class SliderToggle;
}

namespace Torvane::UI::Dialogs {

// The player's privacy actions, opened from the settings: the privacy policy and the terms of service,
// the request for the data held about the player and the deletion of the account (both with the
// data-protection code, for a registered player only), the consent platform's detailed settings and the
// personalised-ads switch (each row only when the server enabled it). It also shows the user id and the
// data-protection code. The personalised-ads switch takes effect at once: the preference is stored and
// the consent handed to the ads and analytics is updated; switching off confirms it. The underlay closes
// the dialog; the back key does not.
class PrivacyOptionsDialog final : public MenuDialog {
public:
    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::PrivacyOptionsDialog; }
    void Display(bool display, bool forced) override;
    void Refresh() override;

    // The data-protection code line for `userId` and `code`; empty without a registered player.
    std::string AccountInfoText(bool registered, const std::string& userId, const std::string& code) const;

    Platform::Handle<Platform::Button> m_button_close;
    Platform::Handle<Platform::Button> m_button_privacyPolicy;
    Platform::Handle<Platform::Button> m_button_termsOfService;
    Platform::Handle<Platform::Button> m_buttton_dataAccessRequest;
    Platform::Handle<Platform::Button> m_button_consentSettings;
    Platform::Handle<Platform::Button> m_button_accountDeletion;
    Platform::Handle<Utility::UI::SliderToggle> m_toggle_personalizedAds;
    Platform::Handle<Platform::Label> m_label_accountDeletionExtraInfo;
    Platform::Handle<Platform::RectTransform> m_element_consent_settings;
    Platform::Handle<Platform::RectTransform> m_element_personalized_ads;

protected:
    void Build() override;
    void Start() override;

private:
    struct Row {
        Platform::Handle<Platform::RectTransform> rect;
        float height = 0.0f;
    };
    Platform::GameObject& AddRow(Platform::GameObject& panel, std::string name, float height);
    Platform::GameObject& AddLinkRow(Platform::GameObject& panel, std::string name, std::string key,
                                     Platform::Handle<Platform::Button>& button, bool destructive = false);
    // Places the shown rows one under another and fits the panel's height to them.
    void Layout();
    void OpenDataAccessRequest() const;
    void OpenAccountDeletion() const;
    void OpenConsentSettings() const;
    void OnPersonalizedAdsChanged(bool value);

    Platform::Handle<Platform::RectTransform> m_panel;
    std::vector<Row> m_rows;
    Platform::EventSubscription m_languageListener;
};

// Confirms that personalised ads are now off. Only its button closes it.
class PersonalizedAdsConfirmationDialog final : public MenuDialog {
public:
    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::PersonalizedAdsConfirmationDialog; }
    bool HideOnTapUnderlay() const override { return false; }

    Platform::Handle<Platform::Button> m_button_ok;

protected:
    void Build() override;
};

} // namespace Torvane::UI::Dialogs
