/*
 * Grants a random number of hints as the reward for wins, and keeps the stored unlock level in
 * step with the win total. Claiming adds the hints and saves the user data, and the later
 * post-claim step moves the unlock level on. Reading the level can itself reset the stored data,
 * and InitialLevel() goes through the same read.
 */
#include "game/unlockables/HintsUnlockeable.h"

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "platform/core/Log.h"

namespace Torvane::Unlockeables {

using Data::DataManager;
using Utility::Randomness::RandomUtil;

HintsUnlockeable::HintsUnlockeable(std::uint64_t seed) : m_rng(seed) {}

int HintsUnlockeable::UnlockLevel() {
    Data::UnlockeablesData& data = DataManager::unlockeablesData();
    const int wins = DataManager::playerProgress().GetTotalWins();
    const int stored = data.NextHintUnlockLevel();
    // A stored level of 10 fits 5 to 10 wins, both ends included; 4 or 11 wins cause a reset.
    if (wins <= stored && wins >= stored - LEVELS_TO_UNLOCK) return stored;
    // Unset, the level is worked out from the wins again (and saved) on the next read.
    data.ResetData();
    const int level = data.NextHintUnlockLevel();
    Platform::Log::Info(
        fmt::format("[Unlockeables] hint unlock level {} does not fit {} wins, now {}", stored, wins, level));
    return level;
}

void HintsUnlockeable::Claim(int& amount) {
    const int index = RandomUtil::ChooseWeightedIndex(CLAIM_WEIGHTS, m_rng);
    // A negative index falls back to the first entry, one hint, instead of reading outside the
    // array.
    amount = CLAIM_VALUES[static_cast<std::size_t>(std::max(index, 0))];
    auto& inventory = DataManager::userData().Inventory();
    inventory.Hints(inventory.Hints() + Data::Security::SafeInt(amount));
    DataManager::userData().Save();
}

void HintsUnlockeable::OnPostProcessClaim() {
    DataManager::unlockeablesData().UpdateHintUnlockLevel();
}

} // namespace Torvane::Unlockeables
