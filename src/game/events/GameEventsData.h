#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/StoredList.h"
#include "game/events/GameEventTypes.h"

namespace Torvane::GameEvents {

// The prizes won and not yet collected, at most one per event ("events_data"). Callers save it after their
// changes. Main thread only.
class GameEventsData final : public Data::IDataContainer {
public:
    static constexpr std::string_view FILE_NAME = "events_data";

    GameEventsData() { ResetData(); }

    void Load() override;
    void Save() override;
    // Empties the list and forgets the collect action.
    void ResetData() override;

    // The entry of that event, or the all-zero record.
    GameEventReward GetReward(GameEvent event) const;
    bool RewardExists(GameEvent event) const { return GetReward(event).IsValid(); }
    // Replaces the entry of the same event, else appends. An invalid reward is ignored.
    void SetReward(const GameEventReward& reward);
    void RemoveReward(GameEvent event);
    int GetRewardIndex(GameEvent event) const;
    const std::vector<GameEventReward>& Rewards() const { return m_rewards; }

    // What collecting a prize does (the race pays and closes); memory only. One action at a time: setting it
    // again replaces it, so a prize is never paid twice by a doubled subscription.
    void SetProcessEventRewardAction(std::function<void()> action) {
        m_onProcessEventReward = std::move(action);
    }
    void ClearProcessEventRewardAction() { m_onProcessEventReward = {}; }
    bool HasProcessEventRewardAction() const { return static_cast<bool>(m_onProcessEventReward); }
    // Runs and forgets the action.
    void OnProcessEventRewardAction();

    // Whether Load has run.
    bool IsLoaded() const { return m_loaded; }
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Data::Json::DroppedElements dropped(FILE_NAME, self.m_droppedElementsOnLoad);
        Data::Json::VisitStoredList(visit, "m_rewards", self.m_rewards, Data::Json::StoredList::Keyed);
        if constexpr (Data::Json::IsReading<Self>) self.DropDuplicates();
    }

private:
    // A file with two entries of one event keeps the first: one prize per event.
    void DropDuplicates();

    std::vector<GameEventReward> m_rewards;
    std::function<void()> m_onProcessEventReward;
    bool m_droppedElementsOnLoad = false;
    bool m_loaded = false;
};

} // namespace Torvane::GameEvents
