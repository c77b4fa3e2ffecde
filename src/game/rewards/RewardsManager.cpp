/*
 * Decides whether a rewarded item may be offered and books the player's answer. An offer starts in
 * CanGetReward, which makes the item pending in currentRewardedItem, and ends in CollectReward or
 * DeclineReward, which write a new cool-down, save and clear the pending item. With nothing
 * pending both answers return at once, so a second answer to the same offer changes nothing.
 */
#include "game/rewards/RewardsManager.h"

#include "game/data/manager/DataManager.h"
#include "game/rewards/RewardedAds.h"

namespace Torvane::Rewards {

using Data::DataManager;
using Data::GameItemType;
using Utility::TimeOfDay::CooldownData;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::TimeSpan;

namespace {
// Cool-downs are stored in UTC, read from the runtime's clock.
DateTime UtcNow(const Platform::Component& owner) {
    return DateTime{owner.GetRuntime().UtcNow().time_since_epoch()};
}
} // namespace

void RewardsManager::Awake() {
    RegisterSingleton();
}

void RewardsManager::Start() {
    // The callback is tested before it is called because an empty std::function throws.
    if (m_services.dataReloadRequested && m_services.dataReloadRequested() && DataManager::HasInstance())
        DataManager::rewardsData().ResetData();
}

bool RewardsManager::CanGetReward(GameItemType itemType) {
    if (itemType == GameItemType::NONE || !DataManager::HasInstance()) return false;
    Data::RewardsData& rewards = DataManager::rewardsData();
    const Data::RewardItemData item = rewards.GetRewardItem(itemType);
    if (!item.IsValid()) {
        // The new record has a zero cool-down, yet this ask still answers false; the item is
        // judged from the next ask on.
        rewards.SetRewardItem(itemType, CooldownData(UtcNow(*this), TimeSpan::zero()));
        rewards.Save();
        return false;
    }
    const bool available = item.cooldown.HasExpired(UtcNow(*this)) &&
                           DataManager::userData().Stats().initialGamesPlayed.GetValue() >= 1 &&
                           RewardedAds::IsReady_Rewarded();
    if (available) currentRewardedItem = itemType;
    return available;
}

std::int32_t RewardsManager::GetRewardQuantity() const {
    // An item other than HINT is worth 0, so collecting it renews the cool-down but adds no hints.
    return currentRewardedItem == GameItemType::HINT ? HINT_REWARD_QUANTITY : 0;
}

void RewardsManager::CollectReward() {
    if (currentRewardedItem == GameItemType::NONE || !DataManager::HasInstance()) return;
    DataManager::rewardsData().SetRewardItem(currentRewardedItem,
                                             CooldownData(UtcNow(*this), TimeSpan::zero()));
    auto& inventory = DataManager::userData().Inventory();
    // The quantity depends on the pending item, which must therefore be cleared only after this
    // line.
    inventory.Hints(inventory.Hints() + Data::Security::SafeInt(GetRewardQuantity()));
    DataManager::rewardsData().Save();
    DataManager::userData().Save();
    currentRewardedItem = GameItemType::NONE;
}

void RewardsManager::DeclineReward() {
    if (currentRewardedItem == GameItemType::NONE || !DataManager::HasInstance()) return;
    // A full 24 hours from now, not until the next midnight.
    DataManager::rewardsData().SetRewardItem(currentRewardedItem,
                                             CooldownData(UtcNow(*this), std::chrono::days{1}));
    DataManager::rewardsData().Save();
    currentRewardedItem = GameItemType::NONE;
}

} // namespace Torvane::Rewards
