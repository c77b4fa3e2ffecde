#pragma once

#include "ai/AITypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace Torvane::Gameplay::AI {

using TorvaneEngine::AI::EvaluationLevel;

// One strength level the player can choose: the localisation key of its name, the evaluation and the depth.
struct AILevel {
    std::string levelName;
    EvaluationLevel evaluationLevel = EvaluationLevel::VeryBeginner;
    int depth = 1;

    AILevel() = default;
    AILevel(std::string _levelName, EvaluationLevel _evaluationLevel, int _searchDepth)
        : levelName(std::move(_levelName)), evaluationLevel(_evaluationLevel), depth(_searchDepth) {}
};

// The ten computer levels, indexed by the selected level index of the preferences.
class AIParameters {
public:
    static constexpr std::size_t LEVEL_COUNT = 10;

    static const std::array<AILevel, LEVEL_COUNT>& Levels();
    // The level at an index; an index past the table reads as the last level.
    static const AILevel& LevelAt(int index);
    // The level the computer plays a turn with: one below the selected one while the difficulty decrease
    // holds for it (never below the first level).
    static int TurnLevelIndex(int selectedIndex, bool matchDifficultyDecrease);

    // Hints always use the top evaluation; levels above HINT_DEEP_FROM_LEVEL search one ply deeper.
    static constexpr EvaluationLevel HINT_EVALUATION_LEVEL = EvaluationLevel::GrandMaster;
    static constexpr int HINT_DEEP_FROM_LEVEL = 7;
    static int HintDepth(int selectedIndex) { return selectedIndex > HINT_DEEP_FROM_LEVEL ? 9 : 8; }
};

} // namespace Torvane::Gameplay::AI
