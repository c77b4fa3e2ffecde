#pragma once

#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "game/ads/AdSlotHandle.h"
#include "game/core/SceneSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/TimerService.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdQualitySdk.h"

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
    // The header-bidding slots: the banner's on phones and tablets, and the one both interstitials use.
    std::string ADUNIT_BANNER_AMAZON_MOBILE;
    std::string ADUNIT_BANNER_AMAZON_TABLET;
    std::string ADUNIT_INTERSTITIAL_AMAZON;
    // The ad-quality SDK's two keys, passed in this order: credentials, never logged.
    std::string AppHarbrAPIKey_Android;
    std::string AppHarbrAPIKey_IOS;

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
    // A full-screen ad the SDK never closes nor fails gives the screen back after this long.
    static constexpr double SHOW_SAFETY_TIMEOUT = 60.0;
    // Paid impressions worth this much or more are taken for errors and dropped.
    static constexpr double MAX_IMPRESSION_REVENUE = 3.0;
    static constexpr int BANNER_MIN_GAMES_PLAYED = 3;
    static constexpr std::string_view CURRENCY_USD = "USD";
    struct BannerSize {
        int width;
        int height;
    };
    static constexpr BannerSize AMAZON_BANNER_SIZE_MOBILE{320, 50};
    static constexpr BannerSize AMAZON_BANNER_SIZE_TABLET{728, 90};
    // Where the ad-quality SDK is told each banner sits.
    static constexpr std::string_view BANNER_POSITION = "BottomCenter";

    struct Services {
        std::shared_ptr<Platform::Sdk::IAdMediationSdk> mediation;
        std::shared_ptr<Platform::Sdk::IHeaderBiddingSdk> headerBidding;
        std::shared_ptr<Platform::Sdk::ISecondAdNetwork> secondNetwork;
        AdsSettings settings;
        // The screen part of the banner rule; none: the banner shows on the game and replay screens
        // while the reward offer is not open.
        std::function<bool()> bannerConditions;
        // Watches the units for the players of group B of the ad-quality test; none: nobody is watched.
        std::shared_ptr<Platform::Sdk::IAdQualitySdk> quality;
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

    // The display rules. Before the start-up chain has completed nothing is shown: the close action runs
    // at once (the interstitial's with false). Only a slot that can show now is chosen, the best by value;
    // while one full-screen ad is on its way or on screen another is refused. Each stored action runs at
    // most once: the reward only for an ad the SDK reports as earned, right after the close action. A show
    // the SDK neither closes nor fails within SHOW_SAFETY_TIMEOUT counts as failed.
    void Show_Interstitial(std::function<void(bool)> _closeAction);
    void Show_Rewarded(std::function<void()> _closeAction, std::function<void()> _rewardAction);
    bool IsReady_Rewarded() const;
    void Show_Banner();
    void Hide_Banner();
    bool IsDisplaying_Banner() const { return m_banner_handle_max.Active(); }
    bool IsReady_Banner() const { return m_banner_handle_max.CanShowAd(); }
    bool Banner_ConditionsValid() const;
    // The screen part of the banner rule: the game or the replay screen is open and the reward offer is not.
    bool Banner_InValidScreen() const;
    // A full-screen ad was chosen and has not closed, failed or timed out yet.
    bool FullScreenShowing() const { return m_showing != nullptr; }
    // The gap after the last plain interstitial that closed, in seconds; 0 when none runs.
    double InterstitialGapRemaining() const;

    // One paid impression: the analytics event, the attribution revenue, and on the main thread the
    // server's revenue registry and report. Revenue of MAX_IMPRESSION_REVENUE or more is dropped; an
    // impression reported twice (same impression id) counts once. Any thread.
    void RegisterPaidEvent(AdType _adType, const std::string& _adPlatform, const Platform::Sdk::AdInfo& _info,
                           const std::string& _currencyCode);

    // The player is in group B of the ad-quality test: the ad-quality SDK starts and is asked.
    static bool InAdQualityGroup();
    void InitAppHarbr();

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
    void Update() override;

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
    void MediationLoadInterstitial(int id, const std::string& floor);
    void CreateBannerUnit();
    // The header bidder answers once, on any thread or before its request returns: `Answer` runs the
    // handling at once in the latter case, else on the main thread.
    struct AnswerWindow;
    static void Answer(const std::shared_ptr<AnswerWindow>& window, std::function<void(AdsManager&)> action);
    bool UnitBlocked(AdType type, int id) const;
    void OnAdQualityInitialized(const std::optional<std::string>& error);
    void OnAdBlocked(const Platform::Sdk::AdBlockedIncident& incident);
    void OnInterstitialLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const Platform::Sdk::AdError& error);
    void OnRewardedLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const Platform::Sdk::AdError& error);
    void OnBannerLoaded(const std::string& unit, const Platform::Sdk::AdInfo& info);
    void OnBannerLoadFailed(const std::string& unit);
    AdSlotHandle* FullScreenSlot(const std::string& unit);
    Platform::Routine I_PreloadAds();
    AdSlotHandle* BestHandle(std::initializer_list<AdSlotHandle*> slots, bool ignoreConditions) const;
    bool FullScreenLoaded(const AdSlotHandle& slot) const;
    void StartShow(AdSlotHandle& slot);
    void EndShow();
    void OnFullScreenClosed(AdSlotHandle& slot, bool shown);
    void OnRewardReceived(const std::string& unit);
    void ReportPaidOnMain(AdType type, double revenue, const std::string& currency);
    bool FirstReport(const std::string& impressionId);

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
    // The header-bidding requests: each interstitial slot's pre-bid is made once per run; every banner
    // load makes a new pre-bid, and an answer to an older one is ignored.
    Platform::Sdk::PreBidRequestId m_interstitial_aps = 0;
    Platform::Sdk::PreBidRequestId m_interstitial_aps_2 = 0;
    bool m_interstitial_aps_triggered = false;
    bool m_interstitial_aps_triggered_2 = false;
    Platform::Sdk::PreBidRequestId m_banner_aps = 0;
    std::uint64_t m_banner_aps_generation = 0;
    bool m_adQualityStarted = false;
    // Runtime seconds until which no plain interstitial shows (memory only).
    double m_interstitial_cooldown_until = 0.0;
    bool m_interstitial_rewarded = false;
    std::function<void(bool)> m_interstitial_closeAction;
    std::function<void()> m_rewarded_closeAction;
    std::function<void()> m_rewarded_rewardAction;
    // The rewarded unit whose reward is still owed, while its reward action waits.
    std::string m_rewardUnit;
    bool m_rewardEarned = false;
    AdSlotHandle* m_showing = nullptr;
    Platform::TimerHandle m_safety;
    std::mutex m_reportsMutex;
    std::deque<std::string> m_reportedImpressions;
    Platform::EventSubscription m_readyListener;
    Platform::EventSubscription m_consentListener;
};

} // namespace Torvane::Ads
