/*
 * Passes rewarded-ad calls on to an installable provider, kept in the shared state that Current
 * reaches. An empty provider means that no ad is ready.
 */
#include "game/rewards/RewardedAds.h"

#include "game/core/RuntimeState.h"

namespace Torvane::Rewards {

namespace {
struct InstalledProvider {
    RewardedAds::Provider provider;
};

RewardedAds::Provider& Current() {
    return Utility::CurrentState<InstalledProvider>().provider;
}
} // namespace

bool RewardedAds::IsReady_Rewarded() {
    const Provider& provider = Current();
    return provider.isReady && provider.isReady();
}

void RewardedAds::Show_Rewarded(Action closeAction, Action rewardAction) {
    const Provider& provider = Current();
    if (provider.show && provider.isReady && provider.isReady()) {
        provider.show(std::move(closeAction), std::move(rewardAction));
        return;
    }
    // With no ad to show, the close action runs at once so the caller can continue; the reward
    // action is dropped.
    if (closeAction) closeAction();
}

void RewardedAds::Install(Provider provider) {
    Current() = std::move(provider);
}

} // namespace Torvane::Rewards
