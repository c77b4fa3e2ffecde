#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Torvane::Platform::Sdk {

enum class AdQualityFormat : std::uint8_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

inline const char* AdQualityFormatName(AdQualityFormat format) {
    switch (format) {
    case AdQualityFormat::Banner: return "Banner";
    case AdQualityFormat::Interstitial: return "Interstitial";
    case AdQualityFormat::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

// What the ad-quality SDK watches, set once at its start for the mediation SDK.
struct AdQualityConfig {
    // The SDK's two keys, in this order (credentials: never logged).
    std::string firstKey;
    std::string secondKey;
    bool debug = false;
    std::vector<std::string> interstitialUnits;
    std::vector<std::string> rewardedUnits;
};

// One ad the watcher took off the screen or refused.
struct AdBlockedIncident {
    AdQualityFormat format = AdQualityFormat::Interstitial;
    std::string adUnit;
    // The unit's ad is gone: a new one should be loaded.
    bool shouldLoadNewAd = false;
};

struct AdQualityCallbacks {
    // With an error text when the start failed.
    std::function<void(const std::optional<std::string>& error)> onInitialized;
    // Without an incident when the SDK reports a block it has no data for.
    std::function<void(const std::optional<AdBlockedIncident>& incident)> onAdBlocked;
};

// The ad-quality SDK: watches the mediation SDK's units and blocks creatives it judges bad. Main thread
// calls; callbacks on any thread.
class IAdQualitySdk {
public:
    virtual ~IAdQualitySdk() = default;
    virtual void SetQualityCallbacks(AdQualityCallbacks callbacks) = 0;
    virtual void ClearQualityCallbacks() = 0;
    virtual void InitializeQuality(const AdQualityConfig& config) = 0;
    // Whether the ad loaded in the unit is blocked.
    virtual bool IsInterstitialBlocked(const std::string& adUnit) const = 0;
    virtual bool IsRewardedBlocked(const std::string& adUnit) const = 0;
    // Watches the banner created next in the unit, at a position name ("BottomCenter").
    virtual void WatchBanner(const std::string& adUnit, const std::string& position) = 0;
    virtual void UnwatchBanner(const std::string& adUnit) = 0;
};

} // namespace Torvane::Platform::Sdk
