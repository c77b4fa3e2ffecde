#include "ReportsFixture.h"

#include <algorithm>

namespace Torvane::Testing {
namespace {

using Consent::ConsentManager;
using Data::GamePreferences;
using Platform::Sdk::UserInteraction;

class ConsentFlowTest : public ReportsFixture {
protected:
    // The analytics consent last applied: granted on all four entries, or denied.
    std::optional<bool> AnalyticsConsent() const {
        if (analytics->consents.empty()) return std::nullopt;
        return analytics->consents.back().analyticsStorage;
    }
    bool Processed() const { return Data::DataManager::userCentricsData().processed; }
    // The flow has passed the advertising id (step 8).
    bool FlowDone() const { return adId->reads > 0 && !consentManager->Initializing(); }
};

// Each answer of the first layer: the stored status, the consent handed on, the ready event and the
// "asked" mark, which is set only once the player has answered.
TEST_F(ConsentFlowTest, EachFirstLayerAnswerGivesItsStoredState) {
    struct Case {
        const char* name;
        UserInteraction answer;
        bool status;
        bool ready;
        bool processed;
    };
    const Case cases[] = {
        {"accept", UserInteraction::AcceptAll, true, true, true},
        {"deny", UserInteraction::DenyAll, false, true, true},
        {"granular", UserInteraction::Granular, false, true, true},
        {"dismiss", UserInteraction::NoInteraction, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store = std::make_shared<Platform::PreferenceStore>(m_folder /
                                                              (std::string("prefs-") + c.name + ".json"));
        std::filesystem::remove_all(DataFolder());
        consent = std::make_shared<ScriptedConsent>();
        analytics = std::make_shared<RecordingAnalytics>();
        adId = std::make_shared<ScriptedAdvertisingId>();
        readyEvents = 0;
        StartReports();
        MakeAnalyticsReady();
        Session();
        consent->Ready(true);
        harness->Step();
        EXPECT_EQ(consent->shownLayer, 1);
        EXPECT_TRUE(GamePreferences::IsEUCountry());
        EXPECT_FALSE(Processed()) << "not before the answer";
        EXPECT_EQ(readyEvents, 0);
        EXPECT_EQ(adId->reads, 0) << "the flow waits for the answer";

        ASSERT_TRUE(consent->Dismiss(c.answer));
        harness->Step(4);
        EXPECT_EQ(GamePreferences::CMPConsentStatus(), c.status);
        EXPECT_EQ(AnalyticsConsent(), std::optional<bool>(c.status));
        EXPECT_EQ(ConsentManager::CurrentAdsConsent().hasUserConsent, c.status);
        EXPECT_EQ(ConsentManager::CurrentAdsConsent().doNotSell, !c.status);
        EXPECT_EQ(ConsentManager::CurrentAdsConsent().cookieConsent, c.status ? 1 : 0);
        EXPECT_EQ(readyEvents, c.ready ? 1 : 0);
        EXPECT_EQ(Processed(), c.processed);
        EXPECT_TRUE(FlowDone());
        // Nothing more comes later, not even the give-up: the platform is initialised.
        Wait(31.0);
        EXPECT_EQ(readyEvents, c.ready ? 1 : 0);
    }
}

TEST_F(ConsentFlowTest, AWithdrawalInTheSecondLayerAppliesAtOnce) {
    StartReports();
    MakeAnalyticsReady();
    Session();
    consent->Ready(true);
    harness->Step();
    consent->Dismiss(UserInteraction::AcceptAll);
    harness->Step(4);
    ASSERT_TRUE(GamePreferences::CMPConsentStatus());
    ASSERT_EQ(changes, 1);

    int closed = 0;
    consentManager->UpdatePrivacySettings([&] { ++closed; });
    EXPECT_EQ(consent->shownLayer, 2);
    consent->Dismiss(UserInteraction::DenyAll);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(GamePreferences::CMPConsentStatus());
    EXPECT_EQ(AnalyticsConsent(), false);
    EXPECT_EQ(attribution->limits.back(), true);
    EXPECT_TRUE(ConsentManager::CurrentAdsConsent().doNotSell);
    EXPECT_EQ(changes, 2) << "the ads hear of the withdrawal";

    // Closing the second layer without a choice keeps the stored answer.
    consentManager->UpdatePrivacySettings([&] { ++closed; });
    consent->Dismiss(UserInteraction::NoInteraction);
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(GamePreferences::CMPConsentStatus());
    EXPECT_EQ(changes, 2);
}

// A platform error lets the ads start, but without an answer nothing is granted: non-personalised.
TEST_F(ConsentFlowTest, APlatformErrorStartsAdsOnlyWithoutConsent) {
    StartReports();
    MakeAnalyticsReady();
    Platform::LogCapture log;
    Session();
    consent->Fail("no network");
    harness->Step(4);
    EXPECT_TRUE(
        log.Contains("[USER_CENTRICS] Failure to initialize = no network", Platform::LogLevel::Warning));
    EXPECT_EQ(readyEvents, 1);
    EXPECT_FALSE(ConsentManager::HasConsent());
    EXPECT_TRUE(ConsentManager::CurrentAdsConsent().doNotSell);
    EXPECT_EQ(AnalyticsConsent(), false);
    EXPECT_FALSE(Processed());
    EXPECT_TRUE(FlowDone());
}

TEST_F(ConsentFlowTest, APlatformThatNeverAnswersGivesUpAfterFiveAndThirtySeconds) {
    StartReports();
    Session();
    Wait(4.5);
    EXPECT_EQ(adId->reads, 0);
    Wait(1.0);
    EXPECT_TRUE(FlowDone()) << "the advertising id and the user-identifier call go at about 5 s";
    EXPECT_EQ(readyEvents, 0);
    Wait(25.0);
    EXPECT_EQ(readyEvents, 1) << "the give-up raises the ready event at 30 s";
    Session();
    EXPECT_EQ(consent->initializations, 2) << "not initialised: a later session runs the flow again";
}

TEST_F(ConsentFlowTest, NoConsentToCollectOrNoPlatformReadyAtOnce) {
    // Consent need not be collected: the stored status (none: denied) goes on, ready, marked as asked.
    StartReports();
    Session();
    consent->Ready(false);
    harness->Step(4);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(Processed());
    EXPECT_EQ(consent->shownLayer, 0);
    EXPECT_FALSE(GamePreferences::IsEUCountry());

    // The platform switched off: ready at the next drain after the 10 ms wait, every session again.
    consent = std::make_shared<ScriptedConsent>();
    readyEvents = 0;
    StartReports();
    Session(false);
    harness->Step(3);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(FlowDone());
    Session(false);
    harness->Step(3);
    EXPECT_EQ(readyEvents, 2);
    EXPECT_EQ(consent->initializations, 0);
}

// A returning player gets the ready event before the platform answers; the layer's later answer only
// updates the stored status and the consent.
TEST_F(ConsentFlowTest, AReturningPlayerIsReadyBeforeThePlatformAnswers) {
    WriteSave("ucdata", R"({"processed":true})");
    StartReports();
    Session();
    harness->Step(2);
    EXPECT_EQ(readyEvents, 1);
    EXPECT_TRUE(FlowDone());
    // The platform's answer comes after the ready event: the layer still shows, and its answer is stored.
    consent->Ready(true);
    harness->Step();
    EXPECT_EQ(consent->shownLayer, 1);
    consent->Dismiss(UserInteraction::AcceptAll);
    harness->Step(2);
    EXPECT_TRUE(GamePreferences::CMPConsentStatus());
    EXPECT_EQ(AnalyticsConsent(), true) << "consent is passed on whether analytics is ready or not";
    EXPECT_EQ(readyEvents, 1);
    MakeAnalyticsReady();
    EXPECT_EQ(AnalyticsConsent(), true) << "readiness keeps the answer";
}

TEST_F(ConsentFlowTest, ASecondSessionDuringAFlowStartsNothing) {
    StartReports();
    Session();
    Session();
    harness->Step(2);
    EXPECT_EQ(consent->initializations, 1);
    consent->Ready(false);
    harness->Step(4);
    EXPECT_EQ(readyEvents, 1);
    Session();
    EXPECT_EQ(consent->initializations, 1) << "initialised: sessions no longer start the flow";
}

TEST_F(ConsentFlowTest, AFirstLayerThatCannotBeShownEndsTheWaitWithoutReady) {
    consent->throwOnShow = true;
    StartReports();
    MakeAnalyticsReady();
    Platform::LogCapture log;
    Session();
    consent->Ready(true);
    harness->Step(4);
    EXPECT_TRUE(log.Contains("[USER_CENTRICS] Could not show the first layer", Platform::LogLevel::Error));
    EXPECT_EQ(analytics->nonFatals.size(), 1U);
    EXPECT_EQ(readyEvents, 0);
    EXPECT_TRUE(FlowDone());
}

// The user-identifier call carries the advertising id only when tracking is not limited, and goes only
// for a valid stored user.
TEST_F(ConsentFlowTest, TheUserIdentifierCallHonoursTheTrackingLimit) {
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        const std::size_t before = server.Received("user_identifier").size();
        adId = std::make_shared<ScriptedAdvertisingId>();
        adId->limited = limited;
        StartReports(true, true);
        ASSERT_TRUE(StepUntil([&] { return FlowDone(); }));
        ASSERT_TRUE(Settle());
        const auto calls = server.Received("user_identifier");
        ASSERT_EQ(calls.size(), before + 1);
        const RecordedRequest& call = calls.back();
        EXPECT_EQ(call.Field("user_id"), "17");
        EXPECT_EQ(call.Field("idfa"), limited ? "" : adId->id);
        const auto idfaFields = std::count_if(call.form.begin(), call.form.end(),
                                              [](const auto& field) { return field.first == "idfa"; });
        EXPECT_EQ(idfaFields, limited ? 0 : 1) << "an empty id is left out of the form";
    }
}

} // namespace
} // namespace Torvane::Testing
