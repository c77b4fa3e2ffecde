#include "game/utility/RandomUtil.h"

namespace Torvane::Utility::Randomness {

double RandomUtil::Uniform01(Engine& rng) {
    // 53 random bits scaled by 2^-53: strictly below 1.
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

int RandomUtil::ChooseWeightedIndex(std::span<const float> weights, Engine& rng) {
    if (weights.empty()) return -1;
    double sum = 0.0;
    for (float w : weights) sum += w;
    double r = Uniform01(rng) * sum;
    int lastPositive = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] > 0.0F) lastPositive = static_cast<int>(i);
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    // Rounding can leave r at the very end of the range: fall back on the last weight that can be chosen.
    return lastPositive >= 0 ? lastPositive : static_cast<int>(weights.size()) - 1;
}

} // namespace Torvane::Utility::Randomness
