/*
 * Numbers the lessons explicitly, so that adding one in the middle does not shift the others;
 * TutorialData keeps one of these values in its saved record.
 */
#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Lessons {

// Which lesson; None marks an empty record.
enum class TutorialID : std::int32_t {
    None = 0,
    MOVES_PAWN = 1,
    MOVES_KNIGHT = 2,
    MOVES_BISHOP = 3,
    MOVES_ROOK = 4,
    MOVES_QUEEN = 5,
    MOVES_KING = 6,
    CAPTURING = 7,
    NOTATION = 8,
    CHECK = 9,
    OUT_OF_CHECK = 10,
    CHECKMATE = 11,
    STALEMATE = 12,
    CASTLING_KING = 13,
    CASTLING_QUEEN = 14,
    PROMOTION = 15,
    EN_PASSANT = 16,
};

} // namespace Torvane::Gameplay::Lessons
