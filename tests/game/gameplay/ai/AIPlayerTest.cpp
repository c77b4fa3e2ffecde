/*
 * Plays a human against the computer player in simulated time and checks what happens when a
 * search's answer is no longer wanted or does not come. Games start from a fixed middle-game
 * position, fed in through the puzzle source. The computer's first move is random, so a test has
 * to play two human moves before a search is involved. Then it resets, stops, moves on or lets the
 * search fail, and reads the history, the view, the log and the callbacks.
 */
#include "game/gameplay/core/ControllerFixture.h"

#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Gameplay::GameMode;
using Gameplay::AI::AIPlayer;
using Gameplay::Core::ChessFENProvider;
using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;
using Testing::TestController;
using Testing::TestHuman;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIResults;
using TorvaneEngine::AI::EvaluationLevel;

// A middle-game position the opening book does not know.
constexpr const char* MIDDLE_GAME = "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10";

// The engine's search, kept shallow so that deep levels and hints answer quickly in the tests.
AIResults ShallowSearch(int, EvaluationLevel level) {
    // The requested depth is ignored and 2 is searched instead; only the evaluation level is
    // passed on.
    return TorvaneEngine::AI::AIController::GetBestMove(2, level, TorvaneEngine::AI::SearchType::FixedDepth);
}

AIResults FailingSearch(int, EvaluationLevel) {
    throw std::runtime_error("board broke");
}

class AIPlayerTest : public Testing::ControllerFixture {
protected:
    void TearDown() override {
        // The source is set through a static call and would otherwise stay in place for the next
        // test.
        ChessFENProvider::SetPuzzleSource({});
        ControllerFixture::TearDown();
    }

    void StartFrom(const char* fen) {
        // The puzzle mode is what makes a new game take its position from the source set below.
        m_gameplay->ChangeGameMode(GameMode::Puzzles);
        const std::string text = fen;
        // The lambda owns a copy of the text, so it does not depend on the caller's pointer later
        // on.
        ChessFENProvider::SetPuzzleSource([text] { return std::string(text); });
    }

    // The local human plays White against the computer.
    std::pair<std::shared_ptr<TestHuman>, std::shared_ptr<AIPlayer>>
    HumanAgainstComputer(TestController& controller) {
        auto human = std::make_shared<TestHuman>();
        auto computer = std::make_shared<AIPlayer>();
        controller.useAI = true;
        // The first entry plays White and the second Black, whereas sideToMove() gives 1 for
        // White.
        controller.config = {human, computer};
        return {human, computer};
    }
};

TEST_F(AIPlayerTest, AResetOrStopWhileTheComputerThinksOrWaitsLetsNoMoveIntoTheNewGame) {
    AddAIManager(&ShallowSearch);
    StartFrom(MIDDLE_GAME);
    SetLevel(0);
    for (const bool stop : {false, true}) {
        for (const double at : {0.3, 1.0, 2.0}) { // waiting to search, holding the found move, just before it
            auto& controller = MakeController();
            auto [human, computer] = HumanAgainstComputer(controller);
            ASSERT_TRUE(Start(controller));
            // The computer's first move is a random one; its second one comes from a search.
            ASSERT_TRUE(Play(controller, "a2a3"));
            // The side to move is 1 again once the computer has replied, so this waits for its
            // random move.
            ASSERT_TRUE(harness.RunUntil([&] { return controller.sideToMove() == 1; }, 1000));
            ASSERT_TRUE(Play(controller, "b2b3"));
            harness.RunFor(at);
            // The three moves are a2a3, the reply and b2b3; a fourth would mean that the chosen
            // moment came too late to test a pending move.
            ASSERT_EQ(controller.historyCount(), 3) << "the computer has not moved yet at " << at;
            const std::size_t shown = m_view.shownMoves.size();
            if (stop) {
                controller.StopGame(false);
            } else {
                controller.ResetGame();
            }
            // Five seconds are longer than the waits tried above, so a move left over from the old
            // game would land within them.
            harness.RunFor(5.0);
            EXPECT_EQ(controller.historyCount(), 0) << stop << " " << at;
            EXPECT_EQ(m_view.shownMoves.size(), shown) << stop << " " << at;
            EXPECT_FALSE(computer->IsThinking());
            if (stop) {
                // Stopping with false keeps the game's three moves in the saved data, although the
                // controller's own history is empty.
                EXPECT_EQ(Data::DataManager::gamesData().Find(0).moves.size(), 3U);
            } else {
                EXPECT_EQ(controller.sideToMove(), 1);
                EXPECT_TRUE(Play(controller, "h2h3")) << "the new game takes the human's move";
                harness.RunFor(3.0);
                // The two moves are the human's h2h3 and the computer's reply, so the reset has
                // not left the computer stuck.
                EXPECT_EQ(controller.historyCount(), 2) << "and the computer answers in the new game";
            }
            // The controller goes before the next pass, so the six combinations do not share one.
            controller.StopGame(true);
            controller.GetGameObject().Destroy();
            harness.Step();
        }
    }
}

TEST_F(AIPlayerTest, AHintForAPositionThatIsGoneIsDroppedAndNotPaid) {
    AddAIManager(&ShallowSearch);
    StartFrom(MIDDLE_GAME);
    auto& controller = MakeController();
    controller.useAI = true; // hints search the AI's board, which follows the game
    auto players = TwoHumans(controller);
    ASSERT_TRUE(Start(controller));

    std::vector<std::uint16_t> hints;
    int failures = 0;
    // The hint belongs to the position before a2a3, so its answer must reach the failure callback
    // and not the success one.
    controller.RequestHintMove([&](std::uint16_t move) { hints.push_back(move); }, [&] { ++failures; });
    ASSERT_TRUE(Play(controller, "a2a3")); // the player moves before the hint arrives
    harness.RunFor(1.0);
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(failures, 1);

    // With no move in between, the same request succeeds, and the failure count stays at 1 from
    // the first time.
    controller.RequestHintMove([&](std::uint16_t move) { hints.push_back(move); }, [&] { ++failures; });
    harness.RunFor(1.0);
    ASSERT_EQ(hints.size(), 1U);
    EXPECT_TRUE(controller.IsLegalMove(hints[0]));
    EXPECT_EQ(failures, 1);
}

TEST_F(AIPlayerTest, AFailedSearchIsAskedAgainAndThenTheTurnEndsWithALegalMove) {
    AddAIManager(&FailingSearch);
    StartFrom(MIDDLE_GAME);
    // The highest index is chosen, yet the forced failure makes the outcome independent of the
    // level.
    SetLevel(9);
    auto& controller = MakeController();
    auto [human, computer] = HumanAgainstComputer(controller);
    ASSERT_TRUE(Start(controller));
    Platform::LogCapture log;
    ASSERT_TRUE(Play(controller, "a2a3"));
    ASSERT_TRUE(harness.RunUntil([&] { return controller.sideToMove() == 1; }, 1000));
    EXPECT_TRUE(log.Contains("[AI] Initial random move: ")) << "the first move needs no search";
    ASSERT_TRUE(Play(controller, "b2b3"));
    ASSERT_TRUE(harness.RunUntil([&] { return controller.sideToMove() == 1; }, 1000)) << "the turn ended";
    // The four moves are a2a3, a random one, b2b3 and another random one, played after two failed
    // attempts.
    EXPECT_EQ(controller.historyCount(), 4);
    EXPECT_TRUE(log.Contains("[AI] search attempt 1 gave no move"));
    EXPECT_TRUE(log.Contains("[AI] search attempt 2 gave no move"));
    EXPECT_TRUE(log.Contains("[AI] Random move after a failed search: "));
    EXPECT_FALSE(m_view.loading) << "the loading indicator went away";

    int failures = 0;
    bool answered = false;
    // A hint has no random move to fall back on, so the failing search ends in its failure
    // callback.
    controller.RequestHintMove([&](std::uint16_t) { answered = true; }, [&] { ++failures; });
    harness.RunFor(0.5);
    EXPECT_FALSE(answered);
    EXPECT_EQ(failures, 1) << "a failed hint gives its button back";
}

} // namespace
