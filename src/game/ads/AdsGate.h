#pragma once

#include <functional>
#include <memory>

#include "game/ui/screens/IAdGate.h"
#include "platform/core/Event.h"

namespace Torvane::Ads {

// The screens' ad gate over the ad manager of the running game: the interstitial of the transitions that
// ask for one and the rewarded ad of the revive and hint offers. While the ad manager is missing or has
// not started it answers as a build without ads does (nothing shown, no rewarded ad ready). The manager's
// rewarded-ad events and its plain interstitial's close are passed on as the gate's own. Made and used on the
// main thread of one runtime.
class AdsGate final : public UI::IAdGate {
public:
    AdsGate();

    void Show_Interstitial(std::function<void(bool)> closeAction) override;
    bool IsReady_Rewarded() const override;
    void Request_Rewarded() override;
    void Show_Rewarded(std::function<void()> closeAction, std::function<void()> rewardAction) override;
    void Show_Banner() override;
    void Hide_Banner() override;

    // Fills the rewards' rewarded-ad seam with this gate's answers.
    static void InstallRewardedSeam(const std::shared_ptr<AdsGate>& gate);

private:
    Platform::EventSubscription m_loaded;
    Platform::EventSubscription m_failed;
    Platform::EventSubscription m_interstitialHidden;
};

} // namespace Torvane::Ads
