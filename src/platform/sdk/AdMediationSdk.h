#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Torvane::Platform::Sdk {

// What the mediation SDK tells about a loaded or paid ad.
struct AdInfo {
    std::string adUnit;
    std::string networkName;
    double revenue = 0.0;
    // Names one paid impression; a report of the same id again is the same impression. Empty: unknown.
    std::string impressionId;
};

struct AdError {
    static constexpr int NO_FILL = 204;
    int code = 0;
    std::string message;
};

// The mediation SDK's callbacks, per format. They may come on any thread.
struct AdMediationCallbacks {
    std::function<void()> onInitialized;
    std::function<void(const std::string&, const AdInfo&)> onInterstitialLoaded;
    std::function<void(const std::string&, const AdError&)> onInterstitialLoadFailed;
    std::function<void(const std::string&)> onInterstitialHidden;
    std::function<void(const std::string&)> onInterstitialDisplayFailed;
    std::function<void(const std::string&, const AdInfo&)> onInterstitialRevenuePaid;
    std::function<void(const std::string&, const AdInfo&)> onRewardedLoaded;
    std::function<void(const std::string&, const AdError&)> onRewardedLoadFailed;
    std::function<void(const std::string&)> onRewardedHidden;
    std::function<void(const std::string&)> onRewardedDisplayFailed;
    std::function<void(const std::string&)> onRewardReceived;
    std::function<void(const std::string&, const AdInfo&)> onRewardedRevenuePaid;
    std::function<void(const std::string&, const AdInfo&)> onBannerLoaded;
    std::function<void(const std::string&, const AdError&)> onBannerLoadFailed;
    std::function<void(const std::string&, const AdInfo&)> onBannerRevenuePaid;
};

// A pre-bid of the header-bidding SDK: the price it bid and the slot it bid for.
struct PreBidResponse {
    std::string slotId;
    double price = 0.0;
    std::string bidId;
};

struct PreBidError {
    std::string message;
};

// An object handed to the mediation SDK with one unit's next load ("amazon_ad_response" /
// "amazon_ad_error").
using LocalExtraValue = std::variant<PreBidResponse, PreBidError>;

// The ad mediation SDK. Main thread calls; callbacks on any thread, never inside the call that caused them.
class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;
    virtual void SetCallbacks(AdMediationCallbacks callbacks) = 0;
    virtual void ClearCallbacks() = 0;
    virtual void Initialize() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool IsTablet() const = 0;
    virtual void SetExtraParameter(const std::string& key, const std::string& value) = 0;
    virtual void SetUnitExtraParameter(const std::string& adUnit, const std::string& key,
                                       const std::string& value) = 0;
    // An object for one banner or interstitial unit.
    virtual void SetLocalExtraParameter(const std::string& adUnit, const std::string& key,
                                        const LocalExtraValue& value) = 0;
    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit) = 0;
    virtual void LoadRewarded(const std::string& adUnit) = 0;
    virtual bool IsRewardedReady(const std::string& adUnit) const = 0;
    virtual void ShowRewarded(const std::string& adUnit) = 0;
    virtual void CreateBanner(const std::string& adUnit) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;
};

// Names one pre-bid request of the header-bidding SDK; 0 is none.
using PreBidRequestId = std::uint64_t;

struct PreBidCallbacks {
    std::function<void(const PreBidResponse&)> onSuccess;
    std::function<void(const PreBidError&)> onFailure;
};

// The header-bidding SDK: pre-bids for the mediation SDK as the bidding network, answered once each, on
// any thread and possibly before the request returns. A disposed request answers no more. Main thread
// calls.
class IHeaderBiddingSdk {
public:
    virtual ~IHeaderBiddingSdk() = default;
    // May throw when the key is refused.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual PreBidRequestId RequestBannerPreBid(int width, int height, const std::string& slotId,
                                                PreBidCallbacks callbacks) = 0;
    virtual PreBidRequestId RequestInterstitialPreBid(const std::string& slotId,
                                                      PreBidCallbacks callbacks) = 0;
    virtual void DisposePreBid(PreBidRequestId request) = 0;
};

// The second ad network.

struct AdapterStatus {
    std::string name;
    int state = 0; // not ready 0, initialised 1
};

class ISecondAdNetwork {
public:
    virtual ~ISecondAdNetwork() = default;
    virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) = 0;
    virtual void SetIntegerPreference(const std::string& key, int value) = 0;
};

} // namespace Torvane::Platform::Sdk
