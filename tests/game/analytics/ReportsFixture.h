/*
 * Builds a game scene whose analytics, attribution, advertising id and consent providers are fakes
 * held by the test. A test sets or replaces the fakes, calls StartReports to hand them to the
 * managers, then sets things going with MakeAnalyticsReady or Session. Consent answers come from
 * the test through Ready, Fail and Dismiss, and the harness has to be stepped for the managers'
 * pending work to run. Afterwards the test reads the fakes' public fields and the two event
 * counters, which run on across repeated StartReports calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/api/OnlineFixture.h"
#include "game/consent/ConsentManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdvertisingId.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace Torvane::Testing {

// An analytics SDK that records every call; its dependency answer comes as the test says.
class RecordingAnalytics final : public Platform::Sdk::IAnalyticsSdk {
public:
    // How CheckDependencies replies: inside the call, from a second thread, two times inside the
    // call, or not at all. Under Never the callback is dropped, so MakeAnalyticsReady would fail
    // its assertion.
    enum class Answer : std::uint8_t { AtOnce, OtherThread, Twice, Never };

    Answer answer = Answer::AtOnce;
    // Read when the answer is given, possibly on the other thread, so set it before the check
    // starts.
    Platform::Sdk::DependencyStatus status = Platform::Sdk::DependencyStatus::Available;

    // Destroying a std::thread that is still joinable ends the program, so the answer thread is
    // joined even if the test never called JoinAnswer.
    ~RecordingAnalytics() override {
        if (m_thread.joinable()) m_thread.join();
    }

    void CheckDependencies(std::function<void(Platform::Sdk::DependencyStatus)> callback) override {
        switch (answer) {
        case Answer::AtOnce: callback(status); break;
        case Answer::Twice:
            callback(status);
            callback(status);
            break;
        // The callback is captured by copy because the parameter is gone once this method returns.
        // Assigning over a joinable thread would end the program, so a second check in this mode
        // needs JoinAnswer first.
        case Answer::OtherThread: m_thread = std::thread([callback, this] { callback(status); }); break;
        case Answer::Never: break;
        }
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        Locked([&] { collection = enabled; });
    }
    void SetCrashCollectionEnabled(bool enabled) override {
        Locked([&] { crashes = enabled; });
    }
    void SetConsent(const Platform::Sdk::AnalyticsConsent& value) override {
        Locked([&] { consents.push_back(value); });
    }
    void LogEvent(const std::string& name,
                  const std::vector<Platform::Sdk::AnalyticsParameter>& values) override {
        // Both lists grow under one lock, so events[i] and parameters[i] describe the same call.
        Locked([&] {
            events.push_back(name);
            parameters.push_back(values);
        });
    }
    void LogBreadcrumb(const std::string& message) override {
        Locked([&] { breadcrumbs.push_back(message); });
    }
    void RecordNonFatal(const std::string& description) override {
        Locked([&] { nonFatals.push_back(description); });
    }
    void SetUserId(const std::string& id) override {
        Locked([&] { userId = id; });
    }

    // Tests read these fields without the lock, so an answer from the other thread has to be
    // joined first.
    bool collection = false;
    bool crashes = false;
    std::vector<Platform::Sdk::AnalyticsConsent> consents;
    std::vector<std::string> events;
    std::vector<std::vector<Platform::Sdk::AnalyticsParameter>> parameters;
    std::vector<std::string> breadcrumbs;
    std::vector<std::string> nonFatals;
    std::string userId;

    // Returns once the callback has finished on the other thread. In the other modes there is no
    // thread and it does nothing.
    void JoinAnswer() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    // The mutex is not recursive, so a change must not call another recording method.
    void Locked(const std::function<void()>& change) {
        const std::lock_guard lock(m_mutex);
        change();
    }
    std::mutex m_mutex;
    std::thread m_thread;
};

// Keeps its records without a lock, so calls must not overlap across threads. Event, Revenue and
// AdRevenue share one list in call order; amounts are dropped, and AdRevenue is filed under its
// platform name.
class RecordingAttribution final : public Platform::Sdk::IAttributionSdk {
public:
    void Initialize() override { ++starts; }
    void LimitDataSharing(bool limited) override { limits.push_back(limited); }
    void Event(const std::string& name) override { events.push_back(name); }
    void Revenue(const std::string& name, const std::string&, double) override { events.push_back(name); }
    void AdRevenue(const std::string& platform, const std::string&, double, const std::string&,
                   const std::string&) override {
        events.push_back(platform);
    }
    void RegisterAppForAdNetworkAttribution() override {}

    int starts = 0;
    std::vector<bool> limits;
    std::vector<std::string> events;
};

class ScriptedAdvertisingId final : public Platform::Sdk::IAdvertisingIdService {
public:
    Platform::Result<Platform::Sdk::AdvertisingIdInfo> GetAdvertisingIdInfo() override {
        // Counted before the outcome is known, so failed and limited reads count too; a test can
        // tell from it that the consent flow has got this far.
        ++reads;
        // Checked first: with both flags set the caller gets the error, not the limited answer.
        if (missing) return Platform::Error{"no advertising-id service"};
        if (limited) return Platform::Sdk::AdvertisingIdInfo{{}, true};
        return Platform::Sdk::AdvertisingIdInfo{id, false};
    }
    std::string id = "0f8e1c2a-1111-4222-8333-944455556666";
    bool limited = false;
    bool missing = false;
    int reads = 0;
};

// A consent platform the test answers: initialisation, errors and the layers' dismissals.
class ScriptedConsent final : public Platform::Sdk::IConsentPlatform {
public:
    bool IsSupported() const override { return supported; }
    bool IsInitialized() const override { return initialized; }
    // Only keeps the callbacks; nothing is answered until the test calls Ready or Fail. A second
    // call replaces the first pair.
    void Initialize(ReadyCallback ready, ErrorCallback error) override {
        ++initializations;
        m_ready = std::move(ready);
        m_error = std::move(error);
    }
    void ShowFirstLayer(DismissCallback dismiss) override { Show(1, std::move(dismiss)); }
    void ShowSecondLayer(DismissCallback dismiss) override { Show(2, std::move(dismiss)); }

    void Ready(bool collect) {
        // Set before the callback, so code running inside it already sees IsInitialized as true.
        // Fail leaves the flag alone, which lets a later session start the flow again.
        initialized = true;
        if (m_ready) m_ready(collect);
    }
    void Fail(const std::string& message) {
        if (m_error) m_error(message);
    }
    bool Dismiss(Platform::Sdk::UserInteraction interaction) {
        // False means no layer was open, so a test can assert that its answer really reached
        // someone.
        if (shownLayer == 0 || !m_dismiss) return false;
        shownLayer = 0;
        // The layer is closed and the callback moved out before it runs, so a handler that opens
        // another layer does not have its new state wiped.
        auto dismiss = std::exchange(m_dismiss, {});
        dismiss({interaction, false, false});
        return true;
    }

    bool supported = true;
    bool initialized = false;
    bool throwOnShow = false;
    int shownLayer = 0;
    int initializations = 0;

private:
    void Show(int layer, DismissCallback dismiss) {
        // Thrown before any state changes, so shownLayer stays as it was and no dismissal is
        // waiting.
        if (throwOnShow) throw std::runtime_error("the layer cannot be drawn");
        shownLayer = layer;
        m_dismiss = std::move(dismiss);
    }
    ReadyCallback m_ready;
    ErrorCallback m_error;
    DismissCallback m_dismiss;
};

// The online services of the game scene plus analytics and consent with recording providers.
class ReportsFixture : public OnlineFixture {
protected:
    void StartReports(bool online = false, bool storedUser = false) {
        if (storedUser) StoreUser("17", "token-17");
        API::OnlineServicesOptions options = Options(online);
        services = {};
        // The old harness is destroyed before the new one is built; assigning alone would have
        // both alive for a moment.
        harness.reset();
        harness = std::make_unique<Platform::HeadlessHarness>(10);
        ConfigureRun();
        Platform::AppInfo::SetReachabilityOverride(Platform::Reachability::Reachable);
        // The client needs the new harness's runtime, so it cannot be made any earlier.
        if (online) options.client = std::make_shared<Platform::HttpClient>(harness->GetRuntime());
        // The scene function holds options by reference and moves from it, so it must run once,
        // within this call, as LoadScene below does.
        harness->Scenes().RegisterScene("Game", [this, &options](Platform::Scene& scene) {
            scene.CreateObject("executor").AddComponent<Utility::EventExecutor>();
            scene.CreateObject("data").AddComponent<Data::DataManager>();
            services = API::InstallOnlineServices(scene, std::move(options));
            analyticsManager = &scene.CreateObject("AnalyticsManager")
                                    .AddComponent<Analytics::AnalyticsManager>(
                                        Analytics::AnalyticsManager::Services{analytics, attribution, adId});
            consentManager = &scene.CreateObject("ConsentManager")
                                  .AddComponent<Consent::ConsentManager>(
                                      Consent::ConsentManager::Services{consent, flowWithoutServer, true});
            // Without a house network the scene gets no ad manager, so adsManager is of use only
            // to tests that set house.
            if (house)
                adsManager = &scene.CreateObject("AdsManager")
                                  .AddComponent<Ads::AdsManager>(Ads::AdsManager::Services{
                                      mediation ? mediation : house, house, house, Ads::AdsSettings::Load(),
                                      bannerScreens, quality ? quality : house});
        });
        ASSERT_TRUE(harness->Scenes().LoadScene("Game"));
        // Subscribed after loading, so events raised while the scene is built are not counted.
        readyListener = Consent::ConsentManager::ev_OnReady().Subscribe([this] { ++readyEvents; });
        changeListener = Consent::ConsentManager::ev_OnConsentChanged().Subscribe([this] { ++changes; });
        harness->Step();
        if (online) initialize = services.api->Initialize();
    }

    // Runs the analytics start-up module and steps until the SDK is ready.
    void MakeAnalyticsReady() {
        // An answer from the other thread may come later than the first four steps. Joining makes
        // sure it has been given, and the last two steps let the main thread handle it.
        analyticsStart = analyticsManager->Initialize();
        harness->Step(4);
        analytics->JoinAnswer();
        harness->Step(2);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Analytics::AnalyticsManager::firebase_ready());
    }

    // A session event, as a successful session reply raises it, with the platform switched on or not.
    void Session(bool useCmp = true) {
        // The switch has to be set before the event, because the event is what starts the flow.
        Consent::ConsentManager::SetUseCMP(useCmp);
        API::UserAPI::ev_OnUserSession().Raise();
        harness->Step(2); // the flow's first 10 ms
    }

    void Wait(double seconds) { harness->RunFor(seconds); }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    std::shared_ptr<ScriptedAdvertisingId> adId = std::make_shared<ScriptedAdvertisingId>();
    std::shared_ptr<ScriptedConsent> consent = std::make_shared<ScriptedConsent>();
    bool flowWithoutServer = false;
    // These point into the loaded scene and are set again by each StartReports, so a copy taken
    // earlier must not be used afterwards.
    Analytics::AnalyticsManager* analyticsManager = nullptr;
    Consent::ConsentManager* consentManager = nullptr;
    // Set before StartReports: the ad manager on this house network joins the scene.
    std::shared_ptr<Platform::Sdk::HouseAdNetwork> house;
    Ads::AdsManager* adsManager = nullptr;
    // Set before StartReports: the mediation SDK in front of the house network (the house network itself
    // when unset).
    std::shared_ptr<Platform::Sdk::IAdMediationSdk> mediation;
    // Set before StartReports: the ad-quality SDK in front of the house network (the house network itself
    // when unset).
    std::shared_ptr<Platform::Sdk::IAdQualitySdk> quality;
    // The screen part of the banner rule the ad manager is given; none: no screen carries a banner.
    std::function<bool()> bannerScreens = [] { return false; };
    Platform::Task<> analyticsStart;
    // StartReports does not reset the counters; a test that starts several scenes sets them to
    // zero itself or counts on.
    int readyEvents = 0;
    int changes = 0;
    Platform::EventSubscription readyListener;
    Platform::EventSubscription changeListener;
};

} // namespace Torvane::Testing
