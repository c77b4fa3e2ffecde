/*
 * Numbers the kinds of game, with -1 for none selected.
 */
#pragma once

#include <cstdint>

namespace Torvane::Gameplay {

enum class GameMode : std::int32_t {
    None = -1,
    HumanVSHuman = 0,
    HumanVSAI = 1,
    Puzzles = 2,
    LearningLessons = 3,
};

} // namespace Torvane::Gameplay
