#pragma once

#include <functional>

namespace Torvane::Rewards {

// The ad manager's rewarded-ad calls the rewards need: IsReady_Rewarded and Show_Rewarded(close, reward),
// where a shown ad runs the close action and right after it the reward action. Until the ad manager
// installs its own, no rewarded ad is ever ready and a show closes at once without a reward. Per runtime;
// main thread only.
class RewardedAds {
public:
    using Action = std::function<void()>;

    struct Provider {
        std::function<bool()> isReady;
        std::function<void(Action close, Action reward)> show;
    };

    static bool IsReady_Rewarded();
    static void Show_Rewarded(Action closeAction, Action rewardAction);

    // The ad manager's answers; an empty provider brings back "no ad ready".
    static void Install(Provider provider);
};

} // namespace Torvane::Rewards
