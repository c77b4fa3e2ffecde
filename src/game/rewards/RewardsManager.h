#pragma once

#include <cstdint>
#include <functional>

#include "game/core/SceneSingleton.h"
#include "game/data/containers/RewardsData.h"

namespace Torvane::Rewards {

// The free-hint offer between games: whether it may be shown, and the player's answer. Accepting (after
// the rewarded ad paid out) gives two hints and allows the next offer at once; declining blocks it for a
// day. Cool-downs are UTC. Main thread only.
class RewardsManager final : public Utility::SceneSingleton<RewardsManager> {
public:
    static constexpr std::int32_t HINT_REWARD_QUANTITY = 2;

    struct Services {
        // Whether the A/B module asked for a data reload; the stored cool-downs are then reset.
        std::function<bool()> dataReloadRequested;
    };

    RewardsManager() = default;
    explicit RewardsManager(Services services) : m_services(std::move(services)) {}

    // True, and the item becomes the pending one, when its cool-down has expired, a game has been started
    // and a rewarded ad is ready. The first ask for an item only creates its record and answers false.
    bool CanGetReward(Data::GameItemType itemType);
    std::int32_t GetRewardQuantity() const;
    // The ad paid out: the pending item's hints, a zero cool-down.
    void CollectReward();
    // A day of cool-down for the pending item.
    void DeclineReward();

    Data::GameItemType currentRewardedItem = Data::GameItemType::NONE;

protected:
    void Awake() override;
    void Start() override;

private:
    Services m_services;
};

} // namespace Torvane::Rewards
