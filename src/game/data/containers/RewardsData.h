#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/StoredList.h"
#include "game/utility/CooldownData.h"

namespace Torvane::Data {

// The kind of a prize or reward item.
enum class GameItemType : std::int32_t { NONE = 0, HINT = 1 };

// The cool-down of one reward offer.
struct RewardItemData {
    Utility::TimeOfDay::CooldownData cooldown;
    GameItemType itemType = GameItemType::NONE;

    RewardItemData() = default;
    RewardItemData(Utility::TimeOfDay::CooldownData cd, GameItemType type)
        : cooldown(std::move(cd)), itemType(type) {}

    bool IsValid() const { return itemType != GameItemType::NONE && cooldown.IsValid(); }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("cooldown", self.cooldown);
        visit("itemType", self.itemType);
    }
};

class RewardsData final : public IDataContainer {
public:
    static constexpr std::string_view FileName = "rewardsData";

    void Load() override;
    void Save() override;
    void ResetData() override { m_rewardItems.clear(); }

    // The entry of that type, or an empty one (type NONE, empty cool-down).
    RewardItemData GetRewardItem(GameItemType itemType) const;
    // NONE is ignored.
    void SetRewardItem(GameItemType itemType, const Utility::TimeOfDay::CooldownData& cooldown);
    const std::vector<RewardItemData>& Items() const { return m_rewardItems; }

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(FileName, self.m_droppedElementsOnLoad);
        Json::VisitStoredList(visit, "m_rewardItems", self.m_rewardItems, Json::StoredList::Keyed);
    }

private:
    std::vector<RewardItemData> m_rewardItems;
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
