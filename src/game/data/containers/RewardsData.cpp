/*
 * Moves the reward cool-downs between memory and their save file, and finds or replaces them by
 * item type through the shared list helpers. Setting an entry changes memory only, so Save must
 * follow for it to reach the file.
 */
#include "game/data/containers/RewardsData.h"

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

namespace {
auto ByType(GameItemType type) {
    return [type](const RewardItemData& item) { return item.itemType == type; };
}
} // namespace

void RewardsData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FileName, *this);
}

void RewardsData::Save() {
    (void)SaveFiles::SaveToFile(FileName, *this);
}

RewardItemData RewardsData::GetRewardItem(GameItemType itemType) const {
    const RewardItemData* found = FindRecord(m_rewardItems, ByType(itemType));
    return found ? *found : RewardItemData{};
}

void RewardsData::SetRewardItem(GameItemType itemType, const Utility::TimeOfDay::CooldownData& cooldown) {
    // NONE is also the type of the empty record GetRewardItem returns for a missing entry, so it
    // is not accepted as a key.
    if (itemType == GameItemType::NONE) return;
    ReplaceOrAppend(m_rewardItems, ByType(itemType), RewardItemData{cooldown, itemType});
}

} // namespace Torvane::Data
