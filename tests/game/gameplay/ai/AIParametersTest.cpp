/*
 * Pins the table of difficulty levels and the small rules that read it: how an index outside the
 * table is clamped, how a lowered difficulty picks its row and how deep a hint searches.
 */
#include "game/gameplay/ai/AIParameters.h"

#include <gtest/gtest.h>

namespace {

using Torvane::Gameplay::AI::AIParameters;
using TorvaneEngine::AI::EvaluationLevel;

TEST(AIParametersTest, TheTenLevelsInOrder) {
    using enum EvaluationLevel;
    struct Row {
        const char* name;
        EvaluationLevel level;
        int depth;
    };
    // The number in a name is one higher than the row's index, so "difficulty_name_1_upper" is
    // index 0.
    const Row rows[] = {
        {"difficulty_name_1_upper", VeryBeginner, 1}, {"difficulty_name_2_upper", VeryBeginner, 3},
        {"difficulty_name_3_upper", Beginner, 3},     {"difficulty_name_4_upper", Basic, 4},
        {"difficulty_name_5_upper", Intermediate, 4}, {"difficulty_name_6_upper", Intermediate, 7},
        {"difficulty_name_7_upper", Intermediate, 8}, {"difficulty_name_8_upper", Advanced, 8},
        {"difficulty_name_9_upper", GrandMaster, 8},  {"difficulty_name_10_upper", GrandMaster, 9},
    };
    // The sizes must match before the loop, which indexes both tables with the same counter.
    ASSERT_EQ(AIParameters::Levels().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& level = AIParameters::Levels()[i];
        EXPECT_EQ(level.levelName, rows[i].name) << i;
        EXPECT_EQ(level.evaluationLevel, rows[i].level) << i;
        EXPECT_EQ(level.depth, rows[i].depth) << i;
    }
}

TEST(AIParametersTest, AnIndexPastTheTableReadsAsTheLastLevel) {
    EXPECT_EQ(AIParameters::LevelAt(10).levelName, "difficulty_name_10_upper");
    EXPECT_EQ(AIParameters::LevelAt(255).depth, 9);
    // A negative index is clamped to the first row, not wrapped round to the last.
    EXPECT_EQ(AIParameters::LevelAt(-1).levelName, "difficulty_name_1_upper");
}

TEST(AIParametersTest, TheDifficultyDecreasePlaysOneLevelLowerButNeverBelowTheFirst) {
    EXPECT_EQ(AIParameters::TurnLevelIndex(4, true), 3);
    // From index 4 the turn uses index 3: the evaluation drops from Intermediate to Basic while
    // the depth stays 4.
    EXPECT_EQ(AIParameters::LevelAt(AIParameters::TurnLevelIndex(4, true)).evaluationLevel,
              EvaluationLevel::Basic);
    EXPECT_EQ(AIParameters::LevelAt(AIParameters::TurnLevelIndex(4, true)).depth, 4);
    EXPECT_EQ(AIParameters::TurnLevelIndex(4, false), 4);
    EXPECT_EQ(AIParameters::TurnLevelIndex(0, true), 0);
}

TEST(AIParametersTest, HintsSearchDeeperAboveTheEighthLevel) {
    // Index 7 still gives depth 8, and index 8 gives 9.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(AIParameters::HintDepth(index), index > 7 ? 9 : 8) << index;
    EXPECT_EQ(AIParameters::HINT_EVALUATION_LEVEL, EvaluationLevel::GrandMaster);
}

} // namespace
