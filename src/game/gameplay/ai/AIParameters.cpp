/*
 * Holds the table of computer levels and maps a selected index onto it. Both lookups clamp first,
 * so an index outside 0 to 9 reads as the nearest end instead of leaving the array.
 */
#include "game/gameplay/ai/AIParameters.h"

#include <algorithm>

namespace Torvane::Gameplay::AI {

const std::array<AILevel, AIParameters::LEVEL_COUNT>& AIParameters::Levels() {
    using enum EvaluationLevel;
    // Built once, on the first call, so references to its levels stay valid between turns.
    static const std::array<AILevel, LEVEL_COUNT> levels{{
        {"difficulty_name_1_upper", VeryBeginner, 1},
        {"difficulty_name_2_upper", VeryBeginner, 3},
        {"difficulty_name_3_upper", Beginner, 3},
        {"difficulty_name_4_upper", Basic, 4},
        {"difficulty_name_5_upper", Intermediate, 4},
        {"difficulty_name_6_upper", Intermediate, 7},
        {"difficulty_name_7_upper", Intermediate, 8},
        {"difficulty_name_8_upper", Advanced, 8},
        {"difficulty_name_9_upper", GrandMaster, 8},
        {"difficulty_name_10_upper", GrandMaster, 9},
    }};
    return levels;
}

const AILevel& AIParameters::LevelAt(int index) {
    return Levels()[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(LEVEL_COUNT) - 1))];
}

// Clamps before stepping down: with the decrease on, 9 becomes 8, 14 becomes 9 and then 8, and 0
// stays 0.
int AIParameters::TurnLevelIndex(int selectedIndex, bool matchDifficultyDecrease) {
    const int index = std::clamp(selectedIndex, 0, static_cast<int>(LEVEL_COUNT) - 1);
    return matchDifficultyDecrease && index > 0 ? index - 1 : index;
}

} // namespace Torvane::Gameplay::AI
