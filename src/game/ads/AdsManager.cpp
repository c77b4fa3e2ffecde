#include "game/ads/AdsManager.h"

#include <exception>

#include <fmt/format.h>

#include "game/analytics/AdsLogger.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/consent/ConsentManager.h"
#include "game/core/EventExecutor.h"
#include "game/data/manager/DataManager.h"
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

struct AdsEvents {
    Platform::Event<> interstitialHidden;
    Platform::Event<> rewardedLoaded;
    Platform::Event<> rewardedLoadFailed;
};

AdsEvents& Events() {
    return Platform::Runtime::Current().State<AdsEvents>();
}

} // namespace

AdsSettings AdsSettings::Load() {
    AdsSettings settings;
    Platform::Result<std::string> text = Platform::Resources::LoadText(ASSET);
    Platform::Result<Platform::OrderedJson> parsed =
        text ? Platform::Json::Parse(text.Value()) : Platform::Result<Platform::OrderedJson>(text.GetError());
    if (!parsed || !parsed.Value().is_object()) {
        Platform::Log::Warning(fmt::format("[Ads] {} missing or malformed; no ad unit is configured", ASSET));
        return settings;
    }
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
    return settings;
}

Platform::Event<>& AdsManager::E_Interstitial_OnAdHidden() {
    return Events().interstitialHidden;
}

Platform::Event<>& AdsManager::E_Rewarded_OnAdLoaded() {
    return Events().rewardedLoaded;
}

Platform::Event<>& AdsManager::E_Rewarded_OnAdLoadFailed() {
    return Events().rewardedLoadFailed;
}

bool AdsManager::HasAdsRemoved() {
    return Data::DataManager::HasInstance() && Data::DataManager::userData().Inventory().adsRemoved();
}

AdSlotHandle AdsManager::MakeSlot(AdType type, int id, AdSlotHandle::Actions actions) {
    return AdSlotHandle(*this, AdBidding::MAX, type, id, AdSlotHandle::RETRY_COOLDOWN_MIN,
                        AdSlotHandle::RETRY_COODOWN_MAX, AdSlotHandle::LOADING_AD_TIMEOUT,
                        std::move(actions));
}

const std::string& AdsManager::Unit(AdType type, int id) const {
    const AdsSettings& units = m_services.settings;
    if (type == AdType::Interstitial)
        return id == 2 ? units.ADUNIT_INTERSTITIAL_MAX_2 : units.ADUNIT_INTERSTITIAL_MAX;
    if (type == AdType::Rewarded) return id == 2 ? units.ADUNIT_REWARDED_MAX_2 : units.ADUNIT_REWARDED_MAX;
    return units.ADUNIT_BANNER_MAX;
}

AdSlotHandle::Actions AdsManager::FullScreenActions(AdType type, int id) {
    AdSlotHandle::Actions actions;
    const bool interstitial = type == AdType::Interstitial;
    actions.canDisplay = [this, type, id, interstitial] {
        if (!m_services.mediation) return false;
        const std::string& unit = Unit(type, id);
        return interstitial
                   ? Interstitial_ConditionsValid() && m_services.mediation->IsInterstitialReady(unit)
                   : m_services.mediation->IsRewardedReady(unit);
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
    if (id == 1) actions.onAdFailedToLoad = [] { E_Rewarded_OnAdLoadFailed().Raise(); };
    return actions;
}

AdSlotHandle::Actions AdsManager::BannerActions() {
    AdSlotHandle::Actions actions;
    actions.canDisplay = [this] { return m_services.bannerConditions && m_services.bannerConditions(); };
    actions.hideAd = [this] { m_services.mediation->HideBanner(m_services.settings.ADUNIT_BANNER_MAX); };
    actions.destroyAd = [this] {
        m_services.mediation->DestroyBanner(m_services.settings.ADUNIT_BANNER_MAX);
    };
    actions.showAd = [this] { m_services.mediation->ShowBanner(m_services.settings.ADUNIT_BANNER_MAX); };
    actions.requestAd = [this] { LoadBanner(); };
    return actions;
}

AdsManager::AdsManager(Services services)
    : m_services(std::move(services)),
      m_interstitial_handle_max(
          MakeSlot(AdType::Interstitial, 1, FullScreenActions(AdType::Interstitial, 1))),
      m_interstitial_handle_max_2(
          MakeSlot(AdType::Interstitial, 2, FullScreenActions(AdType::Interstitial, 2))),
      m_rewarded_handle_max(MakeSlot(AdType::Rewarded, 1, FullScreenActions(AdType::Rewarded, 1))),
      m_rewarded_handle_max_2(MakeSlot(AdType::Rewarded, 2, FullScreenActions(AdType::Rewarded, 2))),
      m_banner_handle_max(MakeSlot(AdType::Banner, 1, BannerActions())) {}

void AdsManager::Awake() {
    if (!RegisterSingleton()) return;
    m_registered = true;
    m_readyListener = Consent::ConsentManager::ev_OnReady().Subscribe([this] { InitAdsManager(); });
    m_consentListener = Consent::ConsentManager::ev_OnConsentChanged().Subscribe([this] {
        if (m_initialized || m_initializing) ApplyConsent();
    });
}

void AdsManager::OnDestroy() {
    m_readyListener = {};
    m_consentListener = {};
    if (m_registered && m_services.mediation) m_services.mediation->ClearCallbacks();
    SceneSingleton::OnDestroy();
}

void AdsManager::OnMain(std::function<void(AdsManager&)> action) {
    const auto self = Platform::Handle<AdsManager>::From(*this);
    Utility::EventExecutor::ExecuteInUpdate(self, [self, action = std::move(action)] {
        if (AdsManager* live = self.Get()) action(*live);
    });
}

void AdsManager::ApplyConsent() {
    // The player's real answer: without an accept the ads run non-personalised.
    const Consent::AdsConsent consent = Consent::ConsentManager::CurrentAdsConsent();
    m_services.mediation->SetHasUserConsent(consent.hasUserConsent);
    m_services.mediation->SetDoNotSell(consent.doNotSell);
    if (m_services.secondNetwork)
        m_services.secondNetwork->SetIntegerPreference(std::string(K_CookieConsent), consent.cookieConsent);
}

void AdsManager::InitAdsManager() {
    // 1. One chain per run.
    if (m_initialized || m_initializing || !m_services.mediation) return;
    m_initializing = true;
    // 2.
    SubscribeSdk();
    // 3.
    AdsLogger::Log("Init AMAZON_SDK");
    if (m_services.headerBidding) {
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
    m_services.mediation->SetUserId(Data::DataManager::userData().userID);
    m_services.mediation->Initialize();
}

void AdsManager::SubscribeSdk() {
    Platform::Sdk::AdMediationCallbacks callbacks;
    callbacks.onInitialized = [this] { OnMain([](AdsManager& live) { live.OnMediationInitialized(); }); };
    callbacks.onInterstitialLoaded = [this](const std::string& unit, const AdInfo& info) {
        OnMain([unit, info](AdsManager& live) { live.OnInterstitialLoaded(unit, info); });
    };
    callbacks.onInterstitialLoadFailed = [this](const std::string& unit, const AdError& error) {
        OnMain([unit, error](AdsManager& live) { live.OnInterstitialLoadFailed(unit, error); });
    };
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
    callbacks.onRewardedHidden = callbacks.onInterstitialHidden;
    callbacks.onRewardedDisplayFailed = callbacks.onInterstitialDisplayFailed;
    callbacks.onBannerLoaded = [this](const std::string& unit, const AdInfo& info) {
        OnMain([unit, info](AdsManager& live) { live.OnBannerLoaded(unit, info); });
    };
    callbacks.onBannerLoadFailed = [this](const std::string& unit, const AdError&) {
        OnMain([unit](AdsManager& live) { live.OnBannerLoadFailed(unit); });
    };
    m_services.mediation->SetCallbacks(std::move(callbacks));
}

void AdsManager::OnMediationInitialized() {
    // 8.
    m_services.mediation->SetMuted(true);
    AdsLogger::Log("Init ADMOB_SDK");
    if (!m_services.secondNetwork) {
        OnSecondNetworkComplete({});
        return;
    }
    const auto self = Platform::Handle<AdsManager>::From(*this);
    m_services.secondNetwork->Initialize([self](const std::vector<Platform::Sdk::AdapterStatus>& adapters) {
        Utility::EventExecutor::ExecuteInUpdate(self, [self, adapters] {
            if (AdsManager* live = self.Get()) live->OnSecondNetworkComplete(adapters);
        });
    });
}

void AdsManager::OnSecondNetworkComplete(const std::vector<Platform::Sdk::AdapterStatus>& adapters) {
    // 9.
    for (const Platform::Sdk::AdapterStatus& adapter : adapters)
        AdsLogger::Log("[Admob] Adapter: " + adapter.name +
                       (adapter.state == 1 ? " is initialized." : " not ready."));
    if (m_initialized) return;
    m_initialized = true;
    m_initializing = false;
    OnMain([](AdsManager& live) { live.PreloadAds(); });
}

void AdsManager::PreloadAds() {
    const AdsSettings& units = m_services.settings;
    m_services.mediation->SetExtraParameter(
        "disable_b2b_ad_unit_ids",
        fmt::format("{},{},{},{}", units.ADUNIT_INTERSTITIAL_MAX, units.ADUNIT_INTERSTITIAL_MAX_2,
                    units.ADUNIT_REWARDED_MAX, units.ADUNIT_REWARDED_MAX_2));
    StartRoutine(I_PreloadAds());
}

Platform::Routine AdsManager::I_PreloadAds() {
    co_await Platform::NextFrame{};
    Request_Interstitial();
    co_await Platform::NextFrame{};
    Request_Rewarded();
    co_await Platform::NextFrame{};
    Request_Banner();
}

void AdsManager::Request_Interstitial() {
    if (!m_initialized) return;
    if (m_interstitial_handle_max.State() != AdState::Ready)
        m_interstitial_handle_max.RequestAd(false);
    else if (m_interstitial_handle_max_2.State() != AdState::Ready)
        m_interstitial_handle_max_2.RequestAd(false);
}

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

bool AdsManager::Interstitial_ConditionsValid() const {
    return !HasAdsRemoved() && m_interstitial_cooldown.HasExpired();
}

std::string AdsManager::Floor(const AdSlotHandle& first, int noFillCount) const {
    const float multiplier =
        FLOORS_IS_RV[static_cast<std::size_t>(std::clamp(noFillCount, 0, MAX_FORCED_RETRIES))];
    return fmt::format("{0:.10f}", first.AdValue() * 1000.0F * multiplier);
}

void AdsManager::LoadInterstitial(int id) {
    const std::string& unit = Unit(AdType::Interstitial, id);
    AdsLogger::Log(fmt::format("Loading interstitial for adunit = {0}", id));
    if (id == 2) {
        const std::string floor = Floor(m_interstitial_handle_max, m_interstitial_max_2_no_fill_count);
        m_services.mediation->SetUnitExtraParameter(unit, "disable_auto_retries", "true");
        m_services.mediation->SetUnitExtraParameter(unit, "jC7Fp", floor);
        AdsLogger::Log(fmt::format("Loading ({0}) INTERSTITIAL with floor = {1}", id, floor));
    }
    m_services.mediation->LoadInterstitial(unit);
}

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

void AdsManager::LoadBanner() {
    m_services.mediation->CreateBanner(m_services.settings.ADUNIT_BANNER_MAX);
}

AdSlotHandle* AdsManager::FullScreenSlot(const std::string& unit) {
    const AdsSettings& units = m_services.settings;
    if (unit.empty()) return nullptr;
    if (unit == units.ADUNIT_INTERSTITIAL_MAX) return &m_interstitial_handle_max;
    if (unit == units.ADUNIT_INTERSTITIAL_MAX_2) return &m_interstitial_handle_max_2;
    if (unit == units.ADUNIT_REWARDED_MAX) return &m_rewarded_handle_max;
    if (unit == units.ADUNIT_REWARDED_MAX_2) return &m_rewarded_handle_max_2;
    return nullptr;
}

void AdsManager::OnInterstitialLoaded(const std::string& unit, const AdInfo& info) {
    const auto revenue = static_cast<float>(info.revenue);
    if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX) {
        m_interstitial_handle_max.SetAdValue(revenue);
        const std::array<const AdSlotHandle*, 1> partner{&m_rewarded_handle_max};
        m_interstitial_handle_max.HandleEvent_AdLoaded(partner);
        m_interstitial_handle_max_2.RequestAd(true);
    } else if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX_2) {
        m_interstitial_handle_max_2.SetAdValue(revenue);
        m_interstitial_handle_max_2.HandleEvent_AdLoaded({});
    }
    m_interstitial_max_2_no_fill_count = 0;
}

void AdsManager::OnInterstitialLoadFailed(const std::string& unit, const AdError& error) {
    if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX) {
        m_interstitial_handle_max.ResetAdValue();
        const std::array<const AdSlotHandle*, 1> partner{&m_rewarded_handle_max};
        m_interstitial_handle_max.HandleEvent_AdFailedToLoad(true, partner);
    } else if (unit == m_services.settings.ADUNIT_INTERSTITIAL_MAX_2) {
        m_interstitial_handle_max_2.ResetAdValue();
        m_interstitial_handle_max_2.HandleEvent_AdFailedToLoad(false, {});
        if (error.code == AdError::NO_FILL) {
            AdsLogger::Log("(2nd) INTERSTITIAL ADUNIT -> NO_FILL");
            if (m_interstitial_max_2_no_fill_count < MAX_FORCED_RETRIES) {
                ++m_interstitial_max_2_no_fill_count;
                m_interstitial_handle_max_2.RequestAd(true);
            }
        }
    }
}

void AdsManager::OnRewardedLoaded(const std::string& unit, const AdInfo& info) {
    const auto revenue = static_cast<float>(info.revenue);
    if (unit == m_services.settings.ADUNIT_REWARDED_MAX) {
        const std::array<const AdSlotHandle*, 1> partner{&m_interstitial_handle_max};
        m_rewarded_handle_max.HandleEvent_AdLoaded(partner);
        m_rewarded_handle_max.SetAdValue(revenue);
        m_rewarded_handle_max_2.RequestAd(true);
    } else if (unit == m_services.settings.ADUNIT_REWARDED_MAX_2) {
        m_rewarded_handle_max_2.HandleEvent_AdLoaded({});
        m_rewarded_handle_max_2.SetAdValue(revenue);
    }
    m_rewarded_max_2_no_fill_count = 0;
}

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

void AdsManager::OnBannerLoaded(const std::string& unit, const AdInfo& info) {
    if (unit == m_services.settings.ADUNIT_BANNER_MAX) {
        AdsLogger::Log("BANNER ADUNIT -> LOADED!");
        m_banner_handle_max.SetAdValue(static_cast<float>(info.revenue));
        m_banner_handle_max.HandleEvent_AdLoaded({});
    }
    if (m_services.bannerConditions && m_services.bannerConditions() && !m_banner_handle_max.Active())
        m_banner_handle_max.ShowAd();
}

void AdsManager::OnBannerLoadFailed(const std::string& unit) {
    if (unit != m_services.settings.ADUNIT_BANNER_MAX) return;
    if (!m_banner_handle_max.Active()) m_banner_handle_max.ResetAdValue();
    m_banner_handle_max.HandleEvent_AdFailedToLoad(true, {});
}

} // namespace Torvane::Ads
