#pragma once

#include <array>

#include "game/unlockables/UnlockeableBase.h"
#include "game/utility/RandomUtil.h"

namespace Torvane::Unlockeables {

// One to five hints every five wins against the computer, on the unlock level of the unlockables
// container. The stored level is worked out again whenever the wins have passed it without a claim or
// fell below its initial level (a statistics reset), so the bar never counts below zero and the gift never
// comes late. Needs the data manager.
class HintsUnlockeable final : public UnlockeableBase {
public:
    static constexpr std::array<int, 5> CLAIM_VALUES{1, 2, 3, 4, 5};
    static constexpr std::array<float, 5> CLAIM_WEIGHTS{0.4F, 0.3F, 0.15F, 0.1F, 0.05F};
    static constexpr int LEVELS_TO_UNLOCK = 5;

    explicit HintsUnlockeable(std::uint64_t seed);

    void Claim(int& amount) override;
    void OnPostProcessClaim() override;
    int UnlockLevel() override;
    int InitialLevel() override { return UnlockLevel() - LEVELS_TO_UNLOCK; }

private:
    Utility::Randomness::RandomUtil::Engine m_rng;
};

} // namespace Torvane::Unlockeables
