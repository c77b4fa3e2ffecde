#pragma once

#include <array>
#include <cstdint>

namespace TorvaneEngine {

// Magic multipliers of the sliding-piece tables and the blocker-subset helpers used to build and find them.
// The multipliers were found by tools/magics and are checked exhaustively by the engine tests.
struct Magics {
    static const std::array<std::uint64_t, 64> BISHOP_MAGICS;
    static const std::array<std::uint64_t, 64> ROOK_MAGICS;

    static constexpr int GetMagicIndex(std::uint64_t blockerBoard, std::uint64_t magic, int bitCount) {
        return static_cast<int>((blockerBoard * magic) >> (64 - bitCount));
    }

    // Bit i of index (i < bitCount) keeps the i-th lowest set bit of the mask.
    static constexpr std::uint64_t GetMagicBlockerBoardVariation(int index, int bitCount,
                                                                 std::uint64_t blockerMask) {
        std::uint64_t subset = 0;
        for (int i = 0; i < bitCount && blockerMask != 0; ++i) {
            const std::uint64_t lowest = blockerMask & (~blockerMask + 1);
            if (((static_cast<unsigned>(index) >> i) & 1U) != 0) subset |= lowest;
            blockerMask &= blockerMask - 1;
        }
        return subset;
    }

    // Searches sparse random candidates (PseudoRandom::GenerateMagicNumber) until one maps every blocker
    // subset of the square's mask without a harmful collision. Development tool only; piece is Bishop or
    // Rook.
    static std::uint64_t FindMagicNumber(std::uint8_t square, int bitCount, std::uint8_t piece);
};

} // namespace TorvaneEngine
