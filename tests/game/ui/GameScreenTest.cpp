// The game screen and its dialogs in the whole game: the ending texts, each dialog's answers, the way to the
// overview with a dialog on top, and taps at the wrong moment.

#include "game/e2e/PlaySession.h"

#include "game/data/containers/GamesData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/dialogs/game/GameDialogs.h"
#include "game/ui/screens/game/GameEndTexts.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Gameplay::GameMode;
using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;
using Testing::PlaySession;
using UI::ScreenType;

Gameplay::Core::GameController& Controller() {
    return *Gameplay::Core::GameplayManager::gameplayController();
}

std::string Placement() {
    const std::string& fen = Controller().boardFEN();
    return fen.substr(0, fen.find(' '));
}

int UserHints() {
    return Data::DataManager::userData().Inventory().Hints().GetValue();
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Interstitials close at once; a rewarded ad stays up until the test closes it and grants its reward.
class HeldAdGate final : public UI::IAdGate {
public:
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        ++interstitials;
        closeAction(false);
    }
    bool IsReady_Rewarded() const override { return true; }
    void Show_Rewarded(std::function<void()> closeAction, std::function<void()> rewardAction) override {
        close = std::move(closeAction);
        reward = std::move(rewardAction);
    }
    int interstitials = 0;
    std::function<void()> close;
    std::function<void()> reward;
};

TEST(GameEndTextsTest, EachModeAndEndingHasItsTexts) {
    struct Case {
        GameMode mode;
        EndGameState state;
        std::uint8_t winner;
        std::uint8_t local;
        const char* title;
        const char* description;
        bool victory;
        bool draw;
        bool sound;
        bool puzzle;
    };
    const Case cases[] = {
        {GameMode::Puzzles, EndGameState::Checkmate, 1, 1, "dialog_puzzle_level_completed",
         "description_puzzle_level_completed", true, false, false, true},
        {GameMode::Puzzles, EndGameState::Stalemate, 0, 1, "dialog_puzzle_level_failed",
         "description_puzzle_level_failed", false, false, false, true},
        {GameMode::HumanVSAI, EndGameState::Checkmate, 1, 1, "game_win_title", "description_game_win", true,
         false, true, false},
        {GameMode::LearningLessons, EndGameState::Checkmate, 0, 0, "awesome_exclamation", "lesson_completed",
         true, false, true, false},
        {GameMode::HumanVSAI, EndGameState::Checkmate, 0, 1, "game_lost_title", "description_game_lost",
         false, false, false, false},
        {GameMode::HumanVSHuman, EndGameState::Checkmate, 1, 1, "title_win_white", "description_win_white",
         false, false, true, false},
        {GameMode::HumanVSHuman, EndGameState::Checkmate, 0, 1, "title_win_black", "description_win_black",
         false, false, true, false},
        {GameMode::HumanVSAI, EndGameState::Stalemate, 0, 1, "game_draw_title",
         "draw_stalemate description_game_draw", false, true, false, false},
        {GameMode::HumanVSHuman, EndGameState::ThreeFoldRepetition, 0, 1, "game_draw_title",
         "draw_repetitions description_game_draw", false, true, false, false},
        {GameMode::LearningLessons, EndGameState::FiftyMoveDraw, 0, 1, "game_draw_title",
         "draw_fifty_moves description_game_draw", false, true, false, false},
        {GameMode::HumanVSAI, EndGameState::InsufficientMaterial, 0, 1, "game_draw_title",
         "draw_material description_game_draw", false, true, false, false},
    };
    for (const Case& c : cases) {
        const auto texts = UI::EndOfGameTexts(c.mode, EndGameResult(c.state, c.winner, c.local, 0, 0));
        ASSERT_TRUE(texts.has_value()) << c.title;
        EXPECT_EQ(texts->title, c.title);
        EXPECT_EQ(texts->description, c.description);
        EXPECT_EQ(texts->victory, c.victory) << c.title;
        EXPECT_EQ(texts->draw, c.draw) << c.title;
        EXPECT_EQ(texts->winSound, c.sound) << c.title;
        EXPECT_EQ(texts->puzzlePath, c.puzzle) << c.title;
    }
    // Endings that change nothing on the screen.
    EXPECT_FALSE(
        UI::EndOfGameTexts(GameMode::Puzzles, EndGameResult(EndGameState::FiftyMoveDraw, 0, 1, 0, 0)));
    EXPECT_FALSE(UI::EndOfGameTexts(GameMode::HumanVSAI, EndGameResult::NONE()));
}

class GameScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure())
            for (const Platform::LogLine& line : m_log.Lines())
                if (line.level >= Platform::LogLevel::Info) std::cerr << line.text << "\n";
    }

    // The game running and the menu's two-player card pressed: a two-player game on the game screen.
    void StartTwoPlayers() {
        m_play.adGate = m_ads;
        ASSERT_TRUE(m_play.Start());
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
        ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayLocal"));
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
        ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted(); }, 2.0));
        m_play.Rest(0.3);
    }
    // Taps up to White's pawn taking on a8, which asks for the piece.
    void PlayToPromotion() {
        for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"a2", "a4"},
                                                                                       {"b7", "b5"},
                                                                                       {"a4", "b5"},
                                                                                       {"a7", "a6"},
                                                                                       {"b5", "a6"},
                                                                                       {"c8", "b7"},
                                                                                       {"a6", "b7"},
                                                                                       {"b8", "c6"}})
            m_play.PlayByTaps(from, to);
        ASSERT_EQ(Placement(), "r2qkbnr/1Ppppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
        m_play.TapSquare("b7");
        m_play.TapSquare("a8");
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::PromotionDialog));
    }
    std::vector<ScreenType> Stack() const { return m_play.Screens()->ActiveScreens(); }

    Platform::LogCapture m_log;
    Testing::TempFolder m_folder;
    std::shared_ptr<HeldAdGate> m_ads = std::make_shared<HeldAdGate>();
    PlaySession m_play{m_folder.Path()};
};

struct PromotionCase {
    const char* button;
    char piece;
};

class PromotionAnswerTest : public GameScreenTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionAnswerTest, TheChosenPieceStandsOnTheLastRank) {
    StartTwoPlayers();
    PlayToPromotion();
    // The back key does not close the choice; the game waits for it.
    m_play.BackKey();
    m_play.Rest(0.3);
    EXPECT_EQ(m_play.Top(), ScreenType::PromotionDialog);
    if (GetParam().button[0] != '\0') m_play.Press(ScreenType::PromotionDialog, GetParam().button);
    m_play.Press(ScreenType::PromotionDialog, "m_button_ok");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    m_play.Rest(0.8);
    EXPECT_EQ(Placement(), std::string(1, GetParam().piece) + "2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
    EXPECT_EQ(m_play.Game()->TurnText(), "Black to move");
}

INSTANTIATE_TEST_SUITE_P(Pieces, PromotionAnswerTest,
                         ::testing::Values(PromotionCase{"m_promo_Queen", 'Q'},
                                           PromotionCase{"m_promo_Rook", 'R'},
                                           PromotionCase{"m_promo_Bishop", 'B'},
                                           PromotionCase{"m_promo_knight", 'N'},
                                           // OK without a choice takes the knight.
                                           PromotionCase{"", 'N'}));

TEST_F(GameScreenTest, LeaveAndResetAnswerYesAndNo) {
    StartTwoPlayers();
    m_play.PlayByTaps("e2", "e4");
    const std::string afterMove = Placement();

    // Reset, no: nothing changes.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    m_play.Press(ScreenType::ResetGameDialog, "ButtonNo");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    m_play.Rest(0.5);
    EXPECT_EQ(Placement(), afterMove);

    // Reset, yes: the interstitial, then the first position again.
    const int asked = m_ads->interstitials;
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    m_play.Press(ScreenType::ResetGameDialog, "ButtonYes");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    EXPECT_EQ(m_ads->interstitials, asked + 1);

    // Leave, no (the back key asks the same question).
    m_play.PlayByTaps("d2", "d4");
    m_play.BackKey();
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ExitGameDialog));
    m_play.Press(ScreenType::ExitGameDialog, "ButtonNo");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    EXPECT_TRUE(Controller().gameStarted());
    EXPECT_TRUE(Data::DataManager::gamesData().Exists(0));

    // Leave, yes: the game stops, its record goes, and the two-player game returns to the menu.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_back"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ExitGameDialog));
    m_play.Press(ScreenType::ExitGameDialog, "ButtonYes");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    EXPECT_EQ(Stack(), std::vector<ScreenType>{ScreenType::MainMenu});
    EXPECT_FALSE(Controller().gameStarted());
    EXPECT_FALSE(Data::DataManager::gamesData().Exists(0));
}

TEST_F(GameScreenTest, TheEndOfAGameClosesTheDialogOnTopAndTheGameScreen) {
    StartTwoPlayers();
    m_play.PlayByTaps("f2", "f3");
    m_play.PlayByTaps("e7", "e5");
    m_play.PlayByTaps("g2", "g4");
    // The mate lands, and the leave question opens before the game screen moves on.
    m_play.TapSquare("d8");
    m_play.TapSquare("h4");
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().currentGameResult().GameFinished(); }, 3.0));
    m_play.Screens()->ShowScreen(ScreenType::ExitGameDialog);
    m_play.Harness().Step();
    ASSERT_EQ(m_play.Top(), ScreenType::ExitGameDialog);
    const ScreenType next = m_play.Screens()->GetScreenRef(ScreenType::GameOverview) != nullptr
                                ? ScreenType::GameOverview
                                : ScreenType::MainMenu;
    ASSERT_TRUE(m_play.WaitForTop(next, 4.0));
    const std::vector<ScreenType> stack = Stack();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), ScreenType::Game), 0);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), ScreenType::ExitGameDialog), 0);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), next), 1);
    EXPECT_EQ(Data::DataManager::gameOverviewScreenData().Title, "title_win_black");
}

TEST_F(GameScreenTest, ABadlyTimedAnswerDoesNothingTwiceAndNothingToAnotherGame) {
    StartTwoPlayers();
    m_play.PlayByTaps("e2", "e4");
    // A double tap on yes resets once.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    auto* reset = dynamic_cast<UI::Dialogs::ResetGameDialog*>(
        m_play.Screens()->GetScreenRef(ScreenType::ResetGameDialog));
    ASSERT_NE(reset, nullptr);
    const int asked = m_ads->interstitials;
    reset->DoResetGame();
    reset->DoResetGame();
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    m_play.Rest(0.6);
    EXPECT_EQ(m_ads->interstitials, asked + 1);

    // An answer to a reset question whose game was reset meanwhile (here: restarted from the menu) resets
    // nothing.
    m_play.PlayByTaps("d2", "d4");
    m_play.Screens()->ShowScreen(ScreenType::ResetGameDialog);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    reset->DoResetGame();
    Controller().ResetGame();
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    m_play.Rest(0.6);
    m_play.PlayByTaps("g1", "f3");
    m_play.Rest(0.5);
    EXPECT_EQ(Placement(), "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R");
    EXPECT_EQ(m_log.Count("[ResetGameDialog] the game changed before the reset"), 1);

    // Back tapped again while the question is still opening, and the back key on top: one question at most,
    // over the game screen, which stays.
    m_play.Press(ScreenType::Game, "btn_back");
    m_play.Press(ScreenType::Game, "btn_back");
    m_play.BackKey();
    m_play.Rest(0.6);
    const std::vector<ScreenType> stack = Stack();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front(), ScreenType::Game);
    EXPECT_LE(std::count(stack.begin(), stack.end(), ScreenType::ExitGameDialog), 1);
    EXPECT_TRUE(Controller().gameStarted());
}

TEST_F(GameScreenTest, AHintIsPaidOnlyWhenShownAndNoHintsOpenTheShop) {
    StartTwoPlayers();
    Data::UserData& user = Data::DataManager::userData();
    user.Inventory().Hints(Data::Security::SafeInt(2));
    m_play.Game()->Refresh();
    EXPECT_EQ(m_play.Game()->HintCountText(), "2");
    ASSERT_TRUE(m_play.Game()->IsButtonInteractable("btn_hint"));
    // The opening book answers at once: the hint is shown and one is paid.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_hint"));
    ASSERT_TRUE(m_play.WaitFor([] { return UserHints() == 1; }, 3.0));
    m_play.Rest(0.2);
    EXPECT_FALSE(m_play.Game()->IsButtonInteractable("btn_hint"));
    EXPECT_EQ(m_play.Game()->HintCountText(), "1");

    // After the next move, a tap with no hint left opens the shop and costs nothing.
    m_play.PlayByTaps("e2", "e4");
    user.Inventory().Hints(Data::Security::SafeInt(0));
    m_play.Game()->Refresh();
    ASSERT_TRUE(m_play.Game()->IsButtonInteractable("btn_hint"));
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_hint"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::BuyHintsDialog));
    EXPECT_EQ(UserHints(), 0);
}

// The revive offer answers the judge through its record: taken once the ad closed and rewarded, declined by
// its no, and a reward that comes after the close still counts.
TEST_F(GameScreenTest, TheReviveOfferAnswersTakenDeclinedAndRewardLate) {
    StartTwoPlayers();
    Data::EndGameWatchAdDialogData& record = Data::DataManager::endGameWatchAdDialogData();
    const auto open = [&] {
        record.ResetData();
        record.endGameState = EndGameState::Checkmate;
        record.processing = true;
        m_play.Screens()->ShowScreen(ScreenType::EndGameWatchAdDialog);
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::EndGameWatchAdDialog));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        bool undo;
    };
    const Case cases[] = {
        {"declined", [&] { m_play.Press(ScreenType::EndGameWatchAdDialog, "ButtonNo"); }, false},
        {"taken",
         [&] {
             m_play.Press(ScreenType::EndGameWatchAdDialog, "ButtonYes");
             ASSERT_TRUE(m_ads->reward && m_ads->close);
             m_ads->reward();
             // Not answered while the ad is still up.
             EXPECT_TRUE(record.processing);
             m_ads->close();
         },
         true},
        {"reward late",
         [&] {
             m_play.Press(ScreenType::EndGameWatchAdDialog, "ButtonYes");
             ASSERT_TRUE(m_ads->reward && m_ads->close);
             m_ads->close();
             m_play.Rest(0.3);
             // Still waiting for the reward, and still shown, so the judge keeps waiting too.
             EXPECT_TRUE(record.processing);
             EXPECT_TRUE(m_play.Screens()->isDisplayingScreen(ScreenType::EndGameWatchAdDialog, false));
             m_ads->reward();
         },
         true},
        {"closed without reward",
         [&] {
             m_play.Press(ScreenType::EndGameWatchAdDialog, "ButtonYes");
             ASSERT_TRUE(m_ads->close);
             m_ads->close();
             m_play.Rest(UI::Dialogs::EndGameWatchAdDialog::REWARD_GRACE + 0.2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ads->close = nullptr;
        m_ads->reward = nullptr;
        open();
        c.act();
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
        EXPECT_FALSE(record.processing);
        EXPECT_EQ(record.shouldundo, c.undo);
    }
}

} // namespace
