#pragma once

#include <cstdint>

namespace TorvaneEngine::AI {

// Marsaglia's xorshift128 in the widely used "FastRandom" form: the AI and the opening book draw from it so
// that a seed fixes every choice.
class FastRandom {
public:
    static constexpr std::uint32_t Y = 842502087U;
    static constexpr std::uint32_t Z = 3579807591U;
    static constexpr std::uint32_t W = 273326509U;
    static constexpr double REAL_UNIT_INT = 1.0 / 2147483648.0;
    static constexpr double REAL_UNIT_UINT = 1.0 / 4294967296.0;

    explicit FastRandom(std::int32_t seed) { Reinitialize(seed); }

    void Reinitialize(std::int32_t seed) { ReinitializeState(static_cast<std::uint32_t>(seed)); }
    // Sets the first state word directly; the book seeds it from an unsigned hash.
    void ReinitializeState(std::uint32_t firstWord);

    // A value in lowerBound .. upperBound - 1; throws std::out_of_range when upperBound < lowerBound.
    std::int32_t Next(std::int32_t lowerBound, std::int32_t upperBound);
    // A value in [0, 1).
    double NextDouble();

private:
    std::uint32_t Step();

    std::uint32_t m_x = 0;
    std::uint32_t m_y = Y;
    std::uint32_t m_z = Z;
    std::uint32_t m_w = W;
};

} // namespace TorvaneEngine::AI
