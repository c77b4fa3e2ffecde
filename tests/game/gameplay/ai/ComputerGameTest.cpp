/*
 * Plays two whole computer games, at level indexes 0 and 3, and checks both ends with the oracle.
 */
#include "GameOracle.h"

#include <gtest/gtest.h>

namespace {

using Torvane::Testing::ComputerGameTest;

TEST_F(ComputerGameTest, AtALowAndAMiddleLevelTheGameEndsAsTheOracleJudges) {
    AddAIManager();
    m_gameplay->ChangeGameMode(Torvane::Gameplay::GameMode::HumanVSAI);
    for (const int level : {0, 3}) PlayToTheEnd(level);
}

} // namespace
