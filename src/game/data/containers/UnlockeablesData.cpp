/*
 * Works out the win count at which the next hint unlock comes and caches it in the saved record. A
 * cached -1 means not computed yet: the first read fills it, while the update methods recompute it
 * every time, and both save at once. Wins come from the bound progress container and count as 0
 * when none is bound.
 */
#include "game/data/containers/UnlockeablesData.h"

#include <algorithm>

#include "game/data/containers/PlayerProgress.h"
#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void UnlockeablesData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
}

void UnlockeablesData::Save() {
    (void)SaveFiles::SaveToFile(FILE_NAME, *this);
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
    // Wide arithmetic: a win count read from a file may sit near the int32 limit.
    const std::int64_t wins = std::max(0, totalWins);
    const std::int64_t step = N_LEVELS_TO_UNLOCK;
    // With 10 wins, restoring gives (10 + 4) / 5 * 5 = 10 and advancing gives (10 / 5 + 1) * 5 =
    // 15. With 0 wins the rounding gives 0, which the max lifts to 5.
    const std::int64_t next =
        restore ? std::max(step, (wins + step - 1) / step * step) : (wins / step + 1) * step;
    // For 2147483647 wins the next multiple is 2147483650, which does not fit an int32, so the
    // result stops at INT32_MAX.
    return static_cast<int>(std::min<std::int64_t>(next, INT32_MAX));
}

} // namespace Torvane::Data
