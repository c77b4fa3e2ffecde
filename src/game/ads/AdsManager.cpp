/*
 * Runs the game's ads through one manager: it starts the ad SDKs once consent is ready, keeps five
 * ad slots filled (two interstitial, two rewarded, one banner) and shows the best full-screen ad
 * on request. Start-up is a chain of callbacks from InitAdsManager through the mediation and the
 * second network to PreloadAds, and until it ends the request and show methods decline. SDK
 * reports are moved to the main thread by OnMain and matched to a slot by ad unit. One full-screen
 * show runs at a time: StartShow records it in m_showing, and OnFullScreenClosed ends it and runs
 * the caller's actions. The second slot of each full-screen type loads after the first, with a
 * price floor taken from the first one's value.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <exception>
#include <thread>

#include <fmt/format.h>

#include "game/analytics/AdsLogger.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/api/APIManager.h"
#include "game/api/AdsAPI.h"
#include "game/consent/ConsentManager.h"
#include "game/core/EventExecutor.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace Torvane::Ads {

using Analytics::AdsLogger;
using Analytics::AnalyticsManager;
using Platform::Sdk::AdError;
using Platform::Sdk::AdInfo;

namespace {

// Kept in the runtime's state rather than in the manager, so listeners can subscribe before an
// AdsManager exists and stay subscribed after one is destroyed.
struct AdsEvents {
    Platform::Event<> interstitialHidden;
    Platform::Event<> rewardedLoaded;
    Platform::Event<> rewardedLoadFailed;
};

// Looks the events up in the current runtime at each call, so two runtimes do not share listeners.
AdsEvents& Events() {
    return Platform::Runtime::Current().State<AdsEvents>();
}

} // namespace

// Reads the unit ids and keys from the ASSET text. A missing or malformed asset gives the default
// settings with a warning, and the caller gets no other sign of the failure.
AdsSettings AdsSettings::Load() {
    AdsSettings settings;
    Platform::Result<std::string> text = Platform::Resources::LoadText(ASSET);
    // Parses only if the text was loaded; otherwise the load error takes the place of the parse
    // result, so the single check below covers both failures.
    Platform::Result<Platform::OrderedJson> parsed =
        text ? Platform::Json::Parse(text.Value()) : Platform::Result<Platform::OrderedJson>(text.GetError());
    if (!parsed || !parsed.Value().is_object()) {
        Platform::Log::Warning(fmt::format("[Ads] {} missing or malformed; no ad unit is configured", ASSET));
        return settings;
    }
    // Each key stands alone: a key that is absent or not a string leaves its field at the default
    // and does not stop the others from being read.
    const auto read = [&](const char* key, std::string& field) {
        const auto found = parsed.Value().find(key);
        if (found != parsed.Value().end() && found->is_string()) field = found->get<std::string>();
    };
    read("ADUNIT_BANNER_MAX", settings.ADUNIT_BANNER_MAX);
    read("ADUNIT_INTERSTITIAL_MAX", settings.ADUNIT_INTERSTITIAL_MAX);
    read("ADUNIT_INTERSTITIAL_MAX_2", settings.ADUNIT_INTERSTITIAL_MAX_2);
    read("ADUNIT_REWARDED_MAX", settings.ADUNIT_REWARDED_MAX);
    read("ADUNIT_REWARDED_MAX_2", settings.ADUNIT_REWARDED_MAX_2);
    read("AMAZON_APPID", settings.AMAZON_APPID);
    read("ADUNIT_BANNER_AMAZON_MOBILE", settings.ADUNIT_BANNER_AMAZON_MOBILE);
    read("ADUNIT_BANNER_AMAZON_TABLET", settings.ADUNIT_BANNER_AMAZON_TABLET);
    read("ADUNIT_INTERSTITIAL_AMAZON", settings.ADUNIT_INTERSTITIAL_AMAZON);
    read("AppHarbrAPIKey_Android", settings.AppHarbrAPIKey_Android);
    read("AppHarbrAPIKey_IOS", settings.AppHarbrAPIKey_IOS);
    return settings;
}

// Raised only by OnFullScreenClosed, for an interstitial that was shown as itself. One that stood
// in for a rewarded ad, or that failed to show, does not raise it.
Platform::Event<>& AdsManager::E_Interstitial_OnAdHidden() {
    return Events().interstitialHidden;
}

// Raised when a slot of either full-screen type reports a load, so a listener should ask
// IsReady_Rewarded for the present state.
Platform::Event<>& AdsManager::E_Rewarded_OnAdLoaded() {
    return Events().rewardedLoaded;
}

// Raised from the first interstitial slot as well as the first rewarded slot, so one failure does
// not mean that no rewarded ad is ready.
Platform::Event<>& AdsManager::E_Rewarded_OnAdLoadFailed() {
    return Events().rewardedLoadFailed;
}

// Without a data manager the player counts as outside the group, so neither the watcher nor its
// block checks are used.
bool AdsManager::InAdQualityGroup() {
    return Data::DataManager::HasInstance() &&
           Data::DataManager::abTestData().GetABTest(Data::ABTestId::APPHARBR).Group == Data::ABGroup::B;
}

// Only the players of the ad-quality group ask the watcher; the others never do.
bool AdsManager::UnitBlocked(AdType type, int id) const {
    // The presence of the watcher is tested first, so a build without one does not look up the
    // test group at all.
    if (!m_services.quality || !InAdQualityGroup()) return false;
    const std::string& unit = Unit(type, id);
    return type == AdType::Interstitial ? m_services.quality->IsInterstitialBlocked(unit)
                                        : m_services.quality->IsRewardedBlocked(unit);
}

// Answers false while there is no data manager, so callers that need the player's data must test
// for the manager themselves, as Banner_ConditionsValid does.
bool AdsManager::HasAdsRemoved() {
    return Data::DataManager::HasInstance() && Data::DataManager::userData().Inventory().adsRemoved();
}

// Gives each slot the same bidding, retry and timeout settings; slots differ only in type, id and
// actions.
AdSlotHandle AdsManager::MakeSlot(AdType type, int id, AdSlotHandle::Actions actions) {
    return AdSlotHandle(*this, AdBidding::MAX, type, id, AdSlotHandle::RETRY_COOLDOWN_MIN,
                        AdSlotHandle::RETRY_COODOWN_MAX, AdSlotHandle::LOADING_AD_TIMEOUT,
                        std::move(actions));
}

// Only id 2 selects a second unit; any other id gives the first, and the banner has a single unit
// whatever the id. The reference points into m_services.settings, so it must not outlive the
// manager; the pre-bid callbacks take a copy for that reason.
const std::string& AdsManager::Unit(AdType type, int id) const {
    const AdsSettings& units = m_services.settings;
    if (type == AdType::Interstitial)
        return id == 2 ? units.ADUNIT_INTERSTITIAL_MAX_2 : units.ADUNIT_INTERSTITIAL_MAX;
    if (type == AdType::Rewarded) return id == 2 ? units.ADUNIT_REWARDED_MAX_2 : units.ADUNIT_REWARDED_MAX;
    return units.ADUNIT_BANNER_MAX;
}

// Builds the hooks through which a slot calls back into the manager. They capture this and reach
// the other slots, so none may run before the constructor has finished.
AdSlotHandle::Actions AdsManager::FullScreenActions(AdType type, int id) {
    AdSlotHandle::Actions actions;
    const bool interstitial = type == AdType::Interstitial;
    // An interstitial must pass the gap and the removed-ads check here, a rewarded ad neither.
    // This is the test behind a plain show; FullScreenLoaded is the looser one for an interstitial
    // that stands in for a rewarded ad.
    actions.canDisplay = [this, type, id, interstitial] {
        if (!m_services.mediation) return false;
        const std::string& unit = Unit(type, id);
        if (interstitial) {
            if (!Interstitial_ConditionsValid()) return false;
            if (UnitBlocked(type, id)) {
                AdsLogger::Log("INTERSTITIAL BLOCKED!");
                return false;
            }
            return m_services.mediation->IsInterstitialReady(unit);
        }
        return !UnitBlocked(type, id) && m_services.mediation->IsRewardedReady(unit);
    };
    actions.showAd = [this, type, id, interstitial] {
        if (interstitial)
            m_services.mediation->ShowInterstitial(Unit(type, id));
        else
            m_services.mediation->ShowRewarded(Unit(type, id));
    };
    actions.requestAd = [this, id, interstitial] {
        if (interstitial)
            LoadInterstitial(id);
        else
            LoadRewarded(id);
    };
    // Either full-screen type can serve as a rewarded ad; only the first slots report a failure.
    actions.onAdLoaded = [] { E_Rewarded_OnAdLoaded().Raise(); };
    // The second slots load only as an extra with a floor, so their failures are left silent and
    // do not tell the screens that an ad is missing.
    if (id == 1) actions.onAdFailedToLoad = [] { E_Rewarded_OnAdLoadFailed().Raise(); };
    // Both end hooks lead to OnFullScreenClosed and differ only in its last argument: true for an
    // ad that was seen and closed, false for one that failed to show.
    actions.onAdHidden = [this, interstitial, id] {
        OnFullScreenClosed(interstitial ? InterstitialSlot(id) : RewardedSlot(id), true);
    };
    actions.onAdDisplayFailed = [this, interstitial, id] {
        OnFullScreenClosed(interstitial ? InterstitialSlot(id) : RewardedSlot(id), false);
    };
    return actions;
}

// The banner has no loaded, failed or closed hooks: nobody waits for a banner, and Update reads
// its state instead.
AdSlotHandle::Actions AdsManager::BannerActions() {
    AdSlotHandle::Actions actions;
    actions.canDisplay = [this] { return Banner_ConditionsValid(); };
    actions.hideAd = [this] { m_services.mediation->HideBanner(m_services.settings.ADUNIT_BANNER_MAX); };
    actions.destroyAd = [this] {
        m_services.mediation->DestroyBanner(m_services.settings.ADUNIT_BANNER_MAX);
    };
    actions.showAd = [this] { m_services.mediation->ShowBanner(m_services.settings.ADUNIT_BANNER_MAX); };
    actions.requestAd = [this] { LoadBanner(); };
    return actions;
}

// Only builds the slots and their hooks. No SDK is contacted until Awake has subscribed and
// consent reports ready.
AdsManager::AdsManager(Services services)
    : m_services(std::move(services)),
      m_interstitial_handle_max(
          MakeSlot(AdType::Interstitial, 1, FullScreenActions(AdType::Interstitial, 1))),
      m_interstitial_handle_max_2(
          MakeSlot(AdType::Interstitial, 2, FullScreenActions(AdType::Interstitial, 2))),
      m_rewarded_handle_max(MakeSlot(AdType::Rewarded, 1, FullScreenActions(AdType::Rewarded, 1))),
      m_rewarded_handle_max_2(MakeSlot(AdType::Rewarded, 2, FullScreenActions(AdType::Rewarded, 2))),
      m_banner_handle_max(MakeSlot(AdType::Banner, 1, BannerActions())) {}

// A manager that does not win the singleton registration subscribes to nothing and so never starts
// the SDKs.
void AdsManager::Awake() {
    if (!RegisterSingleton()) return;
    // Remembered so that OnDestroy can tell the registered manager from a duplicate.
    m_registered = true;
    m_readyListener = Consent::ConsentManager::ev_OnReady().Subscribe([this] { InitAdsManager(); });
    m_consentListener = Consent::ConsentManager::ev_OnConsentChanged().Subscribe([this] {
        // A change before start-up needs no action, because InitAdsManager applies the current
        // consent itself. The flags also show that a mediation service exists, since they are set
        // only after that was tested.
        if (m_initialized || m_initializing) ApplyConsent();
    });
}

// Stops the timer and the consent listeners first, so nothing can start or end a show while the
// SDK callbacks are being taken down.
void AdsManager::OnDestroy() {
    m_safety.Cancel();
    m_readyListener = {};
    m_consentListener = {};
    // Only the registered manager set these callbacks. A duplicate being destroyed must leave them
    // alone, or the running manager would stop hearing from the SDK.
    if (m_registered && m_services.mediation) m_services.mediation->ClearCallbacks();
    if (m_registered && m_adQualityStarted && m_services.quality) m_services.quality->ClearQualityCallbacks();
    // A request id of 0 means that no pre-bid was made for that slot, so there is nothing to
    // dispose of.
    if (m_services.headerBidding)
        for (const Platform::Sdk::PreBidRequestId request :
             {m_banner_aps, m_interstitial_aps, m_interstitial_aps_2})
            if (request != 0) m_services.headerBidding->DisposePreBid(request);
    SceneSingleton::OnDestroy();
}

// Moves an SDK report to the main thread. The handle is resolved again when the action runs, so an
// action still queued when the manager is destroyed is dropped. Making the handle needs a living
// manager, which is why OnDestroy clears the callbacks that call this.
void AdsManager::OnMain(std::function<void(AdsManager&)> action) {
    const auto self = Platform::Handle<AdsManager>::From(*this);
    Utility::EventExecutor::ExecuteInUpdate(self, [self, action = std::move(action)] {
        if (AdsManager* live = self.Get()) action(*live);
    });
}

// Called during start-up before the mediation is initialised, and again at each later change. It
// uses the mediation without a test, so callers must know that it exists.
void AdsManager::ApplyConsent() {
    // The player's real answer: without an accept the ads run non-personalised.
    const Consent::AdsConsent consent = Consent::ConsentManager::CurrentAdsConsent();
    m_services.mediation->SetHasUserConsent(consent.hasUserConsent);
    m_services.mediation->SetDoNotSell(consent.doNotSell);
    if (m_services.secondNetwork)
        m_services.secondNetwork->SetIntegerPreference(std::string(K_CookieConsent), consent.cookieConsent);
}

// Steps 1 to 7 of the start-up chain. The mediation's answer continues it in
// OnMediationInitialized (8), and the second network's answer in OnSecondNetworkComplete (9),
// which sets m_initialized. The callbacks are set before any SDK is started, so that an early
// answer is not lost.
void AdsManager::InitAdsManager() {
    // 1. One chain per run.
    if (m_initialized || m_initializing || !m_services.mediation) return;
    // Set before any SDK call, so that another ready event during the wait for the answers returns
    // at the test above.
    m_initializing = true;
    // 2.
    SubscribeSdk();
    // 3.
    AdsLogger::Log("Init AMAZON_SDK");
    if (m_services.headerBidding) {
        // A header-bidding failure is logged and reported but does not break the chain: the
        // mediation is still started and can load ads.
        try {
            m_services.headerBidding->Initialize(m_services.settings.AMAZON_APPID);
        } catch (const std::exception& error) {
            const std::runtime_error wrapped("[Ads][AMAZON_INIT] " + std::string(error.what()));
            AdsLogger::LogError(wrapped.what());
            Platform::Log::Error(wrapped.what());
            AnalyticsManager::LogCrashlyticsException(wrapped);
        }
    }
    // 4.
    AnalyticsManager::RegisterAppForAdNetworkAttribution();
    // 5. and 6.
    ApplyConsent();
    // 7.
    AdsLogger::Log("Init MAX-SDK");
    // The user id and the consent are handed over before Initialize, so the mediation has both
    // from its first request.
    m_services.mediation->SetUserId(Data::DataManager::userData().userID);
    m_services.mediation->Initialize();
}

// Each callback copies its arguments into the queued action, because the references it receives
// may no longer be valid when the main thread gets to it. The revenue callbacks are the exception:
// they do their work on the thread that calls them.
void AdsManager::SubscribeSdk() {
    Platform::Sdk::AdMediationCallbacks callbacks;
    callbacks.onInitialized = [this] { OnMain([](AdsManager& live) { live.OnMediationInitialized(); }); };
    callbacks.onInterstitialLoaded = [this](const std::string& unit, const AdInfo& info) {
        OnMain([unit, info](AdsManager& live) { live.OnInterstitialLoaded(unit, info); });
    };
    callbacks.onInterstitialLoadFailed = [this](const std::string& unit, const AdError& error) {
        OnMain([unit, error](AdsManager& live) { live.OnInterstitialLoadFailed(unit, error); });
    };
    // A unit that belongs to no full-screen slot is ignored. The value is reset after the slot has
    // handled the close, so a used ad no longer counts when slots are compared.
    callbacks.onInterstitialHidden = [this](const std::string& unit) {
        OnMain([unit](AdsManager& live) {
            if (AdSlotHandle* slot = live.FullScreenSlot(unit)) {
                slot->HandleEvent_AdHidden();
                slot->ResetAdValue();
            }
        });
    };
    callbacks.onInterstitialDisplayFailed = [this](const std::string& unit) {
        OnMain([unit](AdsManager& live) {
            if (AdSlotHandle* slot = live.FullScreenSlot(unit)) {
                slot->HandleEvent_AdDisplayFailed();
                slot->ResetAdValue();
            }
        });
    };
    callbacks.onRewardedLoaded = [this](const std::string& unit, const AdInfo& info) {
        OnMain([unit, info](AdsManager& live) { live.OnRewardedLoaded(unit, info); });
    };
    callbacks.onRewardedLoadFailed = [this](const std::string& unit, const AdError& error) {
        OnMain([unit, error](AdsManager& live) { live.OnRewardedLoadFailed(unit, error); });
    };
    // One handler serves both types, because FullScreenSlot looks the unit up among the
    // interstitial and the rewarded units alike.
    callbacks.onRewardedHidden = callbacks.onInterstitialHidden;
    callbacks.onRewardedDisplayFailed = callbacks.onInterstitialDisplayFailed;
    callbacks.onBannerLoaded = [this](const std::string& unit, const AdInfo& info) {
        OnMain([unit, info](AdsManager& live) { live.OnBannerLoaded(unit, info); });
    };
    callbacks.onBannerLoadFailed = [this](const std::string& unit, const AdError&) {
        OnMain([unit](AdsManager& live) { live.OnBannerLoadFailed(unit); });
    };
    callbacks.onRewardReceived = [this](const std::string& unit) {
        OnMain([unit](AdsManager& live) { live.OnRewardReceived(unit); });
    };
    // Makes the handler for one ad type. It calls RegisterPaidEvent directly, without OnMain, so
    // the analytics are logged at once; only the last part of that method goes to the main thread.
    const auto paid = [this](AdType type) {
        return [this, type](const std::string& /*unit*/, const AdInfo& info) {
            RegisterPaidEvent(type, std::string(AD_PLATFORM_APPLOVIN), info, std::string(CURRENCY_USD));
        };
    };
    callbacks.onInterstitialRevenuePaid = paid(AdType::Interstitial);
    callbacks.onRewardedRevenuePaid = paid(AdType::Rewarded);
    callbacks.onBannerRevenuePaid = paid(AdType::Banner);
    m_services.mediation->SetCallbacks(std::move(callbacks));
}

// Goes on to the second network. Without one the chain is completed here with an empty adapter
// list, so that the ads still start.
void AdsManager::OnMediationInitialized() {
    // 8.
    m_services.mediation->SetMuted(true);
    AdsLogger::Log("Init ADMOB_SDK");
    if (!m_services.secondNetwork) {
        OnSecondNetworkComplete({});
        return;
    }
    // OnDestroy clears nothing on the second network, so its answer may come after the manager is
    // gone. The callback therefore holds this handle, made now, and not a plain this.
    const auto self = Platform::Handle<AdsManager>::From(*this);
    m_services.secondNetwork->Initialize([self](const std::vector<Platform::Sdk::AdapterStatus>& adapters) {
        Utility::EventExecutor::ExecuteInUpdate(self, [self, adapters] {
            if (AdsManager* live = self.Get()) live->OnSecondNetworkComplete(adapters);
        });
    });
    if (InAdQualityGroup()) InitAppHarbr();
}

// Runs at most once. The flag also tells OnDestroy that there are quality callbacks to clear.
void AdsManager::InitAppHarbr() {
    if (m_adQualityStarted || !m_services.quality) return;
    m_adQualityStarted = true;
    // Its callbacks may come on any thread; the blocked one touches the slots, so both run on the main
    // thread.
    Platform::Sdk::AdQualityCallbacks callbacks;
    callbacks.onInitialized = [this](const std::optional<std::string>& error) {
        OnMain([error](AdsManager& live) { live.OnAdQualityInitialized(error); });
    };
    callbacks.onAdBlocked = [this](const std::optional<Platform::Sdk::AdBlockedIncident>& incident) {
        if (!incident) return; // a report without data names nothing to act on
        OnMain([incident = *incident](AdsManager& live) { live.OnAdBlocked(incident); });
    };
    // Set before InitializeQuality, so that an answer given during that call finds its callback.
    m_services.quality->SetQualityCallbacks(std::move(callbacks));
    const AdsSettings& units = m_services.settings;
    Platform::Sdk::AdQualityConfig config;
    config.firstKey = units.AppHarbrAPIKey_Android;
    config.secondKey = units.AppHarbrAPIKey_IOS;
    config.debug = false;
    config.interstitialUnits = {units.ADUNIT_INTERSTITIAL_MAX, units.ADUNIT_INTERSTITIAL_MAX_2};
    config.rewardedUnits = {units.ADUNIT_REWARDED_MAX, units.ADUNIT_REWARDED_MAX_2};
    m_services.quality->InitializeQuality(config);
}

// Only logs. Loading and showing do not wait for this answer.
void AdsManager::OnAdQualityInitialized(const std::optional<std::string>& error) {
    if (error)
        AdsLogger::LogWarning("[AppHarbrSdk] Initialization failed: " + *error);
    else
        AdsLogger::Log("[AppHarbrSdk] Initialization completed!");
}

// Replaces an ad that the watcher has blocked. The format and the unit must both match a slot of
// this manager; an incident that does not ask for a new ad is only logged.
void AdsManager::OnAdBlocked(const Platform::Sdk::AdBlockedIncident& incident) {
    using Platform::Sdk::AdQualityFormat;
    AdsLogger::Log(
        fmt::format("[AppHarbrSdk] Ad_blocked: {0}", Platform::Sdk::AdQualityFormatName(incident.format)));
    if (!incident.shouldLoadNewAd) return;
    const AdsSettings& units = m_services.settings;
    const std::string& unit = incident.adUnit;
    // An empty unit could compare equal to a unit id that was not configured and so reload the
    // wrong slot.
    if (unit.empty()) return;
    if (incident.format == AdQualityFormat::Banner && unit == units.ADUNIT_BANNER_MAX) {
        // The old banner is unwatched and destroyed before the new request; CreateBannerUnit
        // starts the watch again for its replacement.
        if (m_services.quality) m_services.quality->UnwatchBanner(unit);
        m_banner_handle_max.DestroyAd();
        m_banner_handle_max.RequestAd(true);
    } else if (incident.format == AdQualityFormat::Interstitial &&
               (unit == units.ADUNIT_INTERSTITIAL_MAX || unit == units.ADUNIT_INTERSTITIAL_MAX_2)) {
        InterstitialSlot(unit == units.ADUNIT_INTERSTITIAL_MAX ? 1 : 2).RequestAd(true);
    } else if (incident.format == AdQualityFormat::Rewarded &&
               (unit == units.ADUNIT_REWARDED_MAX || unit == units.ADUNIT_REWARDED_MAX_2)) {
        RewardedSlot(unit == units.ADUNIT_REWARDED_MAX ? 1 : 2).RequestAd(true);
    }
}

// Made on the main thread with the request; an answer after the manager is gone finds nothing to run on.
struct AdsManager::AnswerWindow {
    // Takes a handle instead of a reference, because an SDK may keep the callbacks, and with them
    // this window, longer than the manager lives.
    explicit AnswerWindow(AdsManager& manager) : self(Platform::Handle<AdsManager>::From(manager)) {}
    Platform::Handle<AdsManager> self;
    // The thread that makes the request. Only an answer on this same thread may run in place.
    std::thread::id thread = std::this_thread::get_id();
    // Atomic because an SDK thread may read it in Answer while the requesting thread closes the
    // window.
    std::atomic<bool> open{true};
};

// Runs the answer to a pre-bid in one of two ways. If the SDK answers inside the request call and
// on the same thread, the action runs at once, so the load starts without waiting for an update. A
// later answer, or one from another thread, is queued for the main thread.
void AdsManager::Answer(const std::shared_ptr<AnswerWindow>& window,
                        std::function<void(AdsManager&)> action) {
    const Platform::Handle<AdsManager> self = window->self;
    if (window->open && std::this_thread::get_id() == window->thread) {
        if (AdsManager* live = self.Get()) action(*live);
        return;
    }
    Utility::EventExecutor::ExecuteInUpdate(self, [self, action = std::move(action)] {
        if (AdsManager* live = self.Get()) action(*live);
    });
}

// Last step of the chain. It is also called directly, with no adapters, when there is no second
// network.
void AdsManager::OnSecondNetworkComplete(const std::vector<Platform::Sdk::AdapterStatus>& adapters) {
    // 9.
    for (const Platform::Sdk::AdapterStatus& adapter : adapters)
        AdsLogger::Log("[Admob] Adapter: " + adapter.name +
                       (adapter.state == 1 ? " is initialized." : " not ready."));
    // A repeated completion ends here, so the ads are not preloaded twice.
    if (m_initialized) return;
    // From here on the request and show methods work, and Update starts to drive the banner.
    m_initialized = true;
    m_initializing = false;
    OnMain([](AdsManager& live) { live.PreloadAds(); });
}

// The unit list goes to the mediation before the routine makes its first request, so the parameter
// is in place for every load the routine starts.
void AdsManager::PreloadAds() {
    const AdsSettings& units = m_services.settings;
    m_services.mediation->SetExtraParameter(
        "disable_b2b_ad_unit_ids",
        fmt::format("{},{},{},{}", units.ADUNIT_INTERSTITIAL_MAX, units.ADUNIT_INTERSTITIAL_MAX_2,
                    units.ADUNIT_REWARDED_MAX, units.ADUNIT_REWARDED_MAX_2));
    StartRoutine(I_PreloadAds());
}

// Spreads the three first requests over three frames. Each wait comes before its request, so even
// the interstitial is requested a frame after the start and not inside PreloadAds.
Platform::Routine AdsManager::I_PreloadAds() {
    co_await Platform::NextFrame{};
    Request_Interstitial();
    co_await Platform::NextFrame{};
    Request_Rewarded();
    co_await Platform::NextFrame{};
    Request_Banner();
}

// Requests at most one slot for each call: the first unless it is ready, otherwise the second.
// When the first slot is loading, the second is left alone, because its floor needs the first
// one's value; OnInterstitialLoaded requests it as soon as that value is known.
void AdsManager::Request_Interstitial() {
    if (!m_initialized) return;
    if (m_interstitial_handle_max.State() != AdState::Ready)
        m_interstitial_handle_max.RequestAd(false);
    else if (m_interstitial_handle_max_2.State() != AdState::Ready)
        m_interstitial_handle_max_2.RequestAd(false);
}

// The same choice for the rewarded pair: the second slot is considered only when the first is
// already ready.
void AdsManager::Request_Rewarded() {
    if (!m_initialized) return;
    if (m_rewarded_handle_max.State() != AdState::Ready)
        m_rewarded_handle_max.RequestAd(false);
    else if (m_rewarded_handle_max_2.State() != AdState::Ready)
        m_rewarded_handle_max_2.RequestAd(false);
}

void AdsManager::Request_Banner() {
    if (m_initialized) m_banner_handle_max.RequestAd(false);
}

// Holds for plain interstitials only. An interstitial that replaces a rewarded ad is chosen by the
// player, so BestHandle can skip this test.
bool AdsManager::Interstitial_ConditionsValid() const {
    return !HasAdsRemoved() && InterstitialGapRemaining() <= 0.0;
}

// Seconds until the next plain interstitial may show, never below 0. With the end of the cooldown
// at 130 s on the real-time clock, the answer is 30 at 100 s and 0 from 130 s on.
double AdsManager::InterstitialGapRemaining() const {
    return std::max(0.0, m_interstitial_cooldown_until - GetRuntime().GetTime().RealtimeSinceStartup());
}

// An injected condition replaces the screen test completely. Otherwise one of the two game screens
// must be displayed, and a reward offer rules the banner out even when the game is displayed too.
bool AdsManager::Banner_InValidScreen() const {
    if (m_services.bannerConditions) return m_services.bannerConditions();
    if (!UI::ScreenManager::HasInstance()) return false;
    const UI::ScreenManager& screens = *UI::ScreenManager::Instance();
    return !screens.isDisplayingScreen(UI::ScreenType::RewardOffer, false) &&
           (screens.isDisplayingScreen(UI::ScreenType::Game, false) ||
            screens.isDisplayingScreen(UI::ScreenType::GameView, false));
}

// Decides whether a banner belongs on screen now; loading is a separate matter. Update asks this
// on each pass, so the banner follows a change of screen, mode or purchase without an event.
bool AdsManager::Banner_ConditionsValid() const {
    if (HasAdsRemoved()) return false;
    // The data manager is tested here as well, because HasAdsRemoved answers false when it is
    // missing and would let this method go on to read the player's statistics.
    if (!Data::DataManager::HasInstance() ||
        Data::DataManager::userData().Stats().initialGamesPlayed < BANNER_MIN_GAMES_PLAYED)
        return false;
    // Without a gameplay manager no mode is selected, so this rule is skipped and the screen
    // decides.
    if (Gameplay::Core::GameplayManager::HasInstance() &&
        Gameplay::Core::GameplayManager::Instance()->selectedGameMode() ==
            Gameplay::GameMode::LearningLessons)
        return false;
    return Banner_InValidScreen();
}

// A refusal is only logged and the request is not remembered. Update shows a ready banner by
// itself once the conditions hold.
void AdsManager::Show_Banner() {
    if (!m_initialized) {
        Platform::Log::Warning("[Ads] Banner -> Can't display | Not Initialized!");
    } else if (m_banner_handle_max.Active()) {
        Platform::Log::Warning("[Ads] Banner -> Can't display | Already displaying!");
    } else if (m_banner_handle_max.CanShowAd()) {
        m_banner_handle_max.ShowAd();
    } else {
        Platform::Log::Warning("[Ads] Can't display banner --> not ready");
    }
}

void AdsManager::Hide_Banner() {
    if (m_initialized && m_banner_handle_max.Active()) m_banner_handle_max.HideAd();
}

// Asks both the slot and the SDK, since the slot's state is only the manager's record and the SDK
// may no longer have the ad. The gap and the removed-ads check are left out on purpose: this
// serves rewarded shows.
bool AdsManager::FullScreenLoaded(const AdSlotHandle& slot) const {
    if (slot.State() != AdState::Ready || !m_services.mediation || UnitBlocked(slot.Type(), slot.Id()))
        return false;
    const std::string& unit = Unit(slot.Type(), slot.Id());
    return slot.Type() == AdType::Interstitial ? m_services.mediation->IsInterstitialReady(unit)
                                               : m_services.mediation->IsRewardedReady(unit);
}

// The slot worth most of those that can show now (a tie goes to the one listed first); with
// `ignoreConditions` an interstitial standing in for a rewarded ad needs only to be loaded.
AdSlotHandle* AdsManager::BestHandle(std::initializer_list<AdSlotHandle*> slots,
                                     bool ignoreConditions) const {
    AdSlotHandle* best = nullptr;
    for (AdSlotHandle* slot : slots) {
        const bool canShow = ignoreConditions ? FullScreenLoaded(*slot) : slot->CanShowAd();
        // The null test lets a slot worth 0 be chosen when it is the first that can show. With
        // values 0.01 and 0.03 the second slot replaces the first.
        if (canShow && (best == nullptr || slot->AdValue() > best->AdValue())) best = slot;
    }
    return best;
}

// Answers false during a full-screen show, because Show_Rewarded would refuse then too.
bool AdsManager::IsReady_Rewarded() const {
    if (!m_initialized || m_showing != nullptr) return false;
    // A loaded interstitial can stand in, unless the ad-quality SDK blocked it.
    const auto substitute = [this](int id) {
        return m_services.mediation && !UnitBlocked(AdType::Interstitial, id) &&
               m_services.mediation->IsInterstitialReady(Unit(AdType::Interstitial, id));
    };
    return m_rewarded_handle_max.CanShowAd() || m_rewarded_handle_max_2.CanShowAd() || substitute(1) ||
           substitute(2);
}

// Starts the show of a slot that has already been found able to show. m_showing is set before
// anything is started, because OnFullScreenClosed ignores the end of a slot that is not recorded
// there. The block on the current screen stays until EndShow.
void AdsManager::StartShow(AdSlotHandle& slot) {
    m_showing = &slot;
    // Clears what an earlier show left behind, so its reward cannot count for this ad.
    m_rewardEarned = false;
    if (UI::ScreenManager::HasInstance()) UI::ScreenManager::Instance()->BlockCurrentScreen(true, true);
    slot.ShowAdDelayed(FULLSCREEN_AD_DELAY);
    // An SDK that never answers must not keep the screen blocked: the show counts as failed.
    m_safety.Cancel();
    // The slot is captured so that the timer can compare it with m_showing when it fires and
    // leaves a different show alone.
    AdSlotHandle* const shown = &slot;
    m_safety = Invoke(SHOW_SAFETY_TIMEOUT, [this, shown] {
        if (m_showing != shown) return;
        AdsLogger::LogWarning(shown->Prefix() + "No answer from the SDK; the show is given up");
        // Takes the same two steps as a display failure reported by the SDK, so the caller's close
        // action runs and the screen is released in the same way.
        shown->HandleEvent_AdDisplayFailed();
        shown->ResetAdValue();
    });
}

// Undoes StartShow. It runs before the caller's actions, so that a close action can start another
// ad and meets a released screen.
void AdsManager::EndShow() {
    m_safety.Cancel();
    m_showing = nullptr;
    if (UI::ScreenManager::HasInstance()) UI::ScreenManager::Instance()->BlockCurrentScreen(false, true);
}

// The close action receives true after an ad was seen and closed, and false in all other cases.
// When no show can start it is called before this method returns, so the caller must be ready for
// that.
void AdsManager::Show_Interstitial(std::function<void(bool)> _closeAction) {
    if (!m_initialized) {
        Platform::Log::Warning("[Ads] Interstitial -> Can't display | Not Initialized!");
        if (_closeAction) _closeAction(false);
        return;
    }
    // While another show runs no slot is looked for. The refusal also keeps the close action
    // stored for that show from being overwritten.
    AdSlotHandle* best = m_showing != nullptr
                             ? nullptr
                             : BestHandle({&m_interstitial_handle_max, &m_interstitial_handle_max_2}, false);
    if (best == nullptr) {
        // Rounded up, so a part of a second still counts as a wait. For the log, 3725.2 s becomes
        // 3726 and prints as 01:02:06.
        const auto remaining = static_cast<long>(std::ceil(InterstitialGapRemaining()));
        AdsLogger::LogWarning(fmt::format(
            "Interstitial -> Can't display | State = {0} | Ads_Removed = {1} | Cooldown_Remaining = "
            "{2:02}:{3:02}:{4:02}",
            AdStateName(m_interstitial_handle_max.State()), HasAdsRemoved() ? "True" : "False",
            remaining / 3600, (remaining / 60) % 60, remaining % 60));
        if (_closeAction) _closeAction(false);
        return;
    }
    // Stored only once a slot is certain. The cleared flag tells OnFullScreenClosed to treat the
    // end as that of a plain interstitial.
    m_interstitial_closeAction = std::move(_closeAction);
    m_interstitial_rewarded = false;
    AdsLogger::Log(fmt::format("Selected interstitial ADUNIT = {0}", best->Id()));
    StartShow(*best);
}

// Shows the more valuable of a rewarded ad and a loaded interstitial. When nothing can show, the
// close action still runs, before this method returns, and the reward action does not.
void AdsManager::Show_Rewarded(std::function<void()> _closeAction, std::function<void()> _rewardAction) {
    if (!m_initialized) {
        if (_closeAction) _closeAction();
        Platform::Log::Warning("[Ads] Rewarded -> Can't display | Not Initialized!");
        return;
    }
    AdSlotHandle* rewarded = nullptr;
    AdSlotHandle* interstitial = nullptr;
    // During a running show both candidates stay null, which leads to the refusal below.
    if (m_showing == nullptr) {
        rewarded = BestHandle({&m_rewarded_handle_max, &m_rewarded_handle_max_2}, false);
        interstitial = BestHandle({&m_interstitial_handle_max, &m_interstitial_handle_max_2}, true);
    }
    AdSlotHandle* chosen = rewarded;
    // Only a strictly higher value lets the interstitial win. At 0.03 against 0.02 it is chosen;
    // at equal values the rewarded ad is kept.
    if (interstitial != nullptr && (chosen == nullptr || interstitial->AdValue() > chosen->AdValue()))
        chosen = interstitial;
    if (chosen == nullptr) {
        AdsLogger::LogWarning(fmt::format("Rewarded -> Can't display | State = {0}",
                                          AdStateName(m_rewarded_handle_max.State())));
        if (_closeAction) _closeAction();
        return;
    }
    // These replace the actions of the previous rewarded show, including a reward action still
    // waiting for a report that did not come.
    m_rewarded_closeAction = std::move(_closeAction);
    m_rewarded_rewardAction = std::move(_rewardAction);
    m_interstitial_rewarded = chosen->Type() == AdType::Interstitial;
    // Names the unit whose reward report will be accepted. An interstitial sends no such report,
    // so the unit stays empty and OnFullScreenClosed grants the reward at the close.
    m_rewardUnit = m_interstitial_rewarded ? std::string() : Unit(chosen->Type(), chosen->Id());
    AdsLogger::Log(fmt::format("Selected rewarded ADUNIT = {0} | Rewarded type = {1}", chosen->Id(),
                               AdTypeName(chosen->Type())));
    StartShow(*chosen);
}

// The common end of a full-screen show, reached after a close, a display failure or the safety
// timeout. Three cases follow: a rewarded ad, an interstitial that stood in for one, and a plain
// interstitial. In each, the stored actions are moved out of the members before they are called,
// so an action that starts a new show does not lose what that show stores.
void AdsManager::OnFullScreenClosed(AdSlotHandle& slot, bool shown) {
    if (m_showing != &slot) return; // a slot nobody asked to show: nothing is owed
    EndShow();
    if (slot.Type() == AdType::Rewarded) {
        // A rewarded ad that failed to show earned nothing. One that closed runs its close action, then
        // the reward it earned on screen; an SDK that reports the reward after the close grants it then.
        const bool earned = std::exchange(m_rewardEarned, false);
        // With the unit cleared, a reward report that arrives after a failed show matches nothing
        // and is ignored.
        if (!shown) {
            m_rewarded_rewardAction = nullptr;
            m_rewardUnit.clear();
        }
        // If the ad closed before its reward was reported, the action and the unit stay in place,
        // and OnRewardReceived grants the reward when the report comes.
        auto reward = earned ? std::exchange(m_rewarded_rewardAction, {}) : std::function<void()>();
        if (earned) m_rewardUnit.clear();
        if (auto close = std::exchange(m_rewarded_closeAction, {})) close();
        if (reward) reward();
        // Requested after the actions, so it also refills the slot when the caller has none to
        // run.
        Request_Rewarded();
        return;
    }
    if (m_interstitial_rewarded) {
        m_interstitial_rewarded = false;
        auto close = std::exchange(m_rewarded_closeAction, {});
        auto reward = std::exchange(m_rewarded_rewardAction, {});
        if (!shown) reward = nullptr;
        // After a shown ad the next load starts before the caller's actions; after a failed one it
        // starts behind them.
        if (shown) Request_Interstitial();
        if (close) close();
        if (reward) reward();
        if (!shown) Request_Interstitial();
        return;
    }
    auto close = std::exchange(m_interstitial_closeAction, {});
    if (shown) {
        Request_Interstitial();
        // The gap counts from the close of the ad, not from its start. It is set before the close
        // action runs, so an interstitial requested from inside that action is already held back.
        m_interstitial_cooldown_until = GetRuntime().GetTime().RealtimeSinceStartup() + COOLDOWN_INTERSTITIAL;
        if (close) close(true);
        E_Interstitial_OnAdHidden().Raise();
    } else {
        // A failed show starts no cooldown, so the next transition may try again at once.
        if (close) close(false);
        Request_Interstitial();
    }
}

// Handles a reward report that comes either before or after the close. While a rewarded ad is on
// screen it only sets m_rewardEarned, and OnFullScreenClosed grants the reward after the close
// action. After the close it grants the reward here.
void AdsManager::OnRewardReceived(const std::string& unit) {
    if (unit.empty() || unit != m_rewardUnit) return; // not the ad the player is owed a reward for
    if (m_showing != nullptr && m_showing->Type() == AdType::Rewarded) {
        m_rewardEarned = true; // granted right after the close
        return;
    }
    // Cleared before the grant, and the action is moved out, so a second report for the same ad
    // finds nothing to grant.
    m_rewardUnit.clear();
    if (auto reward = std::exchange(m_rewarded_rewardAction, {})) reward();
}

// Tells whether an impression is new, and remembers it. The search and the insertion share one
// lock, so two threads reporting the same id cannot both get true. A report without an id cannot
// be compared and counts as new.
bool AdsManager::FirstReport(const std::string& impressionId) {
    if (impressionId.empty()) return true;
    constexpr std::size_t REMEMBERED = 64;
    const std::lock_guard lock(m_reportsMutex);
    if (std::find(m_reportedImpressions.begin(), m_reportedImpressions.end(), impressionId) !=
        m_reportedImpressions.end())
        return false;
    m_reportedImpressions.push_back(impressionId);
    // Keeps the last 64 ids: the 65th pushes out the oldest, and a repeat of that one would count
    // as new again.
    if (m_reportedImpressions.size() > REMEMBERED) m_reportedImpressions.pop_front();
    return true;
}

// Runs on the thread that reports the revenue. It logs the analytics there and passes the server
// report to the main thread, where the API and the player's data are used.
void AdsManager::RegisterPaidEvent(AdType _adType, const std::string& _adPlatform, const AdInfo& _info,
                                   const std::string& _currencyCode) {
    const double revenue = _info.revenue;
    // Drops NaN, infinite, negative and too large amounts. This comes before FirstReport, so a
    // dropped report does not use up its impression id.
    if (!std::isfinite(revenue) || revenue < 0.0 || revenue >= MAX_IMPRESSION_REVENUE) return;
    if (!FirstReport(_info.impressionId)) {
        AdsLogger::LogWarning("RegisterPaidEvent | impression reported twice: " + _info.impressionId);
        return;
    }
    const std::string typeName = AdTypeName(_adType);
    AdsLogger::Log(fmt::format("RegisterPaidEvent | Type = {0} | Platform = {1} | Revenue = {2:.12f}",
                               typeName, _adPlatform, revenue));
    // Only the event name uses the lower-case form; a platform "ABC" gives "ad_impression_abc",
    // while the fields keep the original spelling. The unsigned char parameter is needed because
    // std::tolower is undefined for negative values.
    std::string lower = _adPlatform;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AnalyticsManager::LogFirebaseEvent("ad_impression_" + lower, {{"ad_platform", _adPlatform},
                                                                  {"ad_source", _info.networkName},
                                                                  {"ad_unit_name", _info.adUnit},
                                                                  {"ad_format", typeName},
                                                                  {"value", revenue},
                                                                  {"currency", _currencyCode}});
    AnalyticsManager::LogAttributionAdRevenue(_adPlatform, _currencyCode, revenue, _info.networkName,
                                              typeName);
    OnMain([_adType, revenue, _currencyCode](AdsManager& live) {
        live.ReportPaidOnMain(_adType, revenue, _currencyCode);
    });
}

// Without the API or the data manager the server report is dropped and not queued; the analytics
// events have been logged by then.
void AdsManager::ReportPaidOnMain(AdType type, double revenue, const std::string& currency) {
    API::AdsAPI* api = API::APIManager::adsAPI();
    if (api == nullptr || !Data::DataManager::HasInstance()) return;
    api->ProcessSingularFBEvent(revenue, currency, type);
    // The report itself carries the pending banner revenue: each banner impression is counted once.
    if (type == AdType::Banner)
        api->AddPendingBannerRevenue(revenue);
    else
        api->CallAPI_AdRevenue(revenue);
    // Saved last, so that what the calls above changed in the ads data is included.
    Data::DataManager::adsData().Save();
}

// Gives the price floor for a second slot: the first slot's value for one impression, times 1000,
// times a multiplier chosen by the number of failed tries. With a value of 0.02 and a multiplier
// of 1.5 the floor is about 30. The clamp keeps the index inside the table for any count.
std::string AdsManager::Floor(const AdSlotHandle& first, int noFillCount) const {
    const float multiplier =
        FLOORS_IS_RV[static_cast<std::size_t>(std::clamp(noFillCount, 0, MAX_FORCED_RETRIES))];
    return fmt::format("{0:.10f}", first.AdValue() * 1000.0F * multiplier);
}

// Loads an interstitial, with a pre-bid before the first load of each slot and straight through
// the mediation afterwards. The floor is worked out now and carried through the pre-bid, so the
// answer uses the value and count of the time of the request.
void AdsManager::LoadInterstitial(int id) {
    const std::string floor =
        id == 2 ? Floor(m_interstitial_handle_max, m_interstitial_max_2_no_fill_count) : std::string();
    AdsLogger::Log(fmt::format("Loading interstitial for adunit = {0}", id));
    // The first load of each slot in a run waits for its pre-bid, whatever its answer.
    bool& triggered = id == 2 ? m_interstitial_aps_triggered_2 : m_interstitial_aps_triggered;
    if (triggered || !m_services.headerBidding) {
        MediationLoadInterstitial(id, floor);
        return;
    }
    // Marked before the request, because the answer may come inside that call; a load started from
    // there then goes straight to the mediation.
    triggered = true;
    AdsLogger::Log("[Amazon][Interstitial] Interstitial Request Ad");
    const std::string unit = Unit(AdType::Interstitial, id);
    const auto window = std::make_shared<AnswerWindow>(*this);
    Platform::Sdk::PreBidCallbacks callbacks;
    // The callbacks hold the window and copies, not this, since the SDK may answer after the
    // manager is gone. Success and failure both end in a mediation load, so a failed pre-bid does
    // not cost the slot its ad.
    callbacks.onSuccess = [window, id, unit, floor](const Platform::Sdk::PreBidResponse& response) {
        Answer(window, [id, unit, floor, response](AdsManager& live) {
            AdsLogger::Log(fmt::format("[Amazon][Interstitial] Interstitial ({0}) Ad loaded!!", id));
            // The response must reach the mediation before the load starts, or this load could not
            // take the pre-bid into account.
            live.m_services.mediation->SetLocalExtraParameter(unit, "amazon_ad_response", response);
            live.MediationLoadInterstitial(id, floor);
        });
    };
    callbacks.onFailure = [window, id, unit, floor](const Platform::Sdk::PreBidError& error) {
        Answer(window, [id, unit, floor, error](AdsManager& live) {
            AdsLogger::LogWarning(fmt::format(
                "[Amazon][Interstitial] Interstitial ({0}) ad load failed = {1}", id, error.message));
            live.m_services.mediation->SetLocalExtraParameter(unit, "amazon_ad_error", error);
            live.MediationLoadInterstitial(id, floor);
        });
    };
    const Platform::Sdk::PreBidRequestId request = m_services.headerBidding->RequestInterstitialPreBid(
        m_services.settings.ADUNIT_INTERSTITIAL_AMAZON, std::move(callbacks));
    // Closed as soon as the request call returns. From now on an answer is queued, even when it
    // comes on the main thread.
    window->open = false;
    (id == 2 ? m_interstitial_aps_2 : m_interstitial_aps) = request;
}

// Here the floor decides the parameters: the first slot passes an empty one and loads without
// them, while the second always has a text from Floor, even for a value of 0.
void AdsManager::MediationLoadInterstitial(int id, const std::string& floor) {
    const std::string& unit = Unit(AdType::Interstitial, id);
    if (!floor.empty()) {
        m_services.mediation->SetUnitExtraParameter(unit, "disable_auto_retries", "true");
        m_services.mediation->SetUnitExtraParameter(unit, "jC7Fp", floor);
        AdsLogger::Log(fmt::format("Loading ({0}) INTERSTITIAL with floor = {1}", id, floor));
    }
    m_services.mediation->LoadInterstitial(unit);
}

// Loads a rewarded ad directly, without a pre-bid. Only the second slot gets a floor, from the
// first rewarded slot's value and its own count of failed tries.
void AdsManager::LoadRewarded(int id) {
    if (!m_initialized) return;
    m_services.mediation->SetMuted(false);
    const std::string& unit = Unit(AdType::Rewarded, id);
    m_services.mediation->SetUnitExtraParameter(unit, "disable_auto_retries", "true");
    if (id == 2) {
        const std::string floor = Floor(m_rewarded_handle_max, m_rewarded_max_2_no_fill_count);
        AdsLogger::Log("Loading (2) REWARDED with floor = " + floor);
        m_services.mediation->SetUnitExtraParameter(unit, "jC7Fp", floor);
    }
    m_services.mediation->LoadRewarded(unit);
}

// Runs a new pre-bid for each banner load, unlike the interstitials, and creates the banner when
// the answer comes. Without header bidding the banner is created at once.
void AdsManager::LoadBanner() {
    if (!m_services.headerBidding) {
        CreateBannerUnit();
        return;
    }
    const AdsSettings& units = m_services.settings;
    const bool tablet = m_services.mediation->IsTablet();
    const BannerSize size = tablet ? AMAZON_BANNER_SIZE_TABLET : AMAZON_BANNER_SIZE_MOBILE;
    // The previous pre-bid is disposed of, and its id set to 0, before a new one is made, so that
    // the same id is not disposed of twice.
    if (m_banner_aps != 0) m_services.headerBidding->DisposePreBid(m_banner_aps);
    m_banner_aps = 0;
    AdsLogger::Log("[Amazon] Request Banner!");
    // Numbers the load so that old answers can be recognised. If load 1 is still waiting when load
    // 2 starts, the member is 2; the answer to load 1 carries 1, does not match and is dropped, so
    // only the newest load creates a banner.
    const std::uint64_t generation = ++m_banner_aps_generation;
    const auto window = std::make_shared<AnswerWindow>(*this);
    Platform::Sdk::PreBidCallbacks callbacks;
    callbacks.onSuccess = [window, generation](const Platform::Sdk::PreBidResponse& response) {
        Answer(window, [generation, response](AdsManager& live) {
            if (generation != live.m_banner_aps_generation) return; // a pre-bid a newer load replaced
            AdsLogger::Log("[Amazon] Banner Ad Loaded!!");
            live.m_services.mediation->SetLocalExtraParameter(live.m_services.settings.ADUNIT_BANNER_MAX,
                                                              "amazon_ad_response", response);
            live.CreateBannerUnit();
        });
    };
    callbacks.onFailure = [window, generation](const Platform::Sdk::PreBidError& error) {
        Answer(window, [generation, error](AdsManager& live) {
            if (generation != live.m_banner_aps_generation) return;
            AdsLogger::LogWarning("[Amazon] Banner Ad LoadFailed = " + error.message);
            live.m_services.mediation->SetLocalExtraParameter(live.m_services.settings.ADUNIT_BANNER_MAX,
                                                              "amazon_ad_error", error);
            live.CreateBannerUnit();
        });
    };
    // The tablet flag picks the size and the unit together, so the two must be changed as a pair.
    const Platform::Sdk::PreBidRequestId request = m_services.headerBidding->RequestBannerPreBid(
        size.width, size.height,
        tablet ? units.ADUNIT_BANNER_AMAZON_TABLET : units.ADUNIT_BANNER_AMAZON_MOBILE, std::move(callbacks));
    window->open = false;
    // Kept so that the next load or OnDestroy can dispose of this pre-bid.
    m_banner_aps = request;
}

// The watch is set up before the banner is created, so the watcher knows the unit from its first
// ad.
void AdsManager::CreateBannerUnit() {
    const std::string& unit = m_services.settings.ADUNIT_BANNER_MAX;
    if (m_services.quality && InAdQualityGroup())
        m_services.quality->WatchBanner(unit, std::string(BANNER_POSITION));
    m_services.mediation->CreateBanner(unit);
}

// Finds the full-screen slot for a unit in an SDK report. It gives null for an empty or unknown
// unit, which callers must test for; a banner unit is unknown here too.
AdSlotHandle* AdsManager::FullScreenSlot(const std::string& unit) {
    const AdsSettings& units = m_services.settings;
    if (unit.empty()) return nullptr;
    if (unit == units.ADUNIT_INTERSTITIAL_MAX) return &m_interstitial_handle_max;
    if (unit == units.ADUNIT_INTERSTITIAL_MAX_2) return &m_interstitial_handle_max_2;
    if (unit == units.ADUNIT_REWARDED_MAX) return &m_rewarded_handle_max;
    if (unit == units.ADUNIT_REWARDED_MAX_2) return &m_rewarded_handle_max_2;
    return nullptr;
}

// Records the value of the loaded ad and, after the first slot's load, goes on to request the
// second.
void AdsManager::OnInterstitialLoaded(const std::string& unit, const AdInfo& info) {
    const auto revenue = static_cast<float>(info.revenue);
    if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX) {
        // The value must be set before the second slot is requested below, because Floor reads it
        // to price that request.
        m_interstitial_handle_max.SetAdValue(revenue);
        const std::array<const AdSlotHandle*, 1> partner{&m_rewarded_handle_max};
        m_interstitial_handle_max.HandleEvent_AdLoaded(partner);
        m_interstitial_handle_max_2.RequestAd(true);
    } else if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX_2) {
        m_interstitial_handle_max_2.SetAdValue(revenue);
        m_interstitial_handle_max_2.HandleEvent_AdLoaded({});
    }
    // A load ends the run of forced retries, so the next failure counts from 0 and starts again at
    // the front of the multiplier table.
    m_interstitial_max_2_no_fill_count = 0;
}

// The first slot's failure is left to the slot's own handling, together with the state of its
// rewarded partner. The second slot is tried again from here.
void AdsManager::OnInterstitialLoadFailed(const std::string& unit, const AdError& error) {
    if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX) {
        m_interstitial_handle_max.ResetAdValue();
        const std::array<const AdSlotHandle*, 1> partner{&m_rewarded_handle_max};
        m_interstitial_handle_max.HandleEvent_AdFailedToLoad(true, partner);
    } else if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX_2) {
        m_interstitial_handle_max_2.ResetAdValue();
        m_interstitial_handle_max_2.HandleEvent_AdFailedToLoad(false, {});
        // Only a missing fill is worth another try with a different floor; other errors force no
        // retry.
        if (error.code == AdError::NO_FILL) {
            AdsLogger::Log("(2nd) INTERSTITIAL ADUNIT -> NO_FILL");
            if (m_interstitial_max_2_no_fill_count < MAX_FORCED_RETRIES) {
                // Raised before the request, so each try uses the next multiplier: the first
                // failure moves the index from 0 to 1. At MAX_FORCED_RETRIES the tries stop until
                // a load resets the count.
                ++m_interstitial_max_2_no_fill_count;
                m_interstitial_handle_max_2.RequestAd(true);
            }
        }
    }
}

// The rewarded counterpart of OnInterstitialLoaded: a load of the first slot leads to a request
// for the second.
void AdsManager::OnRewardedLoaded(const std::string& unit, const AdInfo& info) {
    const auto revenue = static_cast<float>(info.revenue);
    if (unit == m_services.settings.ADUNIT_REWARDED_MAX) {
        const std::array<const AdSlotHandle*, 1> partner{&m_interstitial_handle_max};
        m_rewarded_handle_max.HandleEvent_AdLoaded(partner);
        // Must stay ahead of the request for the second slot, whose floor is computed from this
        // value.
        m_rewarded_handle_max.SetAdValue(revenue);
        m_rewarded_handle_max_2.RequestAd(true);
    } else if (unit == m_services.settings.ADUNIT_REWARDED_MAX_2) {
        m_rewarded_handle_max_2.HandleEvent_AdLoaded({});
        m_rewarded_handle_max_2.SetAdValue(revenue);
    }
    m_rewarded_max_2_no_fill_count = 0;
}

// Works like the interstitial version, except that the error code is not looked at: each failure
// of the second slot forces a retry until the limit is reached.
void AdsManager::OnRewardedLoadFailed(const std::string& unit, const AdError& /*error*/) {
    if (unit == m_services.settings.ADUNIT_REWARDED_MAX) {
        const std::array<const AdSlotHandle*, 1> partner{&m_interstitial_handle_max};
        m_rewarded_handle_max.HandleEvent_AdFailedToLoad(true, partner);
        m_rewarded_handle_max.ResetAdValue();
    } else if (unit == m_services.settings.ADUNIT_REWARDED_MAX_2) {
        m_rewarded_handle_max_2.ResetAdValue();
        m_rewarded_handle_max_2.HandleEvent_AdFailedToLoad(false, {});
        if (m_rewarded_max_2_no_fill_count < MAX_FORCED_RETRIES) {
            AdsLogger::Log("(2nd) REWARDED ADUNIT -> NO_FILL");
            ++m_rewarded_max_2_no_fill_count;
            m_rewarded_handle_max_2.RequestAd(true);
        }
    }
}

// Stores the value of the new banner ad and shows the banner straight away if the present screen
// carries one, without waiting for the next Update.
void AdsManager::OnBannerLoaded(const std::string& unit, const AdInfo& info) {
    if (unit == m_services.settings.ADUNIT_BANNER_MAX) {
        AdsLogger::Log("BANNER ADUNIT -> LOADED!");
        m_banner_handle_max.SetAdValue(static_cast<float>(info.revenue));
        m_banner_handle_max.HandleEvent_AdLoaded({});
    }
    if (Banner_ConditionsValid() && !m_banner_handle_max.Active() &&
        m_banner_handle_max.State() == AdState::Ready)
        m_banner_handle_max.ShowAd();
}

// Compares what the screens call for with what the banner does, and takes at most one step for
// each pass: show, hide or request.
void AdsManager::Update() {
    // The banner follows the screens: it shows on the screens that carry one and hides elsewhere.
    if (!m_initialized) return;
    // Worked out once, so the three branches below decide on the same answer. A banner that is
    // wanted but not loaded is requested only when no retry is waiting, which keeps a failed load
    // from being requested again on each pass.
    const bool wanted = Banner_ConditionsValid();
    if (wanted && !m_banner_handle_max.Active() && m_banner_handle_max.State() == AdState::Ready)
        m_banner_handle_max.ShowAd();
    else if (!wanted && m_banner_handle_max.Active())
        m_banner_handle_max.HideAd();
    else if (wanted && m_banner_handle_max.State() == AdState::None && !m_banner_handle_max.RetryWaiting())
        m_banner_handle_max.RequestAd(false);
}

void AdsManager::OnBannerLoadFailed(const std::string& unit) {
    if (unit != m_services.settings.ADUNIT_BANNER_MAX) return;
    // An active banner keeps its value, because the failed load was for a replacement and the
    // earlier ad is still on screen.
    if (!m_banner_handle_max.Active()) m_banner_handle_max.ResetAdValue();
    m_banner_handle_max.HandleEvent_AdFailedToLoad(true, {});
}

} // namespace Torvane::Ads
