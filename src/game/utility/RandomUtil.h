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

    // a = minCurve at a random point of [0, 1), b = maxCurve at another, c = interpolationCurve at t, each
    // clamped to [0, 1]; answers a + (b - a) * c. Any curve type with Evaluate(float) serves.
    template <class Curve>
    static float InterpolateMinMaxCurves(const Curve& minCurve, const Curve& maxCurve,
                                         const Curve& interpolationCurve, float t, Engine& rng) {
        const auto clamp01 = [](float v) { return v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v); };
        const float a = clamp01(minCurve.Evaluate(static_cast<float>(Uniform01(rng))));
        const float b = clamp01(maxCurve.Evaluate(static_cast<float>(Uniform01(rng))));
        const float c = clamp01(interpolationCurve.Evaluate(t));
        return a + (b - a) * c;
    }

    // A uniform value in [0, 1): the closed interval could land exactly on the sum and pick a trailing zero
    // weight.
    static double Uniform01(Engine& rng);
};

} // namespace Torvane::Utility::Randomness
