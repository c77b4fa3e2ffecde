/*
 * Turns the current win total into a result for the progress bar, and grants a reward when its
 * level has just been reached. The update looks for a reached reward first, then for one still
 * ahead, and otherwise records that none is left. Levels run one above the wins, so the same
 * progress function gives the bar before the last win when passed the wins, and after it when
 * passed the level. The default controller is made on first use and kept in the current runtime
 * state.
 */
#include "game/unlockables/UnlockeablesController.h"

#include <algorithm>

#include "game/core/RuntimeState.h"
#include "game/data/manager/DataManager.h"
#include "game/unlockables/HintsUnlockeable.h"
#include "platform/core/Random.h"

namespace Torvane::Unlockeables {

// With an initial level of 5 and an unlock level of 10, level 8 stands for 7 wins and gives (8 - 1
// - 5) / 5 = 0.4.
float UnlockeableBase::GetUnlockProgress(int level) {
    const int initial = InitialLevel();
    const int unlock = UnlockLevel();
    if (initial == unlock) return 0.0F;
    const float progress = static_cast<float>(level - 1 - initial) / static_cast<float>(unlock - initial);
    // The clamp matters at the start of a stretch: at 5 wins the previous progress would be (5 - 1
    // - 5) / 5 = -0.2, and is shown as 0.
    return std::clamp(progress, 0.0F, 1.0F);
}

void UnlockeableResult::SetData(const UnlockeableBase* /*unlockeable*/, std::string icon,
                                float previousProgress, float currentProgress, int claimedQuantity,
                                int unlockLevel, int currentAmount, int maxAmount, bool hasReward) {
    m_rewardIcon = std::move(icon);
    m_previousBarProgress = previousProgress;
    m_currentBarProgress = currentProgress;
    m_rewardAmount = claimedQuantity;
    m_rewardUnlockLevel = unlockLevel;
    m_currentProgressAmount = currentAmount;
    m_maxProgressAmount = maxAmount;
    m_hasReward = hasReward;
    // 5 of 5 counts as completed, and so does 0 of 0, the amounts recorded when nothing is left.
    m_isProgressCompleted = currentAmount >= maxAmount;
}

namespace {
struct DefaultControllerSlot {
    std::unique_ptr<UnlockeablesController> controller;
};
} // namespace

UnlockeablesController& UnlockeablesController::Default() {
    auto& slot = Utility::CurrentState<DefaultControllerSlot>();
    if (!slot.controller) {
        UnlockeablesDatabase database;
        // Each controller seeds its hint reward from the shared generator, and the reward then
        // draws from its own engine.
        auto hints = std::make_shared<HintsUnlockeable>(Platform::Random::Shared().NextU64());
        hints->SetIcon("ui/icons/hint");
        database.m_unlockeables.push_back(std::move(hints));
        slot.controller = std::make_unique<UnlockeablesController>(std::move(database),
                                                                   std::make_shared<UnlockeableResult>());
    }
    return *slot.controller;
}

// The first match in list order wins. With unlocked set, the level must be exactly one above the
// unlock level, that is, the wins equal it: unlock level 10 matches level 11. Otherwise the reward
// must still be ahead, as for levels up to 10.
UnlockeableBase* UnlockeablesController::GetUnlockeable(int level, bool unlocked) const {
    for (const auto& unlockeable : m_database.ToList()) {
        const int unlockLevel = unlockeable->UnlockLevel();
        if (unlocked ? unlockLevel + 1 == level : level <= unlockLevel) return unlockeable.get();
    }
    return nullptr;
}

void UnlockeablesController::UpdateData() {
    const int wins = std::max(0, Data::DataManager::playerProgress().GetTotalWins());
    const int level = wins + 1;
    if (UnlockeableBase* reached = GetUnlockeable(level, true)) {
        const float previous = reached->GetUnlockProgress(wins);
        const float current = reached->GetUnlockProgress(level);
        // Progress, amounts and level are read before the claim is finished, because
        // OnPostProcessClaim() moves the unlock level and they would then describe the next
        // stretch. At 10 wins of the stretch 5 to 10 the bar goes from 0.8 to 1.
        const int maxAmount = reached->GetMaxProgressAmmount();
        const int currentAmount = wins - reached->InitialLevel();
        const int unlockLevel = reached->UnlockLevel();
        int amount = 0;
        reached->Claim(amount);
        m_result->SetData(reached, reached->Icon(), previous, current, amount, unlockLevel, currentAmount,
                          maxAmount, true);
        reached->OnPostProcessClaim();
        return;
    }
    // Not reached yet: at 7 wins of the same stretch the bar goes from 0.2 to 0.4 and the amounts
    // read 2 of 5, with no gift.
    if (UnlockeableBase* ahead = GetUnlockeable(level, false)) {
        m_result->SetData(ahead, ahead->Icon(), ahead->GetUnlockProgress(wins),
                          ahead->GetUnlockProgress(level), 0, ahead->UnlockLevel(),
                          wins - ahead->InitialLevel(), ahead->GetMaxProgressAmmount(), false);
        return;
    }
    // Nothing is left, so the bar stands full and the level -1 makes HasMoreUnlockables() false.
    m_result->SetData(nullptr, {}, 1.0F, 1.0F, 0, -1, 0, 0, false);
}

} // namespace Torvane::Unlockeables
