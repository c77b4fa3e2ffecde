// The game played through the finger alone: presses and releases at screen pixels on the headless window,
// each step checked by what the screen shows (the screen on top, its texts, the board's position).

#include "PlaySession.h"

#include "game/data/manager/DataManager.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/LessonPlay.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace Torvane;
using Testing::PlaySession;
using UI::ScreenType;

// What the board shows, read from the play controller (read only: the moves come from taps).
std::string Position() {
    const Gameplay::Core::GameController* controller = Gameplay::Core::GameplayManager::gameplayController();
    return controller != nullptr ? controller->boardFEN() : std::string();
}

std::string Placement() {
    const std::string fen = Position();
    return fen.substr(0, fen.find(' '));
}

class GameFlowTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            for (const Platform::LogLine& line : m_log.Lines()) std::cerr << line.text << "\n";
    }
    Platform::LogCapture m_log;
    Testing::TempFolder m_folder;
    PlaySession m_play{m_folder.Path()};
};

TEST_F(GameFlowTest, TwoPlayersFromTheMenuToAShortMate) {
    ASSERT_TRUE(m_play.Start());
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayLocal"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    ASSERT_TRUE(m_play.WaitFor(
        [] { return Gameplay::Core::GameplayManager::gameplayController()->gameStarted(); }, 2.0));
    m_play.Rest(0.3);
    UI::GameScreen& game = *m_play.Game();
    EXPECT_EQ(game.TurnText(), "White to move");
    EXPECT_EQ(game.BottomPlayerText(), "White");
    EXPECT_EQ(game.TopPlayerText(), "Black");

    // The fool's mate: 1. f3 e5 2. g4 Qh4#.
    m_play.PlayByTaps("f2", "f3");
    EXPECT_EQ(Placement(), "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR");
    EXPECT_EQ(game.TurnText(), "Black to move");
    m_play.PlayByTaps("e7", "e5");
    m_play.PlayByTaps("g2", "g4");
    m_play.PlayByTaps("d8", "h4");
    EXPECT_EQ(Placement(), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR");

    // The ending goes on to the overview (the menu while this build has none), and the game screen is gone
    // from the stack.
    const ScreenType next = m_play.Screens()->GetScreenRef(ScreenType::GameOverview) != nullptr
                                ? ScreenType::GameOverview
                                : ScreenType::MainMenu;
    ASSERT_TRUE(m_play.WaitForTop(next, 4.0));
    const auto& stack = m_play.Screens()->ActiveScreens();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), ScreenType::Game), 0);
    EXPECT_EQ(Data::DataManager::gameOverviewScreenData().Title, "title_win_black");
    m_play.Rest(1.5);
    EXPECT_EQ(m_play.TimesPlayed("win.wav"), 1);

    // The overview's replay opens the finished game on the replay screen, over its first position.
    ASSERT_EQ(next, ScreenType::GameOverview);
    ASSERT_TRUE(m_play.Press(ScreenType::GameOverview, "m_button_main_gameView"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::GameView, 4.0));
    auto* replay = Gameplay::Core::GameplayManager::gameviewController();
    ASSERT_NE(replay, nullptr);
    ASSERT_TRUE(m_play.WaitFor([replay] { return replay->gameStarted(); }, 2.0));
    EXPECT_EQ(replay->historyCount(), 4);
}

// The first puzzle of the easy collection is a mate in one: the opponent's move comes by itself, the
// player's one tap move mates, and the overview says the puzzle is solved.
TEST_F(GameFlowTest, AMateInOnePuzzleFromTheMenu) {
    ASSERT_TRUE(m_play.Start());
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayPuzzles"));
    m_play.Rest(0.5);
    if (m_play.Top() == ScreenType::PuzzlesDifficultySelection) {
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::PuzzlesDifficultySelection));
        ASSERT_TRUE(m_play.Press(ScreenType::PuzzlesDifficultySelection, "m_btn_easy"));
    }
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::PuzzlesLevelSelection));
    ASSERT_TRUE(m_play.Press(ScreenType::PuzzlesLevelSelection, "PuzzleButton_1"));
    ASSERT_TRUE(m_play.WaitFor([this] { return m_play.Top() != ScreenType::PuzzlesLevelSelection; }, 3.0));
    // A new puzzle first says what to find, over the game screen.
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::PuzzleOverviewDialog));
    ASSERT_TRUE(m_play.Press(ScreenType::PuzzleOverviewDialog, "m_okButton"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));

    // The squares to tap are the puzzle's own: its second move is the player's mate.
    const auto& puzzle = Gameplay::Puzzles::PuzzlesManager::Instance()->selectedPuzzle();
    ASSERT_EQ(puzzle.moves.size(), 2U) << puzzle.Id;
    auto* controller = Gameplay::Core::GameplayManager::gameplayController();
    ASSERT_TRUE(m_play.WaitFor([controller] { return controller->historyCount() == 1; }, 3.0))
        << "the opponent's move is played by itself";
    m_play.Rest(0.5);
    const std::string& mate = puzzle.moves[1];
    // Perspective 0 is the player with Black, who sees the board turned.
    const bool blackBottom = puzzle.perspective == 0;
    m_play.PlayByTaps(mate.substr(0, 2), mate.substr(2, 2), blackBottom);

    ASSERT_TRUE(m_play.WaitForTop(ScreenType::GameOverview, 4.0));
    EXPECT_EQ(Data::DataManager::gameOverviewScreenData().Title, "dialog_puzzle_level_completed");
    EXPECT_TRUE(Data::DataManager::gameOverviewScreenData().Victory);
}

TEST_F(GameFlowTest, AgainstTheComputerAtTheLowestLevelToTheEnd) {
    ASSERT_TRUE(m_play.Start());
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayVSComputer"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::PlayVSComputer));
    ASSERT_TRUE(m_play.Press(ScreenType::PlayVSComputer, "m_btn_PlayAs_white"));
    ASSERT_TRUE(m_play.Press(ScreenType::PlayVSComputer, "m_btn_play"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    auto* controller = Gameplay::Core::GameplayManager::gameplayController();
    ASSERT_TRUE(m_play.WaitFor([controller] { return controller->gameStarted(); }, 2.0));
    m_play.Rest(0.3);
    EXPECT_EQ(m_play.Game()->TurnText(), "Your move");
    EXPECT_EQ(m_play.Game()->BottomPlayerText(), "You");

    // The player taps the first legal move the board offers each turn, until the game is over: the screen
    // leaves for the overview (or the menu while there is none).
    int moves = 0;
    const auto over = [this] { return m_play.Top() != ScreenType::Game; };
    while (!over() && moves < 300) {
        if (!m_play.WaitFor(
                [&] {
                    return over() || (controller->sideToMove() == 1 && !controller->IsMoveInPipeline() &&
                                      !controller->currentGameResult().GameFinished());
                },
                30.0))
            break;
        if (over() || controller->currentGameResult().GameFinished()) break;
        // The moves the board offers the player, square by square.
        std::vector<std::uint16_t> legal;
        for (const std::vector<std::uint16_t>& fromSquare : controller->legalMoves())
            legal.insert(legal.end(), fromSquare.begin(), fromSquare.end());
        ASSERT_FALSE(legal.empty());
        // Prefer a capture, then a queen promotion: it shortens the game against a weak opponent.
        std::uint16_t chosen = legal.front();
        for (std::uint16_t move : legal)
            if ((move & 0x8000U) != 0) chosen = move;
        const auto square = [](int engine) {
            return std::string{static_cast<char>('a' + engine % 8), static_cast<char>('1' + 7 - engine / 8)};
        };
        m_play.PlayByTaps(square(chosen & 63), square((chosen >> 6) & 63));
        // A promotion asks for the piece: the queen, then OK.
        if (m_play.Top() == ScreenType::PromotionDialog) {
            ASSERT_TRUE(m_play.WaitForTop(ScreenType::PromotionDialog));
            m_play.Press(ScreenType::PromotionDialog, "m_promo_Queen");
            m_play.Press(ScreenType::PromotionDialog, "m_button_ok");
            m_play.Rest(0.8);
        }
        // A revive offer after a loss or a draw: declined.
        if (m_play.Top() == ScreenType::EndGameWatchAdDialog)
            m_play.Press(ScreenType::EndGameWatchAdDialog, "ButtonNo");
        ++moves;
    }
    ASSERT_TRUE(m_play.WaitFor(over, 10.0)) << "moves " << moves << " at " << Position();
    EXPECT_FALSE(Data::DataManager::gameOverviewScreenData().Title.empty());
}

// The first lesson, the pawn's moves, followed as its texts say: two steps read with "next", then the move.
TEST_F(GameFlowTest, TheFirstLessonFromTheMenuToItsEnd) {
    ASSERT_TRUE(m_play.Start());
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayTutorial"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::LearningLessonsScreen));
    ASSERT_TRUE(m_play.Press(ScreenType::LearningLessonsScreen, "m_btn_tutorial_pawn"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    auto* lesson = Gameplay::Lessons::LessonPlay::Instance();
    ASSERT_NE(lesson, nullptr);
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(m_play.WaitFor([lesson] { return lesson->CanGoNext(); }, 2.0)) << "step " << step;
        EXPECT_FALSE(m_play.Game()->LessonText().empty());
        ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_tutorial_next_step"));
    }
    ASSERT_TRUE(m_play.WaitFor([lesson] { return lesson->StepIndex() == 2 && !lesson->BoardLocked(); }, 2.0));
    EXPECT_EQ(m_play.Game()->LessonText(), "Your turn: move the pawn forward one or two squares.");
    m_play.PlayByTaps("e2", "e4");

    ASSERT_TRUE(m_play.WaitForTop(ScreenType::GameOverview, 4.0));
    EXPECT_EQ(Data::DataManager::gameOverviewScreenData().Title, "awesome_exclamation");
    m_play.Rest(1.5);
    EXPECT_EQ(m_play.TimesPlayed("win.wav"), 1) << "one win jingle, not the game's and the overview's";
    EXPECT_TRUE(Data::DataManager::playerProgress()
                    .GetTutorialProgress(Gameplay::Lessons::TutorialID::MOVES_PAWN)
                    .completed);
}

} // namespace
