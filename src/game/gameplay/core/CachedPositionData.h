#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace Torvane::Gameplay::Data {

// The controller's table of position hashes after each played move.
inline constexpr int REPETITIONS_LENGTH = 512;
using RepetitionTable = std::array<std::uint64_t, REPETITIONS_LENGTH>;

// One entry of the move history: who moved, the move, and the controller's hash table (every entry shares
// it).
struct CachedPositionData {
    std::uint8_t movedColor = 0;
    std::uint16_t LastMove = 0;
    std::shared_ptr<RepetitionTable> repetitions;

    CachedPositionData() = default;
    CachedPositionData(std::uint8_t color, std::uint16_t move, std::shared_ptr<RepetitionTable> table)
        : movedColor(color), LastMove(move), repetitions(std::move(table)) {}
};

} // namespace Torvane::Gameplay::Data
