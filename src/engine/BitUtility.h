#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace TorvaneEngine {

// Bit operations on 64-bit boards; bit n stands for square n.
struct BitUtility {
    static constexpr std::uint64_t DE_BRUIJN = 0x03F79D71B4CB0A89ULL;

    // The De Bruijn bit-scan table for DE_BRUIJN, derived from the constant itself.
    static constexpr std::array<std::uint8_t, 64> BitScanValues = [] {
        std::array<std::uint8_t, 64> table{};
        for (unsigned i = 0; i < 64; ++i)
            table[((std::uint64_t{1} << i) * DE_BRUIJN) >> 58] = static_cast<std::uint8_t>(i);
        return table;
    }();

    static constexpr bool ContainsBit(std::uint64_t bitboard, int index) {
        return ((bitboard >> (static_cast<unsigned>(index) & 63U)) & 1U) != 0;
    }
    static constexpr void SetBit(std::uint64_t& bitboard, int index) {
        bitboard |= std::uint64_t{1} << (static_cast<unsigned>(index) & 63U);
    }
    static constexpr void PopBit(std::uint64_t& bitboard, int square) {
        bitboard &= ~(std::uint64_t{1} << (static_cast<unsigned>(square) & 63U));
    }
    static constexpr std::uint8_t CountBits(std::uint64_t bitboard) {
        return static_cast<std::uint8_t>(std::popcount(bitboard));
    }
    static constexpr std::uint64_t LS1B(std::uint64_t bitboard) { return bitboard & (~bitboard + 1); }
    static constexpr void RemoveLS1B(std::uint64_t& bitboard) { bitboard &= bitboard - 1; }
    // The same square as the De Bruijn lookup through BitScanValues (an empty board gives 0), by the
    // processor's bit scan, which is measurably faster in move generation.
    static constexpr std::uint8_t GetLS1BIndex(std::uint64_t bitboard) {
        return static_cast<std::uint8_t>(std::countr_zero(bitboard) & 63);
    }
};

} // namespace TorvaneEngine
