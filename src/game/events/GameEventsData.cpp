/*
 * Holds the uncollected prizes, loads and saves them, and runs the one pending collect action.
 * Lookups and removals match entries through the ByEvent predicate, and SetReward and
 * DropDuplicates use it to keep a single entry per event.
 */
#include "game/events/GameEventsData.h"

#include <algorithm>

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::GameEvents {

namespace {
auto ByEvent(GameEvent event) {
    return [event](const GameEventReward& reward) { return reward.targetEvent == event; };
}
} // namespace

void GameEventsData::Load() {
    (void)Data::SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
    // Set whatever the load returned, so it means tried, not succeeded.
    m_loaded = true;
}

void GameEventsData::Save() {
    (void)Data::SaveFiles::SaveToFile(FILE_NAME, *this);
}

void GameEventsData::ResetData() {
    m_rewards.clear();
    m_onProcessEventReward = {};
}

GameEventReward GameEventsData::GetReward(GameEvent event) const {
    const GameEventReward* found = Data::FindRecord(m_rewards, ByEvent(event));
    return found ? *found : GameEventReward{};
}

void GameEventsData::SetReward(const GameEventReward& reward) {
    if (!reward.IsValid()) return;
    Data::ReplaceOrAppend(m_rewards, ByEvent(reward.targetEvent), reward);
}

void GameEventsData::RemoveReward(GameEvent event) {
    std::erase_if(m_rewards, ByEvent(event));
}

int GameEventsData::GetRewardIndex(GameEvent event) const {
    const auto it = std::find_if(m_rewards.begin(), m_rewards.end(), ByEvent(event));
    return it == m_rewards.end() ? -1 : static_cast<int>(it - m_rewards.begin());
}

void GameEventsData::OnProcessEventRewardAction() {
    // Taken out and cleared before the call, so the action can set a successor without losing it,
    // and a nested call finds nothing to run.
    const std::function<void()> action = std::move(m_onProcessEventReward);
    m_onProcessEventReward = {};
    if (action) action();
}

void GameEventsData::DropDuplicates() {
    std::vector<GameEventReward> kept;
    // Goes in stored order: of two HorseRace entries with quantities 5 and 9, the one listed first
    // stays.
    for (const GameEventReward& reward : m_rewards)
        if (std::none_of(kept.begin(), kept.end(), ByEvent(reward.targetEvent))) kept.push_back(reward);
    m_rewards = std::move(kept);
}

} // namespace Torvane::GameEvents
