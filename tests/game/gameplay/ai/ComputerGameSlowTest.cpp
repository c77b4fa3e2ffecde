/*
 * Plays one whole computer game at level index 9 and checks its end with the oracle.
 */
#include "GameOracle.h"

#include <gtest/gtest.h>

namespace {

using Torvane::Testing::ComputerGameTest;

TEST_F(ComputerGameTest, AtTheTopLevelTheGameEndsAsTheOracleJudges) {
    AddAIManager();
    m_gameplay->ChangeGameMode(Torvane::Gameplay::GameMode::HumanVSAI);
    PlayToTheEnd(9);
}

} // namespace
