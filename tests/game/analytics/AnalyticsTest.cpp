/*
 * Runs AnalyticsManager against recording SDKs and checks what gets through to them: which calls
 * are dropped before readiness, what consent readiness applies, and what the online hooks and the
 * advertising id read bring about. A test first sets how the fakes behave, then StartReports
 * builds the scene around them and MakeAnalyticsReady runs the dependency check; events logged
 * between those two steps are lost. The ads logger test at the end needs no scene.
 */
#include "ReportsFixture.h"

#include "game/analytics/AdsLogger.h"

namespace Torvane::Testing {
namespace {

using Analytics::AnalyticsManager;
using RecordingAnswer = RecordingAnalytics::Answer;

class AnalyticsTest : public ReportsFixture {};

// Everything before the dependency check's "available" is lost; after it, it reaches the SDK. The answer
// is handled on the main thread whatever thread it came on, and only once.
TEST_F(AnalyticsTest, CallsBeforeReadyAreDroppedAndCallsAfterAreKept) {
    for (const RecordingAnswer answer :
         {RecordingAnswer::AtOnce, RecordingAnswer::OtherThread, RecordingAnswer::Twice}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // New recorders for each round, so that counts and lists start empty. They have to be in
        // place before StartReports, which hands them to the manager.
        analytics = std::make_shared<RecordingAnalytics>();
        attribution = std::make_shared<RecordingAttribution>();
        analytics->answer = answer;
        StartReports();
        Platform::LogCapture log;
        AnalyticsManager::LogFirebaseEvent("early");
        AnalyticsManager::LogCrashlyticsMessage("Tap: Play");
        AnalyticsManager::LogCrashlyticsException(std::runtime_error("early failure"));
        EXPECT_FALSE(AnalyticsManager::firebase_ready());

        MakeAnalyticsReady();
        // With Twice the callback runs two times, yet the attribution SDK is started once and the
        // completion line is logged once.
        EXPECT_EQ(attribution->starts, 1);
        EXPECT_EQ(log.Count("[Analytics] Firebase Init completed"), 1);
        EXPECT_TRUE(analytics->collection);
        EXPECT_TRUE(analytics->crashes);
        AnalyticsManager::LogFirebaseEvent("game_start", {{"level", 3.0}});
        AnalyticsManager::LogCrashlyticsMessage("Tap: Puzzles");
        AnalyticsManager::LogCrashlyticsException("save failed");
        // Comparing the whole list also proves that "early" was not queued and sent later.
        EXPECT_EQ(analytics->events, std::vector<std::string>{"game_start"});
        EXPECT_EQ(analytics->breadcrumbs, std::vector<std::string>{"Tap: Puzzles"});
        EXPECT_EQ(analytics->nonFatals, std::vector<std::string>{"save failed"});
    }
}

TEST_F(AnalyticsTest, AFailedDependencyCheckDropsEverythingForTheRun) {
    analytics->status = Platform::Sdk::DependencyStatus::UnavailableMissing;
    StartReports();
    Platform::LogCapture log;
    // MakeAnalyticsReady cannot be used here because it asserts firebase_ready, which stays false
    // after a failed check. The answer is AtOnce by default, so there is no thread to join.
    analyticsStart = analyticsManager->Initialize();
    harness->Step(6);
    EXPECT_TRUE(log.Contains("[Analytics] Could not resolve all Firebase dependencies: UnavailableMissing",
                             Platform::LogLevel::Error));
    AnalyticsManager::LogFirebaseEvent("lost");
    AnalyticsManager::LogCrashlyticsMessage("lost");
    EXPECT_FALSE(AnalyticsManager::firebase_ready());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->breadcrumbs.empty());
    EXPECT_FALSE(analytics->collection);
}

// Ready applies the stored answer: a denial (or no answer at all) is never turned into a grant.
TEST_F(AnalyticsTest, ReadinessAppliesTheStoredConsentNotAGrant) {
    struct Case {
        std::optional<bool> stored;
        bool granted;
    };
    // The case without a stored answer comes first, before any round has written one.
    for (const Case c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        analytics = std::make_shared<RecordingAnalytics>();
        attribution = std::make_shared<RecordingAttribution>();
        StartReports();
        if (c.stored) Data::GamePreferences::SetCMPConsentStatus(*c.stored);
        MakeAnalyticsReady();
        ASSERT_EQ(analytics->consents.size(), 1U);
        const Platform::Sdk::AnalyticsConsent applied = analytics->consents.back();
        EXPECT_EQ(applied.adStorage, c.granted);
        EXPECT_EQ(applied.analyticsStorage, c.granted);
        EXPECT_EQ(applied.adUserData, c.granted);
        EXPECT_EQ(applied.adPersonalization, c.granted);
        // The attribution SDK is told a limit, so the value is the opposite of the grant: a stored
        // false gives a single true.
        EXPECT_EQ(attribution->limits, std::vector<bool>{!c.granted});
    }
}

TEST_F(AnalyticsTest, TheOnlineHooksReachAnalyticsAttributionAndTheCrashReporter) {
    StartReports();
    MakeAnalyticsReady();
    Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
    hooks.ev_AnalyticsEvent.Raise("server_event");
    hooks.ev_AnalyticsNumberEvent.Raise("fb_inter_iap", "revenue", 0.25);
    hooks.ev_AttributionEvent.Raise("server_event");
    hooks.ev_NonFatalException.Raise("reply failed");
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"server_event", "fb_inter_iap"}));
    // Parameters are recorded in step with events, so index 1 belongs to fb_inter_iap, the second
    // event raised.
    ASSERT_EQ(analytics->parameters[1].size(), 1U);
    EXPECT_EQ(analytics->parameters[1][0].name, "revenue");
    EXPECT_EQ(std::get<double>(analytics->parameters[1][0].value), 0.25);
    EXPECT_EQ(attribution->events, std::vector<std::string>{"server_event"});
    EXPECT_EQ(analytics->nonFatals, std::vector<std::string>{"reply failed"});

    // No user yet: no id; the id goes once registration stored one.
    EXPECT_TRUE(analytics->userId.empty());
    User().SetUserInfo("77", "token-77");
    // The event carries no id; the manager takes it from the stored user, here 77.
    hooks.ev_CrashUserIdChanged.Raise();
    EXPECT_EQ(analytics->userId, "77");
}

TEST_F(AnalyticsTest, TheAdvertisingIdIsReadOnceAndNeverWhileTrackingIsLimited) {
    StartReports();
    MakeAnalyticsReady();
    AnalyticsManager::SetIDFA();
    AnalyticsManager::SetIDFA();
    EXPECT_EQ(Data::DataManager::adsData().advertisingId, adId->id);
    // The service now offers a different id, but one is already stored, so the next call leaves it
    // as it is.
    adId->id = "another";
    AnalyticsManager::SetIDFA();
    EXPECT_NE(Data::DataManager::adsData().advertisingId, "another") << "once per install";

    // Limiting tracking forgets the stored id at the next read.
    adId->limited = true;
    AnalyticsManager::SetIDFA();
    EXPECT_TRUE(Data::DataManager::adsData().advertisingId.empty());
    EXPECT_EQ(ReadSave("adsData").find(adId->id), std::string::npos);

    // No service: a warning and a breadcrumb, the id stays empty.
    adId->limited = false;
    adId->missing = true;
    Platform::LogCapture log;
    // The limited read above cleared the id, so this call goes to the service again and meets its
    // error.
    AnalyticsManager::SetIDFA();
    EXPECT_TRUE(log.Contains("[Warning] Could not get Ad id for device: ", Platform::LogLevel::Warning));
    EXPECT_TRUE(Data::DataManager::adsData().advertisingId.empty());
    ASSERT_FALSE(analytics->breadcrumbs.empty());
    EXPECT_TRUE(analytics->breadcrumbs.back().starts_with("[Warning] Could not get Ad id for device"));
}

TEST(AdsLoggerTest, FormatsWithTheAdsTagAndWritesNothing) {
    Platform::LogCapture log;
    Analytics::AdsLogger::Log("banner loaded");
    Analytics::AdsLogger::LogWarning("banner failed");
    Analytics::AdsLogger::LogError("no fill");
    // None of the three levels writes a line, so the tag can only be checked through Format.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Analytics::AdsLogger::Format("banner loaded"), "[Ads] banner loaded");
}

} // namespace
} // namespace Torvane::Testing
