#pragma once

#include "engine/ChessBoard.h"
#include "game/gameplay/core/EndGameResult.h"

#include <cstdint>
#include <span>

namespace Torvane::Gameplay::Core {

// The rules by which a position ends the game.
struct EndGameRules {
    // Light and dark squares (bit n = engine square n).
    static constexpr std::uint64_t LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;
    static constexpr std::uint64_t DARK_SQUARES = 0xAA55AA55AA55AA55ULL;

    // The state of the board's position. `sideHasMoves`: the side to move has a legal move. `repetitions`:
    // the hash after each played move, the current position's own entry included. The winner of a mate is
    // the side that moved; every other state has winner 0.
    static EndGameState Judge(const TorvaneEngine::ChessBoard& board, bool sideHasMoves,
                              std::span<const std::uint64_t> repetitions, std::uint8_t& winner);
    // Only kings; only kings and bishops all on squares of one colour; only kings and knights.
    static bool IsInsuffitientMaterial(const TorvaneEngine::ChessBoard& board);
    static int CountRepetitions(std::uint64_t hash, std::span<const std::uint64_t> repetitions);
};

} // namespace Torvane::Gameplay::Core
