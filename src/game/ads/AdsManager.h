#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ads/AdSlotHandle.h"
#include "game/core/SceneSingleton.h"
#include "game/utility/CooldownData.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/sdk/AdMediationSdk.h"

namespace Torvane::Ads {

// The ad units and keys of this build (assets/settings/ads_settings.json).
struct AdsSettings {
    static constexpr std::string_view ASSET = "settings/ads_settings.json";

    std::string ADUNIT_BANNER_MAX;
    std::string ADUNIT_INTERSTITIAL_MAX;
    std::string ADUNIT_INTERSTITIAL_MAX_2;
    std::string ADUNIT_REWARDED_MAX;
    std::string ADUNIT_REWARDED_MAX_2;
    // The header-bidding SDK's application key: a credential, never logged.
    std::string AMAZON_APPID;

    // The asset's values; a missing or malformed asset leaves every unit empty with one warning.
    static AdsSettings Load();
};

// Owns every ad of the game: banner 1, interstitials 1 and 2, rewarded 1 and 2, served through the
// mediation SDK. Once the consent flow is ready it starts the SDK chain (header bidding, mediation, second
// network) with the player's real consent, then preloads an interstitial, a rewarded ad and the banner one
// frame apart. The second slot of each full-screen type loads behind the first with a price floor from the
// first slot's value. SDK callbacks may come on any thread: they are handled on the main thread. A consent
// change is passed on to the SDKs at once. Main thread only.
class AdsManager final : public Utility::SceneSingleton<AdsManager> {
public:
    static constexpr float FULLSCREEN_AD_DELAY = 0.25F;
    static constexpr double COOLDOWN_INTERSTITIAL = 120.0;
    static constexpr std::string_view AD_PLATFORM_APPLOVIN = "Applovin";
    static constexpr std::string_view PKEY_LAST_KNOWN_CPM_IS = "last_known_cpm_is";
    static constexpr std::string_view PKEY_LAST_KNOWN_CPM_RV = "last_known_cpm_rv";
    static constexpr std::array<float, 4> FLOORS_IS_RV = {1.3F, 1.2F, 1.1F, 1.05F};
    static constexpr int MAX_FORCED_RETRIES = 3;
    static constexpr std::string_view K_CookieConsent = "gad_has_consent_for_cookies";

    struct Services {
        std::shared_ptr<Platform::Sdk::IAdMediationSdk> mediation;
        std::shared_ptr<Platform::Sdk::IHeaderBiddingSdk> headerBidding;
        std::shared_ptr<Platform::Sdk::ISecondAdNetwork> secondNetwork;
        AdsSettings settings;
        // The banner rule (the screens decide it); none: no banner is shown.
        std::function<bool()> bannerConditions;
    };

    explicit AdsManager(Services services);

    bool Persistent() const override { return true; }

    // Per runtime.
    static Platform::Event<>& E_Interstitial_OnAdHidden();
    static Platform::Event<>& E_Rewarded_OnAdLoaded();
    static Platform::Event<>& E_Rewarded_OnAdLoadFailed();

    static bool HasAdsRemoved();

    void InitAdsManager();
    void PreloadAds();
    void Request_Interstitial();
    void Request_Rewarded();
    void Request_Banner();
    bool Interstitial_ConditionsValid() const;

    bool Initialized() const { return m_initialized; }
    bool Initializing() const { return m_initializing; }
    AdSlotHandle& InterstitialSlot(int id) {
        return id == 2 ? m_interstitial_handle_max_2 : m_interstitial_handle_max;
    }
    AdSlotHandle& RewardedSlot(int id) { return id == 2 ? m_rewarded_handle_max_2 : m_rewarded_handle_max; }
    AdSlotHandle& BannerSlot() { return m_banner_handle_max; }
    int InterstitialNoFillCount() const { return m_interstitial_max_2_no_fill_count; }
    int RewardedNoFillCount() const { return m_rewarded_max_2_no_fill_count; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdSlotHandle MakeSlot(AdType type, int id, AdSlotHandle::Actions actions);
    AdSlotHandle::Actions FullScreenActions(AdType type, int id);
    AdSlotHandle::Actions BannerActions();
    const std::string& Unit(AdType type, int id) const;
    void ApplyConsent();
    void SubscribeSdk();
    void OnMediationInitialized();
    void OnSecondNetworkComplete(const std::vector<Platform::Sdk::AdapterStatus>& adapters);
    // Runs `action` on the main thread, on this manager, whatever thread the SDK called back on.
    void OnMain(std::function<void(AdsManager&)> action);
    std::string Floor(const AdSlotHandle& first, int noFillCount) const;
    void LoadInterstitial(int id);
    void LoadRewarded(int id);
    void LoadBanner();
    void OnInterstitialLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const Platform::Sdk::AdError& error);
    void OnRewardedLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const Platform::Sdk::AdError& error);
    void OnBannerLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnBannerLoadFailed(const std::string& unit);
    AdSlotHandle* FullScreenSlot(const std::string& unit);
    Platform::Routine I_PreloadAds();

    Services m_services;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_registered = false;
    AdSlotHandle m_interstitial_handle_max;
    AdSlotHandle m_interstitial_handle_max_2;
    AdSlotHandle m_rewarded_handle_max;
    AdSlotHandle m_rewarded_handle_max_2;
    AdSlotHandle m_banner_handle_max;
    int m_interstitial_max_2_no_fill_count = 0;
    int m_rewarded_max_2_no_fill_count = 0;
    Utility::TimeOfDay::CooldownData m_interstitial_cooldown;
    Platform::EventSubscription m_readyListener;
    Platform::EventSubscription m_consentListener;
};

} // namespace Torvane::Ads
