/*
 * Checks the opening book that supplies the computer's first moves, once with the shipped file and
 * once with an empty assets folder. Init loads the book into static state, and GetBookMove then
 * looks up a board, with 0 meaning that the book has no move.
 */
#include "game/gameplay/ai/AIBook.h"

#include "engine/ChessBoard.h"
#include "fixtures/TempFolder.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"

#include <gtest/gtest.h>

namespace {

using namespace Torvane;
using Gameplay::AI::AIBook;

TEST(AIBookTest, TheShippedBookAnswersTheStartPositionWithALegalMove) {
    Platform::HeadlessHarness harness;
    // The capture starts before Init so that a warning raised while loading is seen.
    Platform::LogCapture log;
    AIBook::Init();
    EXPECT_GT(AIBook::openingBook().Count(), 0);
    EXPECT_FALSE(log.Contains("no opening book", Platform::LogLevel::Warning));

    TorvaneEngine::ChessBoard board;
    board.LoadPosition();
    const std::uint16_t move = AIBook::GetBookMove(board);
    ASSERT_NE(move, 0);
    // The move is tried on a copy, since MakeMove changes the board it is called on.
    TorvaneEngine::ChessBoard check = board;
    EXPECT_TRUE(check.MakeMove(move));
    // A position far from any opening has no book move.
    board.LoadPosition("8/8/3k4/8/8/4K3/8/7R w - - 0 60");
    EXPECT_EQ(AIBook::GetBookMove(board), 0);
}

TEST(AIBookTest, AMissingBookLeavesItEmptyWithAWarning) {
    Platform::HeadlessHarness harness;
    Testing::TempFolder assets;
    // The folder must be switched before Init, which looks for the book there.
    Platform::Paths::SetAssetsFolder(assets.Path());
    Platform::LogCapture log;
    AIBook::Init();
    EXPECT_TRUE(log.Contains("[AI] no opening book file found!", Platform::LogLevel::Warning));
    EXPECT_EQ(AIBook::openingBook().Count(), 0);
    TorvaneEngine::ChessBoard board;
    board.LoadPosition();
    EXPECT_EQ(AIBook::GetBookMove(board), 0);
}

} // namespace
