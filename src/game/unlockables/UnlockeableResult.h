/*
 * Holds a snapshot of the unlock progress after a game, with the bar before and after, the amounts
 * behind it and any gift. The controller fills it in one call, and readers take the values through
 * the getters.
 */
#pragma once

#include <string>

namespace Torvane::Unlockeables {

class UnlockeableBase;

// What the last won game did to the unlock progress, for the game overview's bar and gift.
class UnlockeableResult {
public:
    float previousBarProgress() const { return m_previousBarProgress; }
    float currentBarProgress() const { return m_currentBarProgress; }
    bool hasReward() const { return m_hasReward; }
    const std::string& rewardIcon() const { return m_rewardIcon; }
    int rewardAmount() const { return m_rewardAmount; }
    int rewardUnlockLevel() const { return m_rewardUnlockLevel; }
    int currentProgressAmount() const { return m_currentProgressAmount; }
    int maxProgressAmount() const { return m_maxProgressAmount; }
    bool isProgressCompleted() const { return m_isProgressCompleted; }
    // A level of -1 marks that nothing is left to unlock. A cleared result holds 0 and so answers
    // true.
    bool HasMoreUnlockables() const { return m_rewardUnlockLevel >= 0; }

    void SetData(const UnlockeableBase* unlockeable, std::string icon, float previousProgress,
                 float currentProgress, int claimedQuantity, int unlockLevel, int currentAmount,
                 int maxAmount, bool hasReward);
    // Assigning a fresh object resets each field to its initialiser below, so a new field needs
    // one too.
    void Clear() { *this = UnlockeableResult{}; }

private:
    float m_previousBarProgress = 0.0F;
    float m_currentBarProgress = 0.0F;
    bool m_hasReward = false;
    std::string m_rewardIcon;
    // Stays 0 when the progress moved without a gift.
    int m_rewardAmount = 0;
    int m_rewardUnlockLevel = 0;
    int m_currentProgressAmount = 0;
    int m_maxProgressAmount = 0;
    // Derived in SetData by comparing the current and maximum amounts, not passed in.
    bool m_isProgressCompleted = false;
};

} // namespace Torvane::Unlockeables
