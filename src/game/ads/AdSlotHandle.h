#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "game/data/containers/AdsData.h"

namespace Torvane::Platform {
class Component;
}

namespace Torvane::Ads {

enum class AdState : std::uint8_t { None = 0, Loading = 1, Ready = 2 };
enum class AdBidding : std::int32_t { None = 0, MAX = 1 };
using AdType = Data::AdType;

const char* AdStateName(AdState state);
const char* AdTypeName(AdType type);
const char* AdBiddingName(AdBidding bidding);

// One ad unit's state machine: loading or ready, on screen or not, what its loaded ad is worth, and timed
// retries of failed loads with a cool-down that doubles from the minimum up to the maximum and is never
// reset during the run. A load still under way blocks unforced requests for the loading time-out. Delayed
// calls and the clock are the owner's (the ad manager), so they end with it. Main thread only.
class AdSlotHandle {
public:
    static constexpr float RETRY_COOLDOWN_MIN = 2.0F;
    static constexpr float RETRY_COODOWN_MAX = 64.0F;
    static constexpr float LOADING_AD_TIMEOUT = 90.0F;

    // The SDK operations of the slot and what the manager does on its events; any may be empty.
    struct Actions {
        std::function<bool()> canDisplay;
        std::function<void()> hideAd;
        std::function<void()> destroyAd;
        std::function<void()> showAd;
        std::function<void()> requestAd;
        std::function<void()> onAdFailedToLoad;
        std::function<void()> onAdLoaded;
        std::function<void()> onAdDisplayFailed;
        std::function<void()> onAdHidden;
    };

    AdSlotHandle(Platform::Component& owner, AdBidding _provider, AdType _type, int _id,
                 float _retry_frecuency_min, float _retry_frecuency_max, float _loading_ad_timeout,
                 Actions actions);

    int Id() const { return m_id; }
    AdBidding Provider() const { return m_provider; }
    AdType Type() const { return m_type; }
    AdState State() const { return m_state; }
    bool Active() const { return m_active; }
    float AdValue() const { return m_adValue; }
    float CPMValue() const { return m_adValue * 1000.0F; }
    bool RetryWaiting() const { return m_retryWaiting; }
    float RetryCooldown() const { return m_retryCooldown; }

    void RequestAd(bool _force);
    bool CanShowAd() const;
    void ShowAd();
    void ShowAdDelayed(float _delay);
    void HideAd();
    void DestroyAd();
    void SetAdValue(float _ad_value);
    void ResetAdValue();
    void HandleEvent_AdLoaded(std::span<const AdSlotHandle* const> _others);
    void HandleEvent_AdFailedToLoad(bool _performRetry, std::span<const AdSlotHandle* const> _others);
    void HandleEvent_AdDisplayFailed();
    void HandleEvent_AdHidden();
    void RetryFetch();
    void PerformRetry();

    // "[SLOT][{Id}][{provider}][{type}] " before every line of the slot.
    std::string Prefix() const;

private:
    double Now() const;

    Platform::Component& m_owner;
    AdBidding m_provider;
    AdType m_type;
    int m_id;
    float m_retry_frecuency_min;
    float m_retry_frecuency_max;
    float m_loading_ad_timeout;
    Actions m_actions;
    AdState m_state = AdState::None;
    bool m_active = false;
    float m_adValue = -1000.0F;
    bool m_retryWaiting = false;
    float m_retryCooldown;
    double m_time_ad_request = 0.0;
};

} // namespace Torvane::Ads
