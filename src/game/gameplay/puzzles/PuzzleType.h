#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Puzzles {

// The mate length of a puzzle, as a flag value (the number stored in the collection files).
enum class PuzzleType : std::int32_t {
    None = 0,
    MateIn1 = 1,
    MateIn2 = 2,
    MateIn3 = 4,
    MateIn4 = 8,
    MateIn5 = 16,
};

} // namespace Torvane::Gameplay::Puzzles
