#pragma once

#include <cstdint>
#include <string_view>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/StoredList.h"

namespace Torvane::Data {

class PlayerProgress;

// The win count at which the next hint unlock comes (every N_LEVELS_TO_UNLOCK wins).
class UnlockeablesData final : public IDataContainer {
public:
    static constexpr std::string_view FILE_NAME = "unlockeables";
    static constexpr int N_LEVELS_TO_UNLOCK = 5;

    void Load() override;
    void Save() override;
    void ResetData() override { m_nextHintUnlockLevel = -1; }

    // The wins are read from this progress container; the data manager binds its own.
    void BindProgress(const PlayerProgress* progress) { m_progress = progress; }

    // Computed in the restoring form (and saved) on the first read.
    int NextHintUnlockLevel();
    int PreviousHintUnlockLevel() { return NextHintUnlockLevel() - N_LEVELS_TO_UNLOCK; }
    void UpdateHintUnlockLevel();
    void RestoreUnlockLevel(int& value);
    void UpdateUnlockLevel(int& value);
    // Restoring: the smallest positive multiple of 5 at or above the wins; advancing: strictly above.
    int GetNextUnlockLevel(bool restore) const;
    static int GetNextUnlockLevel(bool restore, int totalWins);

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_nextHintUnlockLevel", self.m_nextHintUnlockLevel);
        // Every computed level is at least N_LEVELS_TO_UNLOCK; anything below reads as not yet computed.
        if constexpr (Json::IsReading<Self>) {
            if (self.m_nextHintUnlockLevel < N_LEVELS_TO_UNLOCK) self.m_nextHintUnlockLevel = -1;
        }
    }

private:
    std::int32_t m_nextHintUnlockLevel = -1;
    const PlayerProgress* m_progress = nullptr;
};

} // namespace Torvane::Data
