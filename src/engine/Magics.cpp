/*
 * Finds magic multipliers by trial. FindMagicNumber lists the blocker subsets of a square's mask
 * with the attack set of each, then tries random multipliers until no two subsets with different
 * attacks share an index.
 */
#include "engine/Magics.h"

#include "engine/MovePattern.h"
#include "engine/PseudoRandom.h"

#include <bit>
#include <vector>

namespace TorvaneEngine {

std::uint64_t Magics::FindMagicNumber(std::uint8_t square, int bitCount, std::uint8_t piece) {
    constexpr int MAX_CANDIDATES = 100'000'000;
    const std::uint64_t mask = MovePattern::GetSlidingBlockerMask(square, piece);
    // The upper limit keeps the tables at 4096 entries or fewer. bitCount should equal the number
    // of mask bits: with a smaller one, the higher mask bits appear in no subset. 0 also reports a
    // failed search.
    if (mask == 0 || bitCount <= 0 || bitCount > 12) return 0;

    const int variations = 1 << bitCount;
    std::vector<std::uint64_t> subsets(static_cast<std::size_t>(variations));
    std::vector<std::uint64_t> attacks(static_cast<std::size_t>(variations));
    for (int i = 0; i < variations; ++i) {
        subsets[i] = GetMagicBlockerBoardVariation(i, bitCount, mask);
        attacks[i] = MovePattern::ComputeSlidingAttacks(square, piece, subsets[i]);
    }

    std::vector<std::uint64_t> used(static_cast<std::size_t>(variations));
    for (int candidate = 0; candidate < MAX_CANDIDATES; ++candidate) {
        const std::uint64_t magic = PseudoRandom::GenerateMagicNumber();
        // Too few bits in the top byte spread the indices badly; skip such candidates cheaply.
        if (std::popcount((mask * magic) & 0xFF00000000000000ULL) < 6) continue;
        // Slots filled by the previous candidate would otherwise count as collisions.
        std::fill(used.begin(), used.end(), 0);
        bool fits = true;
        for (int i = 0; i < variations && fits; ++i) {
            // Two subsets may share a slot when their attacks are equal, as happens when they
            // differ only behind the first blocker.
            auto& slot = used[static_cast<std::size_t>(GetMagicIndex(subsets[i], magic, bitCount))];
            // Attack sets are never empty, so 0 marks a free slot.
            if (slot == 0)
                slot = attacks[i];
            else
                fits = slot == attacks[i];
        }
        if (fits) return magic;
    }
    return 0;
}

} // namespace TorvaneEngine
