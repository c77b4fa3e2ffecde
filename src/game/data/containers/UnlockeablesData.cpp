#include "game/data/containers/UnlockeablesData.h"

#include <algorithm>

#include "game/data/containers/PlayerProgress.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void UnlockeablesData::Load() {
    SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
}

void UnlockeablesData::Save() {
    SaveFiles::SaveToFile(FILE_NAME, *this);
}

int UnlockeablesData::NextHintUnlockLevel() {
    if (m_nextHintUnlockLevel == -1) {
        m_nextHintUnlockLevel = GetNextUnlockLevel(true);
        Save();
    }
    return m_nextHintUnlockLevel;
}

void UnlockeablesData::UpdateHintUnlockLevel() {
    m_nextHintUnlockLevel = GetNextUnlockLevel(false);
    Save();
}

void UnlockeablesData::RestoreUnlockLevel(int& value) {
    value = GetNextUnlockLevel(true);
    Save();
}

void UnlockeablesData::UpdateUnlockLevel(int& value) {
    value = GetNextUnlockLevel(false);
    Save();
}

int UnlockeablesData::GetNextUnlockLevel(bool restore) const {
    return GetNextUnlockLevel(restore, m_progress ? m_progress->GetTotalWins() : 0);
}

int UnlockeablesData::GetNextUnlockLevel(bool restore, int totalWins) {
    const int wins = std::max(0, totalWins);
    if (restore)
        return std::max(N_LEVELS_TO_UNLOCK,
                        (wins + N_LEVELS_TO_UNLOCK - 1) / N_LEVELS_TO_UNLOCK * N_LEVELS_TO_UNLOCK);
    return (wins / N_LEVELS_TO_UNLOCK + 1) * N_LEVELS_TO_UNLOCK;
}

} // namespace Torvane::Data
