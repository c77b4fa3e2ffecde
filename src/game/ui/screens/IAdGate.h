#pragma once

#include "platform/core/Event.h"
#include "platform/core/Log.h"

#include <functional>
#include <utility>

namespace Torvane::UI {

// What the screens ask of the ad manager: the interstitial before a transition that may show one, the
// rewarded ad of the free-hint offer, and the banner. The interstitial's close action gets true after a shown
// interstitial closed and false when nothing was shown; either way it runs exactly once, on the main thread.
class IAdGate {
public:
    virtual ~IAdGate() = default;
    virtual void Show_Interstitial(std::function<void(bool)> closeAction) = 0;

    // A rewarded ad is loaded and can be shown now.
    virtual bool IsReady_Rewarded() const { return false; }
    // Asks for a rewarded ad; ev_RewardedLoaded or ev_RewardedLoadFailed answers, on the main thread.
    virtual void Request_Rewarded() {
        Platform::Log::Info("[Ads] Rewarded: no ad ready");
        ev_RewardedLoadFailed.Raise();
    }
    // Shows the loaded rewarded ad: `rewardAction` when the player earned the reward, then `closeAction`
    // when the ad closed. Without an ad nothing is earned and the close action runs at once.
    virtual void Show_Rewarded(std::function<void()> closeAction, std::function<void()> rewardAction) {
        // Nothing was shown, so nothing is earned: the reward is dropped unrun.
        rewardAction = nullptr;
        const std::function<void()> close = std::move(closeAction);
        if (close) close();
    }

    // The banner under the game and replay screens: shown when the ad manager's banner rule holds and one
    // is loaded, hidden when a screen without a banner takes over. Without ads both do nothing.
    virtual void Show_Banner() {}
    virtual void Hide_Banner() {}

    Platform::Event<> ev_RewardedLoaded;
    Platform::Event<> ev_RewardedLoadFailed;
    // A plain interstitial (not one standing in for a rewarded ad) has closed, on the main thread.
    Platform::Event<> ev_InterstitialHidden;
};

// The gate of a build without ads: nothing is ever shown, the close action runs at once, no rewarded ad is
// ever ready.
class NoAdsGate final : public IAdGate {
public:
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        if (closeAction) closeAction(false);
    }
};

} // namespace Torvane::UI
