#pragma once

#include "platform/core/Vector.h"

#include <array>
#include <cstdint>

namespace Torvane::Platform {

// A seedable pseudo-random source (xoshiro256**), the same sequence on every machine for one seed.
// Not thread-safe: give each thread its own.
class Random {
public:
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    // Uniform in min .. maxExclusive - 1; min when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in min .. maxInclusive.
    float Range(float min, float maxInclusive);
    // Uniform in 0 .. 1, both included.
    float Value();
    // Uniform over the disc of radius 1.
    Vector2 InsideUnitCircle();

    // The process-wide source for game code that needs no seed of its own; main thread only. Seeded from
    // the clock at first use; tests seed it for repeatable runs.
    static Random& Shared();
    static void SeedShared(std::uint64_t seed);

private:
    std::array<std::uint64_t, 4> m_state{};
};

} // namespace Torvane::Platform
