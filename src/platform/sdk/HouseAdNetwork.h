#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdQualitySdk.h"
#include "platform/sdk/HouseAdPresenter.h"

namespace Torvane::Platform::Sdk {

// How the house network behaves (from the settings asset).
struct HouseAdSettings {
    // Share of loads that fill, 0 to 1; a load that does not fill fails with `failCode`.
    double fillRate = 1.0;
    int failCode = AdError::NO_FILL;
    // Seconds a load, the SDK start and the second network's start take.
    double loadLatency = 0.5;
    double initDelay = 0.2;
    // The stated price of every impression, US dollars per thousand.
    double ecpm = 4.0;
    std::uint64_t seed = 1;
    bool tablet = false;
    // Deliver the callbacks on a thread of their own, as phone SDKs do.
    bool callbacksOnThread = false;
    // The header bidder's pre-bid on every request, US dollars per thousand; 0 or less: every pre-bid fails.
    double preBidEcpm = 4.5;
    // Seconds a pre-bid takes; 0: it is answered before the request returns.
    double preBidLatency = 0.0;
    // The quality watcher: the share of watched ads it blocks (0 to 1), drawn with its own seed, and the
    // error its start fails with (empty: it starts).
    double blockRate = 0.0;
    std::uint64_t qualitySeed = 7;
    std::string qualityInitError;
};

// The built-in ad network of the desktop build: it stands in for the mediation SDK, the header-bidding
// SDK, the second ad network and the ad-quality SDK (whose watcher blocks a watched ad by the block rate:
// the unit reports it blocked until its next load, a blocked banner is kept off the screen, and the
// incident asks for a new ad). Loads fill by the configured rate after the configured latency, on timers
// of the current runtime; every filled ad is worth the stated eCPM, paid once per impression (a banner
// each time it is put on screen). What it was told (consent, extra
// parameters, loads) can be read back. Main thread only.
class HouseAdNetwork final : public IAdMediationSdk,
                             public IHeaderBiddingSdk,
                             public ISecondAdNetwork,
                             public IAdQualitySdk,
                             public std::enable_shared_from_this<HouseAdNetwork> {
public:
    static constexpr const char* NETWORK_NAME = "Torvane House";

    explicit HouseAdNetwork(HouseAdSettings settings);

    void SetCallbacks(AdMediationCallbacks callbacks) override { m_callbacks = std::move(callbacks); }
    void ClearCallbacks() override { m_callbacks = {}; }
    void Initialize() override;
    void SetUserId(const std::string& userId) override { m_userId = userId; }
    void SetHasUserConsent(bool consent) override { m_consent = consent; }
    void SetDoNotSell(bool doNotSell) override { m_doNotSell = doNotSell; }
    void SetMuted(bool muted) override { m_muted = muted; }
    bool IsTablet() const override { return m_settings.tablet; }
    void SetExtraParameter(const std::string& key, const std::string& value) override;
    void SetUnitExtraParameter(const std::string& adUnit, const std::string& key,
                               const std::string& value) override;
    void SetLocalExtraParameter(const std::string& adUnit, const std::string& key,
                                const LocalExtraValue& value) override;
    void LoadInterstitial(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override { return m_ready.contains(adUnit); }
    void ShowInterstitial(const std::string& adUnit) override;
    void LoadRewarded(const std::string& adUnit) override;
    bool IsRewardedReady(const std::string& adUnit) const override { return m_ready.contains(adUnit); }
    void ShowRewarded(const std::string& adUnit) override;
    void CreateBanner(const std::string& adUnit) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;

    void Initialize(const std::string& appKey) override { m_headerBiddingKey = appKey; }
    PreBidRequestId RequestBannerPreBid(int width, int height, const std::string& slotId,
                                        PreBidCallbacks callbacks) override;
    PreBidRequestId RequestInterstitialPreBid(const std::string& slotId, PreBidCallbacks callbacks) override;
    void DisposePreBid(PreBidRequestId request) override { m_livePreBids.erase(request); }

    void SetQualityCallbacks(AdQualityCallbacks callbacks) override { m_quality = std::move(callbacks); }
    void ClearQualityCallbacks() override { m_quality = {}; }
    void InitializeQuality(const AdQualityConfig& config) override;
    bool IsInterstitialBlocked(const std::string& adUnit) const override {
        return m_blocked.contains(adUnit);
    }
    bool IsRewardedBlocked(const std::string& adUnit) const override { return m_blocked.contains(adUnit); }
    void WatchBanner(const std::string& adUnit, const std::string& position) override {
        m_watchedBanners[adUnit] = position;
    }
    void UnwatchBanner(const std::string& adUnit) override { m_watchedBanners.erase(adUnit); }
    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) override;
    void SetIntegerPreference(const std::string& key, int value) override { m_integers[key] = value; }

    // Who draws the creatives; without one a shown full-screen ad is watched to the end and closes on the
    // next frame.
    void SetPresenter(std::shared_ptr<IHouseAdPresenter> presenter) { m_presenter = std::move(presenter); }

    HouseAdSettings& Settings() { return m_settings; }
    // Makes every load of one unit fill or fail, whatever the fill rate.
    void SetUnitFills(const std::string& adUnit, bool fills) { m_unitFills[adUnit] = fills; }
    bool Consent() const { return m_consent; }
    bool DoNotSell() const { return m_doNotSell; }
    bool Muted() const { return m_muted; }
    bool Initialized() const { return m_initialized; }
    const std::string& UserId() const { return m_userId; }
    const std::string& HeaderBiddingKey() const { return m_headerBiddingKey; }
    const std::string& BannerShown() const { return m_bannerShown; }
    // The integer preference, or -1 when never written.
    int IntegerPreference(const std::string& key) const;
    std::string ExtraParameter(const std::string& key) const;
    std::string UnitParameter(const std::string& adUnit, const std::string& key) const;
    // Every load asked for, in order, with the unit's floor parameter at that moment.
    struct Load {
        std::string adUnit;
        std::string floor;
    };
    const std::vector<Load>& Loads() const { return m_loads; }
    // Every pre-bid asked for, in order (banners with their size, interstitials 0 x 0).
    struct PreBid {
        std::string slotId;
        int width = 0;
        int height = 0;
    };
    const std::vector<PreBid>& PreBids() const { return m_preBids; }
    // The object last handed with a unit's loads under `key`, or none.
    const LocalExtraValue* LocalExtra(const std::string& adUnit, const std::string& key) const;
    // Makes the watcher block every load of one unit, or none, whatever the block rate.
    void SetUnitBlocked(const std::string& adUnit, bool blocked) { m_unitBlocked[adUnit] = blocked; }
    // Whether the quality watcher started, and with what.
    bool QualityStarted() const { return m_qualityStarted; }
    bool QualityAsked() const { return m_qualityAsked; }
    const AdQualityConfig& QualityConfig() const { return m_qualityConfig; }
    // The position a banner unit is watched at; empty when it is not.
    std::string WatchedBannerPosition(const std::string& adUnit) const;

private:
    enum class Format : std::uint8_t { Interstitial, Rewarded, Banner };
    void StartLoad(Format format, const std::string& adUnit);
    PreBidRequestId StartPreBid(const PreBid& request, PreBidCallbacks callbacks);
    bool Watched(Format format, const std::string& adUnit) const;
    void Later(double delay, std::function<void(HouseAdNetwork&)> action);
    void Deliver(const std::function<void()>& callback) const;
    AdInfo Impression(const std::string& adUnit);
    void PresentOrClose(HouseAdFormat format, const std::string& adUnit);
    void CloseFullScreen(HouseAdFormat format, const std::string& adUnit, bool watched);

    HouseAdSettings m_settings;
    Random m_random;
    AdMediationCallbacks m_callbacks;
    bool m_initialized = false;
    bool m_consent = false;
    bool m_doNotSell = true;
    bool m_muted = false;
    std::string m_userId;
    std::string m_headerBiddingKey;
    std::string m_bannerShown;
    std::map<std::string, std::string, std::less<>> m_extras;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> m_unitExtras;
    std::map<std::string, int, std::less<>> m_integers;
    std::set<std::string, std::less<>> m_ready;
    std::map<std::string, bool, std::less<>> m_unitFills;
    std::vector<Load> m_loads;
    std::vector<PreBid> m_preBids;
    std::set<PreBidRequestId> m_livePreBids;
    PreBidRequestId m_lastPreBid = 0;
    std::map<std::string, std::map<std::string, LocalExtraValue, std::less<>>, std::less<>> m_localExtras;
    Random m_qualityRandom;
    AdQualityCallbacks m_quality;
    AdQualityConfig m_qualityConfig;
    bool m_qualityAsked = false;
    bool m_qualityStarted = false;
    std::set<std::string, std::less<>> m_blocked;
    std::map<std::string, bool, std::less<>> m_unitBlocked;
    std::map<std::string, std::string, std::less<>> m_watchedBanners;
    std::shared_ptr<IHouseAdPresenter> m_presenter;
    std::uint64_t m_impressions = 0;
};

} // namespace Torvane::Platform::Sdk
