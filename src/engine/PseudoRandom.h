#pragma once

#include <cstdint>

namespace TorvaneEngine {

// The fixed-seed xorshift generator behind the Zobrist keys and the magic finder.
class PseudoRandom {
public:
    static constexpr std::uint32_t original_seed = 0x6B8B4567U;

    static std::uint32_t Random() { return Next(seed); }
    static std::uint64_t Random64() { return Next64(seed); }
    // A sparse candidate for the magic finder.
    static std::uint64_t GenerateMagicNumber() { return Random64() & Random64() & Random64(); }
    static void ResetSeed() { seed = original_seed; }

    // The same steps on caller-held state, so key tables can be built at compile time.
    static constexpr std::uint32_t Next(std::uint32_t& state) {
        std::uint32_t x = state;
        x ^= x << 13;
        x ^= x << 17;
        x ^= x >> 5;
        state = x;
        return x;
    }
    static constexpr std::uint64_t Next64(std::uint32_t& state) {
        const std::uint64_t r1 = Next(state) & 0xFFFFU;
        const std::uint64_t r2 = Next(state) & 0xFFFFU;
        const std::uint64_t r3 = Next(state) & 0xFFFFU;
        const std::uint64_t r4 = Next(state) & 0xFFFFU;
        return r1 | (r2 << 16) | (r3 << 32) | (r4 << 48);
    }

private:
    static inline std::uint32_t seed = original_seed;
};

} // namespace TorvaneEngine
