#pragma once

#include <array>
#include <cstdint>

namespace TorvaneEngine::AI {

// Pawn-structure and king-zone masks of the two top evaluations (a8 = 0, rows counted from rank 8).
struct AIBoardData {
    using Masks = std::array<std::uint64_t, 64>;

    static const Masks& Isolated_masks();
    // Indexed by colour (0 Black, 1 White), then square.
    static const std::array<Masks, 2>& Passed_masks();
    static const std::array<Masks, 2>& King_zone_masks();

    static std::uint64_t ComputeKingZone(int square, int player);
};

} // namespace TorvaneEngine::AI
