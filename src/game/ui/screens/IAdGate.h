#pragma once

#include <functional>

namespace Torvane::UI {

// What the screens ask of the ad manager before a transition that may show an interstitial. The close
// action gets true after a shown interstitial closed and false when nothing was shown; either way it runs
// exactly once, on the main thread.
class IAdGate {
public:
    virtual ~IAdGate() = default;
    virtual void Show_Interstitial(std::function<void(bool)> closeAction) = 0;
};

// The gate of a build without ads: nothing is ever shown, the close action runs at once.
class NoAdsGate final : public IAdGate {
public:
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        if (closeAction) closeAction(false);
    }
};

} // namespace Torvane::UI
