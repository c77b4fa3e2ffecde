#pragma once

#include <string>

namespace Torvane::Unlockeables {

// A reward opened by wins against the computer. Levels are the total wins plus 1; the progress bar runs
// from the initial level to the unlock level.
class UnlockeableBase {
public:
    virtual ~UnlockeableBase() = default;

    // The reward's image (an asset name).
    const std::string& Icon() const { return m_icon; }
    void SetIcon(std::string icon) { m_icon = std::move(icon); }

    // Grants the reward and reports its amount.
    virtual void Claim(int& amount) = 0;
    virtual void OnPostProcessClaim() {}
    virtual int UnlockLevel() = 0;
    virtual int InitialLevel() = 0;

    // 0 when the two levels are equal, else (level - 1 - initial) / (unlock - initial) clamped to 0..1.
    float GetUnlockProgress(int level);
    int GetCurrentProgressAmmount(int level) { return level - 1 - InitialLevel(); }
    int GetMaxProgressAmmount() { return UnlockLevel() - InitialLevel(); }

protected:
    UnlockeableBase() = default;
    UnlockeableBase(const UnlockeableBase&) = default;
    UnlockeableBase& operator=(const UnlockeableBase&) = default;

private:
    std::string m_icon;
};

} // namespace Torvane::Unlockeables
