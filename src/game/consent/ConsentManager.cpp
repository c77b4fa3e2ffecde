/*
 * Runs the consent flow that decides when the ads may start, and keeps the stored answer,
 * analytics and listeners in step. A user session, or Start without a server, launches
 * ProcessConsent, which initialises the platform and then polls a Run object shared with the
 * platform callbacks and a timer. Answers from either privacy layer go through
 * ProcessUserResponse, which stores them before telling anyone. Ready goes out through QueueReady,
 * at most once per run, or directly from the give-up timer.
 */
#include "game/consent/ConsentManager.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "game/analytics/AnalyticsManager.h"
#include "game/api/UserAPI.h"
#include "game/core/EventExecutor.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/network/NetworkManager.h"
#include "game/network/ServiceHooks.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::Consent {

using Analytics::AnalyticsManager;
using Data::GamePreferences;
using Platform::Sdk::ConsentAnswer;
using Platform::Sdk::UserInteraction;

namespace {

// Kept in the runtime's state instead of the manager, so the static accessors need no manager
// instance and each runtime has its own listeners.
struct ConsentEvents {
    Platform::Event<> ready;
    Platform::Event<> changed;
};

} // namespace

ConsentManager::ConsentManager(Services services) : m_services(std::move(services)) {}

Platform::Event<>& ConsentManager::ev_OnReady() {
    return Platform::Runtime::Current().State<ConsentEvents>().ready;
}

Platform::Event<>& ConsentManager::ev_OnConsentChanged() {
    return Platform::Runtime::Current().State<ConsentEvents>().changed;
}

bool ConsentManager::UseCMP() {
    return Network::ServiceHooks::Current().UseCMP;
}

void ConsentManager::SetUseCMP(bool value) {
    Network::ServiceHooks::Current().UseCMP = value;
}

bool ConsentManager::UseCMP_Personalized() {
    return Network::ServiceHooks::Current().UseCMP_Personalized;
}

void ConsentManager::SetUseCMP_Personalized(bool value) {
    Network::ServiceHooks::Current().UseCMP_Personalized = value;
}

bool ConsentManager::HasConsent() {
    return GamePreferences::CMPConsentStatus();
}

AdsConsent ConsentManager::CurrentAdsConsent() {
    AdsConsent consent;
    consent.hasUserConsent = HasConsent();
    // Both the stored consent and the player's switch must allow personalised ads. Consent given
    // with the switch off yields hasUserConsent true, doNotSell true and cookieConsent 0.
    const bool personalised = consent.hasUserConsent && GamePreferences::PersonalizedAds();
    consent.doNotSell = !personalised;
    consent.cookieConsent = personalised ? 1 : 0;
    return consent;
}

void ConsentManager::SetPersonalizedAds(bool value) {
    const bool before = GamePreferences::PersonalizedAds();
    GamePreferences::SetPersonalizedAds(value);
    if (before == GamePreferences::PersonalizedAds()) return;
    AnalyticsManager::UpdateConsent(GamePreferences::CMPConsentStatus());
    ev_OnConsentChanged().Raise();
}

void ConsentManager::Awake() {
    RegisterSingleton();
}

void ConsentManager::Start() {
    // A manager that did not become the singleton must not subscribe, or one session would start a
    // flow in each of them.
    if (!IsRegisteredInstance()) return;
    const auto self = Platform::Handle<ConsentManager>::From(*this);
    m_sessionListener = API::UserAPI::ev_OnUserSession().Subscribe([self] {
        ConsentManager* live = self.Get();
        if (live != nullptr && !live->PlatformInitialized()) live->m_flow = live->ProcessConsent();
    });
    if (m_services.flowWithoutServer && !Network::NetworkManager::IsOnline()) {
        Platform::Log::Info("[USER_CENTRICS] No game server: the consent flow runs at start");
        // False leaves the server switch as it stands; it does not turn it off.
        if (m_services.useCmpWithoutServer) SetUseCMP(true);
        m_flow = ProcessConsent();
    }
}

void ConsentManager::OnDestroy() {
    m_sessionListener = {};
    SceneSingleton::OnDestroy();
}

bool ConsentManager::PlatformInitialized() const {
    return m_services.platform && m_services.platform->IsInitialized();
}

// Raises ready through the executor, at most once per run. Without handlers the flag stays set, so
// a later call for the same run can still raise it. The manager is the action's target, so the
// event is dropped if the manager is destroyed first.
void ConsentManager::QueueReady(const std::shared_ptr<Run>& run) {
    if (!ev_OnReady().HasHandlers() || !run->fire_callback) return;
    run->fire_callback = false;
    Utility::EventExecutor::ExecuteInUpdate(Platform::Handle<ConsentManager>::From(*this),
                                            [] { ev_OnReady().Raise(); });
}

// Each wait can outlast the manager, so its handle is checked after every suspension before a
// member is touched. Those exits leave m_initializing set, which no longer matters because the
// object is gone.
Platform::Task<> ConsentManager::ProcessConsent() {
    // 1. One flow at a time, and none once the platform is initialised.
    if (PlatformInitialized() || m_initializing) co_return;
    // 2.
    m_initializing = true;
    // Shared ownership keeps the flags valid for platform callbacks that arrive after this
    // coroutine has finished.
    const auto run = std::make_shared<Run>();
    const auto self = Platform::Handle<ConsentManager>::From(*this);
    // 3.
    co_await Platform::Delay(FLOW_START_DELAY_MS);
    if (!self) co_return;

    Platform::Sdk::IConsentPlatform* platform = m_services.platform.get();
    if (UseCMP() && platform != nullptr && platform->IsSupported()) {
        // 4.
        Platform::Log::Info("[USER_CENTRICS] Platform supported --> initializing !!");
        Invoke(FLOW_GIVE_UP_SECONDS, [this] { FireReadyIfNoInit(); });
        const bool processed = Data::DataManager::userCentricsData().processed;
        // This install was asked earlier, so the stored consent is enough to start the ads without
        // waiting for initialisation. Once QueueReady has cleared fire_callback, the later
        // OnPlatformReady raises nothing.
        if (processed) {
            run->waiting = false;
            QueueReady(run);
        } else {
            // After 5 s only the wait ends; no ready event is queued here. A platform that answers
            // at 8 s still reaches the callbacks below, which can queue ready through the same
            // Run.
            Invoke(PLATFORM_WAIT_SECONDS, [this, run] {
                if (!PlatformInitialized()) run->waiting = false;
            });
        }
        // The callbacks hold a handle because the platform is shared and may answer after the
        // manager is destroyed. The processed value they get is the one read before
        // initialisation.
        platform->Initialize(
            [self, run, processed](bool shouldCollect) {
                if (ConsentManager* live = self.Get()) live->OnPlatformReady(run, shouldCollect, processed);
            },
            [self, run](const std::string& message) {
                if (ConsentManager* live = self.Get()) live->OnPlatformError(run, message);
            });
    } else {
        // 5.
        Platform::Log::Info("[USER_CENTRICS] Platform not supported / CMP declined");
        run->waiting = false;
        QueueReady(run);
    }

    // 6.
    while (run->waiting) {
        // The loop has no limit of its own. While the first layer is open the platform is already
        // initialised, so the 5 s timer leaves waiting alone and the player's answer or dismissal
        // has to end it.
        co_await Platform::Delay(WAIT_POLL_MS);
        if (!self) co_return;
    }
    // 7. The tracking-permission step: nothing to ask on this platform.
    co_await Platform::Yield();
    if (!self) co_return;
    // 8.
    AnalyticsManager::SetIDFA();
    // 9.
    SendUserIdentifier();
    // 10.
    m_initializing = false;
}

void ConsentManager::SendUserIdentifier() {
    const Data::UserData& user = Data::DataManager::userData();
    if (!user.IsValid() || !Network::NetworkManager::IsOnline()) return;
    // An empty advertising id (none read, or tracking limited) is left out of the form.
    Network::NetworkManager::Live()->CallEndpoint(Network::NetworkEndpoint::user_identifier,
                                                  {{"idfa", Data::DataManager::adsData().advertisingId},
                                                   {"user_id", user.userID},
                                                   {"access_token", user.accessToken}});
}

void ConsentManager::OnPlatformReady(const std::shared_ptr<Run>& run, bool shouldCollectConsent,
                                     bool wasProcessed) {
    Platform::Log::Info(fmt::format("[USER_CENTRICS] Initialized! --> ShouldCollectConsent = {0}",
                                    shouldCollectConsent ? "True" : "False"));
    if (shouldCollectConsent) {
        // UpdatePrivacySettings reads this flag when the platform is unavailable, and then does
        // not open the privacy policy.
        GamePreferences::SetIsEUCountry(true);
        // The layer is on screen now; the player's answer ends the wait and may start the ads, and only
        // then is the install marked as asked.
        ShowFirstLayer(
            [this, run] {
                run->waiting = false;
                QueueReady(run);
            },
            [run] { run->waiting = false; });
        return;
    }
    AnalyticsManager::UpdateConsent(GamePreferences::CMPConsentStatus());
    run->waiting = false;
    QueueReady(run);
    if (!wasProcessed) MarkProcessed();
}

void ConsentManager::OnPlatformError(const std::shared_ptr<Run>& run, const std::string& message) {
    // Ads may start, but only with the consent stored so far: without an answer they run non-personalised.
    Platform::Log::Warning("[USER_CENTRICS] Failure to initialize = " + message);
    run->waiting = false;
    QueueReady(run);
}

void ConsentManager::MarkProcessed() {
    Data::UserCentricsData& data = Data::DataManager::userCentricsData();
    if (data.processed) return;
    data.processed = true;
    data.Save();
}

void ConsentManager::ShowFirstLayer(const std::function<void()>& onAnswer,
                                    const std::function<void()>& onNoAnswer) {
    Platform::Sdk::IConsentPlatform* platform = m_services.platform.get();
    if (platform == nullptr || !platform->IsSupported() || !platform->IsInitialized()) return;
    const auto self = Platform::Handle<ConsentManager>::From(*this);
    try {
        platform->ShowFirstLayer([self, onAnswer, onNoAnswer](const ConsentAnswer& answer) {
            ConsentManager* live = self.Get();
            if (live == nullptr) return;
            // A dismissal changes neither the stored consent nor the processed mark, so the
            // question stays open.
            if (answer.interaction == UserInteraction::NoInteraction) {
                Platform::Log::Info(
                    "[USER_CENTRICS] - NoInteraction: Usercentrics layer should appear on next game launch");
                if (onNoAnswer) onNoAnswer();
                return;
            }
            // The answer is stored before onAnswer runs, because onAnswer may queue ready and its
            // listeners need to read the new consent.
            live->ProcessUserResponse(answer);
            if (onAnswer) onAnswer();
        });
    } catch (const std::exception& error) {
        Platform::Log::Error(fmt::format("[USER_CENTRICS] Could not show the first layer: {}", error.what()));
        AnalyticsManager::LogCrashlyticsException(error);
        // Nobody can answer a layer that is not on screen: the flow goes on without the ready event.
        if (onNoAnswer) onNoAnswer();
    }
}

void ConsentManager::SetPrivacySettings(const std::function<void()>& _onSuccess) {
    ShowFirstLayer(_onSuccess, {});
}

void ConsentManager::UpdatePrivacySettings(std::function<void()> _onSuccess) {
    Platform::Sdk::IConsentPlatform* platform = m_services.platform.get();
    if (platform != nullptr && platform->IsSupported() && platform->IsInitialized()) {
        const auto self = Platform::Handle<ConsentManager>::From(*this);
        try {
            platform->ShowSecondLayer([self, onSuccess = std::move(_onSuccess)](const ConsentAnswer& answer) {
                ConsentManager* live = self.Get();
                if (live == nullptr) return;
                // A change here, a withdrawal included, applies at once.
                if (answer.interaction != UserInteraction::NoInteraction) live->ProcessUserResponse(answer);
                // Unlike the first layer, closing this one without an answer also calls onSuccess.
                if (onSuccess) onSuccess();
            });
        } catch (const std::exception& error) {
            Platform::Log::Error(
                fmt::format("[USER_CENTRICS] Could not show the second layer: {}", error.what()));
            AnalyticsManager::LogCrashlyticsException(error);
        }
        return;
    }
    if (!GamePreferences::IsEUCountry()) {
        if (Platform::Result<void> opened = Platform::UrlOpener::Open(GamePreferences::URL_PRIVACY_POLICY());
            !opened)
            Platform::Log::Warning("[USER_CENTRICS] Could not open the privacy policy: " + opened.Message());
    }
}

// Only AcceptAll counts as consent; any other real answer stores false. Going from accepted to
// denied raises ev_OnConsentChanged, while a second accept passes the status to analytics again
// but raises nothing.
void ConsentManager::ProcessUserResponse(const ConsentAnswer& response) {
    Platform::Log::Info(fmt::format("[USER_CENTRICS] User Response = {0}",
                                    Platform::Sdk::UserInteractionName(response.interaction)));
    if (response.interaction == UserInteraction::NoInteraction) return;
    const bool before = GamePreferences::CMPConsentStatus();
    GamePreferences::SetCMPConsentStatus(response.interaction == UserInteraction::AcceptAll);
    AnalyticsManager::UpdateConsent(GamePreferences::CMPConsentStatus());
    // The platform has its answer: the install counts as asked from now on.
    MarkProcessed();
    if (before != GamePreferences::CMPConsentStatus()) ev_OnConsentChanged().Raise();
}

// Raises ready at once, outside the executor, and looks only at the platform; the fire_callback
// flag of a run is neither read nor cleared.
void ConsentManager::FireReadyIfNoInit() {
    if (!PlatformInitialized()) ev_OnReady().Raise();
}

} // namespace Torvane::Consent
