/*
 * Passes ad calls on to the ad manager once it is initialized. Until then rewarded calls fall back
 * to IAdGate, an interstitial is answered with false and banner calls do nothing. The constructor
 * re-raises the manager's events as the gate's own, and InstallRewardedSeam lets RewardedAds reach
 * the gate through callbacks.
 */
#include "game/ads/AdsGate.h"

#include <memory>
#include <utility>

#include "game/ads/AdsManager.h"
#include "game/rewards/RewardedAds.h"

namespace Torvane::Ads {

namespace {
// Looked up afresh on each call, so a gate made before the manager starts using it as soon as it
// is initialized.
AdsManager* Started() {
    AdsManager* manager = AdsManager::HasInstance() ? AdsManager::Instance() : nullptr;
    return manager != nullptr && manager->Initialized() ? manager : nullptr;
}
} // namespace

AdsGate::AdsGate() {
    // The handlers capture this gate, so the subscriptions must not outlive it.
    m_loaded = AdsManager::E_Rewarded_OnAdLoaded().Subscribe([this] { ev_RewardedLoaded.Raise(); });
    m_failed = AdsManager::E_Rewarded_OnAdLoadFailed().Subscribe([this] { ev_RewardedLoadFailed.Raise(); });
    m_interstitialHidden =
        AdsManager::E_Interstitial_OnAdHidden().Subscribe([this] { ev_InterstitialHidden.Raise(); });
}

void AdsGate::Show_Interstitial(std::function<void(bool)> closeAction) {
    if (AdsManager* manager = Started()) {
        manager->Show_Interstitial(std::move(closeAction));
        return;
    }
    // The close action still runs, so a caller that waits for it can go on.
    if (closeAction) closeAction(false);
}

bool AdsGate::IsReady_Rewarded() const {
    const AdsManager* manager = Started();
    return manager != nullptr && manager->IsReady_Rewarded();
}

void AdsGate::Request_Rewarded() {
    AdsManager* manager = Started();
    if (manager == nullptr) {
        IAdGate::Request_Rewarded();
        return;
    }
    // An ad that is already loaded is announced at once, with no new request to the manager.
    if (manager->IsReady_Rewarded()) {
        ev_RewardedLoaded.Raise();
        return;
    }
    manager->Request_Rewarded();
}

void AdsGate::Show_Rewarded(std::function<void()> closeAction, std::function<void()> rewardAction) {
    if (AdsManager* manager = Started()) {
        manager->Show_Rewarded(std::move(closeAction), std::move(rewardAction));
        return;
    }
    IAdGate::Show_Rewarded(std::move(closeAction), std::move(rewardAction));
}

void AdsGate::Show_Banner() {
    if (AdsManager* manager = Started()) manager->Show_Banner();
}

void AdsGate::Hide_Banner() {
    if (AdsManager* manager = Started()) manager->Hide_Banner();
}

void AdsGate::InstallRewardedSeam(const std::shared_ptr<AdsGate>& gate) {
    // Held weakly, so the installed callbacks don't keep the gate alive; lock keeps it alive for
    // the length of a call.
    const std::weak_ptr<AdsGate> weak = gate;
    Rewards::RewardedAds::Install(
        {[weak] {
             const std::shared_ptr<AdsGate> live = weak.lock();
             return live != nullptr && live->IsReady_Rewarded();
         },
         [weak](Rewards::RewardedAds::Action close, Rewards::RewardedAds::Action reward) {
             if (const std::shared_ptr<AdsGate> live = weak.lock()) {
                 live->Show_Rewarded(std::move(close), std::move(reward));
                 return;
             }
             // With the gate gone, the close action runs and the reward is not given.
             if (close) close();
         }});
}

} // namespace Torvane::Ads
