#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

namespace Torvane::Utility::Randomness {

// Weighted random choice. Every draw takes an explicit engine so that callers and tests control the seed.
class RandomUtil {
public:
    using Engine = std::mt19937_64;

    // Index drawn with probability weight / sum; a weight of 0 is never chosen while any weight is positive.
    // -1 for an empty array.
    static int ChooseWeightedIndex(std::span<const float> weights, Engine& rng);

    // Raises std::invalid_argument when the arrays differ in length or are empty.
    template <class T>
    static const T& ChooseWeightedValue(std::span<const T> values, std::span<const float> weights,
                                        Engine& rng) {
        if (values.size() != weights.size())
            throw std::invalid_argument("Weights array size doesn't match values array size");
        if (values.empty()) throw std::invalid_argument("Weights array is empty");
        return values[static_cast<std::size_t>(ChooseWeightedIndex(weights, rng))];
    }

    template <class T>
    static const T& ChooseWeightedValue(std::span<const T> values,
                                        const std::function<float(const T&)>& weightFunc, Engine& rng) {
        std::vector<float> weights;
        weights.reserve(values.size());
        for (const T& value : values) weights.push_back(weightFunc(value));
        return ChooseWeightedValue(values, std::span<const float>(weights), rng);
    }

    // A uniform value in [0, 1): the closed interval could land exactly on the sum and pick a trailing zero
    // weight.
    static double Uniform01(Engine& rng);
};

} // namespace Torvane::Utility::Randomness
