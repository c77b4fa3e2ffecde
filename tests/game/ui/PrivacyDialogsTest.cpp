/*
 * Opens the privacy options dialog in the scene built by GameSceneTest and checks that its
 * switches and buttons reach the stored preferences, the ads and analytics consent, the consent
 * platform and the opened pages. Tests set server switches, consent and identity through static
 * accessors, click, let the scene settle, and then read those statics or the recording fakes.
 * Turning personalised ads off also leads through a confirmation dialog that has to be closed
 * before the options dialog is used again. A test without the scene covers how a player's code is
 * appended to an address.
 */
#include "game/ui/dialogs/privacy/PrivacyDialogs.h"
#include "game/consent/ConsentManager.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/dialogs/privacy/PrivacyLinks.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/ScreenUnderlay.h"

#include "GameSceneTest.h"
#include "game/analytics/ReportsFixture.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Consent::ConsentManager;
using Data::GamePreferences;
using Testing::Get;
using UI::ScreenType;
using UI::Dialogs::PrivacyLinks;
using UI::Dialogs::PrivacyOptionsDialog;

class PrivacyDialogsTest : public Testing::GameSceneTest {
protected:
    // Has to run on a fully constructed fixture: the two fakes are created by member initialisers,
    // and a call from the base constructor would not reach this override.
    void Configure(App::GameServices& services) override {
        services.sdk.analytics = m_analytics;
        services.sdk.consent = m_consent;
    }

    // Whether the last consent handed to analytics allows ad personalisation.
    bool AnalyticsPersonalised() const {
        // The empty check comes first because back() on an empty vector is undefined. False can
        // therefore also mean that no consent has been sent yet.
        return !m_analytics->consents.empty() && m_analytics->consents.back().adPersonalization;
    }

    std::shared_ptr<Testing::RecordingAnalytics> m_analytics =
        std::make_shared<Testing::RecordingAnalytics>();
    std::shared_ptr<Testing::ScriptedConsent> m_consent = std::make_shared<Testing::ScriptedConsent>();

    // The hash is reloaded last, once both id and token are in place; otherwise DPHash would still
    // belong to the previous identity.
    static void Register(std::string id, std::string token) {
        Data::UserData& user = Data::DataManager::userData();
        user.userID = std::move(id);
        user.accessToken = std::move(token);
        user.ReloadDPHash();
    }

    // Looks at the row's own flag only, so a hidden parent does not make a row count as hidden.
    static bool Shown(const Platform::Handle<Platform::RectTransform>& row) {
        return Get(row).GetGameObject().ActiveSelf();
    }

    void ClickAds(PrivacyOptionsDialog& dialog) {
        ClickSwitch(dialog.m_toggle_personalizedAds);
        Settle();
    }

    // Expects the confirmation to be open already. A tap on the underlay must leave it standing,
    // and only then is the button clicked. The ASSERT leaves just this helper, so callers check
    // for themselves which dialog is displayed afterwards.
    void CloseConfirmation() {
        auto& confirmation = Screen<UI::Dialogs::PersonalizedAdsConfirmationDialog>(
            ScreenType::PersonalizedAdsConfirmationDialog);
        // Only its button closes it.
        confirmation.screenUnderlay()->InvokeTap();
        Settle();
        ASSERT_TRUE(m_screens->isDisplayingScreen(ScreenType::PersonalizedAdsConfirmationDialog, true));
        Click(confirmation.m_button_ok);
        Settle();
    }
};

// The switch and the consent status are combined: doNotSell is false and cookieConsent is 1 only
// when both are on. With consent, switching on gives false and 1; without it, the same click gives
// true and 0, although the preference is stored as on.
TEST_F(PrivacyDialogsTest, ThePersonalisedAdsSwitchAppliesToTheAdsAtOnce) {
    ConsentManager::SetUseCMP_Personalized(true);
    struct Case {
        const char* name;
        bool consent;
    };
    for (const Case c : {Case{"with consent", true}, Case{"without consent", false}}) {
        SCOPED_TRACE(c.name);
        GamePreferences::SetCMPConsentStatus(c.consent);
        GamePreferences::SetPersonalizedAds(true);
        // A new counter for each case. The listener captures it by reference and is declared after
        // it, so the subscription is destroyed first when the iteration ends.
        int changes = 0;
        Platform::EventSubscription listener =
            ConsentManager::ev_OnConsentChanged().Subscribe([&] { ++changes; });
        // Opened after the preferences are set, so the switch must come up on, and showing that
        // state must not count as a change by the player.
        auto& dialog = Open<PrivacyOptionsDialog>(ScreenType::PrivacyOptionsDialog);
        ASSERT_TRUE(Shown(dialog.m_element_personalized_ads));
        EXPECT_TRUE(Get(dialog.m_toggle_personalizedAds).IsOn());
        EXPECT_EQ(changes, 0) << "showing the dialog changes nothing";

        // Off: stored, handed to the ads now, and confirmed.
        ClickAds(dialog);
        EXPECT_FALSE(GamePreferences::PersonalizedAds());
        EXPECT_EQ(changes, 1);
        Consent::AdsConsent ads = ConsentManager::CurrentAdsConsent();
        EXPECT_EQ(ads.hasUserConsent, c.consent);
        EXPECT_TRUE(ads.doNotSell);
        EXPECT_EQ(ads.cookieConsent, 0);
        EXPECT_FALSE(AnalyticsPersonalised());
        // Analytics storage follows the consent status alone, so switching off personalised ads
        // does not switch off analytics for a player who consented.
        EXPECT_EQ(m_analytics->consents.back().analyticsStorage, c.consent);
        EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::PersonalizedAdsConfirmationDialog, true));
        CloseConfirmation();
        EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::PrivacyOptionsDialog, true));

        // On: personalised again only with consent; nothing opens.
        ClickAds(dialog);
        EXPECT_TRUE(GamePreferences::PersonalizedAds());
        EXPECT_EQ(changes, 2);
        ads = ConsentManager::CurrentAdsConsent();
        EXPECT_EQ(ads.doNotSell, !c.consent);
        EXPECT_EQ(ads.cookieConsent, c.consent ? 1 : 0);
        EXPECT_EQ(AnalyticsPersonalised(), c.consent);
        EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::PrivacyOptionsDialog, true));

        // Off again: the confirmation a second time, and the last value is the stored one.
        ClickAds(dialog);
        EXPECT_FALSE(GamePreferences::PersonalizedAds());
        EXPECT_EQ(changes, 3);
        EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::PersonalizedAdsConfirmationDialog, true));
        CloseConfirmation();
        // Unlike the confirmation, this dialog does close on a tap beside it. It has to be gone
        // before the next case opens it again.
        dialog.screenUnderlay()->InvokeTap();
        Settle();
        EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::PrivacyOptionsDialog, false));
    }
}

// Each of the two server switches controls one row, while the policy, data access and account
// deletion buttons are there in every case.
TEST_F(PrivacyDialogsTest, TheServerSwitchesChooseTheRowsAndThePanelFitsThem) {
    struct Case {
        bool cmp;
        bool personalized;
    };
    float previous = 0.0f;
    // The order matters: each case shows one row more than the one before, so the height must grow
    // every time. Starting from 0, the first case only needs a positive height.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.cmp << c.personalized);
        ConsentManager::SetUseCMP(c.cmp);
        ConsentManager::SetUseCMP_Personalized(c.personalized);
        auto& dialog = Open<PrivacyOptionsDialog>(ScreenType::PrivacyOptionsDialog);
        EXPECT_EQ(Shown(dialog.m_element_consent_settings), c.cmp);
        EXPECT_EQ(Shown(dialog.m_element_personalized_ads), c.personalized);
        EXPECT_TRUE(Get(dialog.m_button_privacyPolicy).GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(Get(dialog.m_buttton_dataAccessRequest).GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(Get(dialog.m_button_accountDeletion).GetGameObject().ActiveInHierarchy());
        // The panel is found as the direct parent of the close button, so wrapping that button in
        // another object would make this measure the wrong element.
        Platform::Transform* panel = Get(dialog.m_button_close).GetGameObject().GetTransform().Parent();
        ASSERT_NE(panel, nullptr);
        const float height = Platform::EnsureRectTransform(panel->GetGameObject()).Spec().sizeDelta.y;
        EXPECT_GT(height, previous) << "each shown row makes the panel taller";
        previous = height;
        // The back key does not close it.
        m_screens->HandleBackKey();
        Settle();
        EXPECT_TRUE(m_screens->isDisplayingScreen(ScreenType::PrivacyOptionsDialog, true));
        Click(dialog.m_button_close);
        Settle();
        EXPECT_FALSE(m_screens->isDisplayingScreen(ScreenType::PrivacyOptionsDialog, false));
    }
}

// The second layer needs both conditions, the EU flag and an initialised platform. The dialog
// stays open across all rows, so both must be evaluated at the click and not when the dialog
// opens.
TEST_F(PrivacyDialogsTest, ConsentSettingsOpenTheSecondLayerOnlyInTheEuOnceThePlatformIsReady) {
    ConsentManager::SetUseCMP(true);
    auto& dialog = Open<PrivacyOptionsDialog>(ScreenType::PrivacyOptionsDialog);
    struct Case {
        const char* name;
        bool eu;
        bool initialized;
        int layer;
    };
    const Case cases[] = {
        {"outside the EU", false, true, 0},
        {"platform not ready", true, false, 0},
        {"in the EU, platform ready", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePreferences::SetIsEUCountry(c.eu);
        m_consent->initialized = c.initialized;
        // Set back to 0, which stands for nothing shown, so a layer from an earlier row cannot
        // satisfy a later one.
        m_consent->shownLayer = 0;
        Click(dialog.m_button_consentSettings);
        EXPECT_EQ(m_consent->shownLayer, c.layer);
    }
    EXPECT_TRUE(Platform::UrlOpener::Recorded().empty()) << "no page instead of the layer";
    // The answer there is stored and applied at once.
    GamePreferences::SetCMPConsentStatus(false);
    // The status was just forced to false, so the true read below can only come from accepting
    // here.
    ASSERT_TRUE(m_consent->Dismiss(Platform::Sdk::UserInteraction::AcceptAll));
    EXPECT_TRUE(GamePreferences::CMPConsentStatus());
    EXPECT_TRUE(ConsentManager::CurrentAdsConsent().hasUserConsent);
}

TEST_F(PrivacyDialogsTest, ThePagesOfARegisteredPlayerCarryTheEncodedCode) {
    // Without a server identity the two pages do nothing and no code is shown.
    auto& dialog = Open<PrivacyOptionsDialog>(ScreenType::PrivacyOptionsDialog);
    // No identity has been registered yet, so the label stays empty and neither button opens a
    // page. Account deletion must not end the game either, as quitting belongs to a deletion page
    // that was really opened.
    EXPECT_EQ(Get(dialog.m_label_accountDeletionExtraInfo).Text(), "");
    Click(dialog.m_buttton_dataAccessRequest);
    Click(dialog.m_button_accountDeletion);
    EXPECT_TRUE(Platform::UrlOpener::Recorded().empty());
    EXPECT_FALSE(m_harness.GetRuntime().IsQuitRequested());

    // These two pages need no identity. The list is compared as a whole, which also proves that
    // the earlier two clicks recorded nothing.
    Click(dialog.m_button_privacyPolicy);
    Click(dialog.m_button_termsOfService);
    EXPECT_EQ(Platform::UrlOpener::Recorded(),
              (std::vector<std::string>{GamePreferences::URL_PRIVACY_POLICY(), GamePreferences::URL_TOS()}));
    Click(dialog.m_button_close);
    Settle();

    Register("4711", "abc-def-0123");
    const std::string code = Data::DataManager::userData().DPHash;
    ASSERT_FALSE(code.empty());
    // Opened anew after registering, so the label is built from the new identity.
    auto& registered = Open<PrivacyOptionsDialog>(ScreenType::PrivacyOptionsDialog);
    EXPECT_EQ(Get(registered.m_label_accountDeletionExtraInfo).Text(),
              "User ID: 4711\nDeletion code: " + code);
    EXPECT_EQ(Get(registered.m_label_accountDeletionExtraInfo).Text().find("abc-def-0123"), std::string::npos)
        << "the access token is never shown";

    // A language change while the dialog is open writes the lines again.
    Register("815", "abc-def-4567");
    Localization::LocalizationManager::ChangeLanguageLocal(Localization::ApplicationLanguage::German);
    Settle();
    // Checks the position instead of the wording, so the translated caption does not matter: the
    // id must start two characters after the first colon. In "User ID: 815" the colon is at 7 and
    // the id at 9. If both were missing, npos + 2 would wrap to 1 and still not match npos.
    EXPECT_EQ(Get(registered.m_label_accountDeletionExtraInfo).Text().find("815"),
              Get(registered.m_label_accountDeletionExtraInfo).Text().find(':') + 2);

    const PrivacyLinks links = PrivacyLinks::Load();
    // Read after the second registration, so the pages must use the code valid at the click and
    // not the one from when the dialog was opened.
    const std::string newCode = Data::DataManager::userData().DPHash;
    Click(registered.m_buttton_dataAccessRequest);
    EXPECT_FALSE(m_harness.GetRuntime().IsQuitRequested());
    Click(registered.m_button_accountDeletion);
    // Address and code are simply joined here, which matches the encoded result only while the
    // code consists of characters that need no escaping.
    EXPECT_EQ(Platform::UrlOpener::Recorded().back(), links.accountDeletion + newCode);
    const std::vector<std::string> opened = Platform::UrlOpener::Recorded();
    // Guards the index below: size() is unsigned, so with fewer than two entries size() - 2 would
    // wrap to a huge number.
    ASSERT_GE(opened.size(), 2U);
    EXPECT_EQ(opened[opened.size() - 2], links.dataAccessRequest + newCode);
    // Deleting the account ends the game after the page opened.
    EXPECT_TRUE(m_harness.GetRuntime().IsQuitRequested());
}

// Letters, digits and - _ . ~ pass unchanged, and everything else becomes % with two upper-case
// hex digits: + is 2B, and a newline is 0A with its leading zero kept. Because &, = and # are
// escaped too, the code stays one value and cannot add a parameter or fragment. An empty code or
// an empty address gives an empty result instead of half an address.
TEST(PrivacyLinksTest, TheCodeIsPercentEncodedOntoTheAddress) {
    struct Case {
        const char* address;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"https://x.example/data?code=", "AbC-_9~.", "https://x.example/data?code=AbC-_9~."},
        {"https://x.example/data?code=", "a+b/c=d", "https://x.example/data?code=a%2Bb%2Fc%3Dd"},
        {"https://x.example/delete/", "x&admin=1#frag", "https://x.example/delete/x%26admin%3D1%23frag"},
        {"https://x.example/delete/", "a b\n", "https://x.example/delete/a%20b%0A"},
        {"https://x.example/delete/", "", ""},
        {"", "code", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PrivacyLinks::WithCode(c.address, c.code), c.expected) << c.code;
    const PrivacyLinks links = PrivacyLinks::Load();
    // The loaded addresses must also be ones the opener accepts, which the made-up addresses in
    // the table cannot show.
    EXPECT_TRUE(Platform::UrlOpener::IsOpenable(links.dataAccessRequest));
    EXPECT_TRUE(Platform::UrlOpener::IsOpenable(links.accountDeletion));
}

} // namespace
