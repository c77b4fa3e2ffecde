// The game screen and its dialogs in the whole game: the ending texts, each dialog's answers, the way to the
// overview with a dialog on top, and taps at the wrong moment.

#include "game/e2e/PlaySession.h"

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/data/screens/GameScreenData.h"
#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "game/gameplay/common/GameplayGameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/components/CenterController.h"
#include "game/ui/components/SpriteGroup.h"
#include "game/ui/dialogs/game/GameDialogs.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/game/GameEndTexts.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/world/Camera2D.h"
#include "platform/world/SpriteRenderer.h"

#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"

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

// Fetches the controller from the manager on each call instead of keeping a reference, so a test
// that changes the game mode or resets still talks to the current one. The pointer is dereferenced
// without a check, so call it once a game has been set up.
Gameplay::Core::GameController& Controller() {
    return *Gameplay::Core::GameplayManager::gameplayController();
}

// Cuts the FEN at its first space, leaving the piece placement. Side to move, castling rights and
// move counters drop out, so two positions with the same pieces on the same squares compare equal.
// Without a space, find gives npos and the whole text comes back.
std::string Placement() {
    const std::string& fen = Controller().boardFEN();
    return fen.substr(0, fen.find(' '));
}

// Unwraps the stored count to a plain int. It reads the user's data, not the number on the screen,
// so a test can tell a paid hint from a redrawn counter.
int UserHints() {
    return Data::DataManager::userData().Inventory().Hints().GetValue();
}

// Placement field alone, without the rest of the FEN, so it has to be compared with Placement()
// and not with boardFEN().
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Interstitials close at once; a rewarded ad stays up until the test closes it and grants its reward.
class HeldAdGate final : public UI::IAdGate {
public:
    // Runs the close action before returning, so whatever the game does after the ad happens
    // inside this call. The count goes up first, and the action receives false.
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        ++interstitials;
        closeAction(false);
    }
    bool IsReady_Rewarded() const override { return true; }
    // Keeps both actions instead of running them, which lets a test choose their order or leave
    // the reward out. A second request replaces the pair from the first.
    void Show_Rewarded(std::function<void()> closeAction, std::function<void()> rewardAction) override {
        close = std::move(closeAction);
        reward = std::move(rewardAction);
    }
    // Counts requests, not whether a banner is visible. Tests therefore compare a count with an
    // earlier reading of the same counter.
    void Show_Banner() override { ++bannerShows; }
    void Hide_Banner() override { ++bannerHides; }
    int interstitials = 0;
    int bannerShows = 0;
    int bannerHides = 0;
    // Empty until a rewarded ad is asked for. Calling an empty std::function throws, so the tests
    // assert that it is set before they call it.
    std::function<void()> close;
    std::function<void()> reward;
};

// Runs a table of mode, ending and sides through EndOfGameTexts. The draw rows give winner 0 and
// local 1, just like a lost game, yet expect draw texts: the ending state has to be looked at
// before the winner.
TEST(GameEndTextsTest, EachModeAndEndingHasItsTexts) {
    struct Case {
        GameMode mode;
        EndGameState state;
        // 1 stands for White and 0 for Black, as the two-player rows show: winner 1 expects
        // title_win_white, winner 0 title_win_black. Against the computer, winner equal to local
        // is a victory.
        std::uint8_t winner;
        std::uint8_t local;
        const char* title;
        const char* description;
        // Stays false in the two-player rows even for a mate, because both sides sit at the same
        // device. The win sound is expected there all the same, so the two flags must not be
        // merged.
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
        // Has to be fatal: the lines below dereference the optional, which is undefined when it is
        // empty.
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
    // A game without a result gives no texts, so a caller has to test the optional before using
    // it.
    EXPECT_FALSE(UI::EndOfGameTexts(GameMode::HumanVSAI, EndGameResult::NONE()));
}

class GameScreenTest : public ::testing::Test {
protected:
    // Prints the captured log at Info level and above when the test has failed. GoogleTest calls
    // this before the fixture's members are destroyed, so m_log can still be read here.
    void TearDown() override {
        if (HasFailure())
            for (const Platform::LogLine& line : m_log.Lines())
                if (line.level >= Platform::LogLevel::Info) std::cerr << line.text << "\n";
    }

    // The game running and the menu's two-player card pressed: a two-player game on the game screen.
    void StartTwoPlayers() {
        // The gate goes in before Start, so the session has it from the beginning. The fixture
        // keeps its own shared pointer to read the counters and to run the held ad actions.
        m_play.adGate = m_ads;
        // A fatal assertion in a helper returns from the helper, not from the test that called it.
        // The test's next line still runs, with the failure already recorded.
        ASSERT_TRUE(m_play.Start());
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
        ASSERT_TRUE(m_play.Press(ScreenType::MainMenu, "PlayLocal"));
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
        // The game screen can be on top before the game itself has started, so the start is
        // awaited separately before the first tap on the board.
        ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted(); }, 2.0));
        m_play.Rest(0.3);
    }
    // Taps up to White's pawn taking on a8, which asks for the piece.
    void PlayToPromotion() {
        // White and Black alternate, White first. The a-pawn goes a2-a4, takes on b5, a6 and b7,
        // while Black's replies leave the rook on a8 to be captured. After these eight half-moves
        // it is White's turn again.
        for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{{"a2", "a4"},
                                                                                       {"b7", "b5"},
                                                                                       {"a4", "b5"},
                                                                                       {"a7", "a6"},
                                                                                       {"b5", "a6"},
                                                                                       {"c8", "b7"},
                                                                                       {"a6", "b7"},
                                                                                       {"b8", "c6"}})
            m_play.PlayByTaps(from, to);
        // Checks that the whole sequence landed before the capture is tried. A missed tap would
        // otherwise show up later as a promotion dialog that does not open.
        ASSERT_EQ(Placement(), "r2qkbnr/1Ppppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
        // Tapped square by square, because this move stops at the question instead of passing the
        // turn to Black.
        m_play.TapSquare("b7");
        m_play.TapSquare("a8");
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::PromotionDialog));
    }
    // Returns a copy, so a list taken earlier does not change as screens open and close. The
    // screen at the bottom is at the front, the dialogs over it come later.
    std::vector<ScreenType> Stack() const { return m_play.Screens()->ActiveScreens(); }

    // The order of these members matters. m_play is built from m_folder's path, so the folder is
    // declared first. Destruction runs backwards, so the session goes before the ad gate, the
    // folder and the log it may still use.
    Platform::LogCapture m_log;
    Testing::TempFolder m_folder;
    std::shared_ptr<HeldAdGate> m_ads = std::make_shared<HeldAdGate>();
    PlaySession m_play{m_folder.Path()};
};

// An empty button name means that no piece is pressed before OK. The piece is the letter expected
// in the FEN, a capital because White promotes.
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
    // button is a C string, so emptiness is tested on its first character. The empty case goes
    // straight to OK and so exercises the dialog's preselected piece.
    if (GetParam().button[0] != '\0') m_play.Press(ScreenType::PromotionDialog, GetParam().button);
    m_play.Press(ScreenType::PromotionDialog, "m_button_ok");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    m_play.Rest(0.8);
    // Puts the chosen letter in front of the fixed rest. For 'Q' the last rank reads Q2qkbnr: the
    // new piece stands where the rook on a8 was, and the seventh rank starts with two empty
    // squares because the pawn has left b7.
    EXPECT_EQ(Placement(), std::string(1, GetParam().piece) + "2qkbnr/2pppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR");
    // The promotion has to finish the move as well as place the piece, so the turn must have
    // passed.
    EXPECT_EQ(m_play.Game()->TurnText(), "Black to move");
}

// The knight is expected twice, once pressed and once by default. The names have to match the
// buttons exactly, including the small k in m_promo_knight.
INSTANTIATE_TEST_SUITE_P(Pieces, PromotionAnswerTest,
                         ::testing::Values(PromotionCase{"m_promo_Queen", 'Q'},
                                           PromotionCase{"m_promo_Rook", 'R'},
                                           PromotionCase{"m_promo_Bishop", 'B'},
                                           PromotionCase{"m_promo_knight", 'N'},
                                           // OK without a choice takes the knight.
                                           PromotionCase{"", 'N'}));

// Goes through four answers in one session, each starting from the state the one before left
// behind. A step moved elsewhere would change the position or the record that later steps rely on.
TEST_F(GameScreenTest, LeaveAndResetAnswerYesAndNo) {
    StartTwoPlayers();
    m_play.PlayByTaps("e2", "e4");
    const std::string afterMove = Placement();

    // Reset, no: nothing changes.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    m_play.Press(ScreenType::ResetGameDialog, "ButtonNo");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    // A reset that wrongly followed the no would need some frames to show, so the position is read
    // after a pause.
    m_play.Rest(0.5);
    EXPECT_EQ(Placement(), afterMove);

    // Reset, yes: the interstitial, then the first position again.
    const int asked = m_ads->interstitials;
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    m_play.Press(ScreenType::ResetGameDialog, "ButtonYes");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    // Both conditions are needed. The game counts as started before the reset too, and the pieces
    // may be back before the new game has started.
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    // Compared with the count taken just before the reset, so ads shown earlier in the session do
    // not matter. One more means that the yes asked for exactly one ad.
    EXPECT_EQ(m_ads->interstitials, asked + 1);

    // Leave, no (the back key asks the same question).
    m_play.PlayByTaps("d2", "d4");
    m_play.BackKey();
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ExitGameDialog));
    m_play.Press(ScreenType::ExitGameDialog, "ButtonNo");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    EXPECT_TRUE(Controller().gameStarted());
    // The record under key 0 belongs to the running two-player game. After a no it must still be
    // there; the same check after the yes below expects it gone.
    EXPECT_TRUE(Data::DataManager::gamesData().Exists(0));

    // Leave, yes: the game stops, its record goes, and the two-player game returns to the menu.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_back"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ExitGameDialog));
    m_play.Press(ScreenType::ExitGameDialog, "ButtonYes");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    // Comparing the whole stack, not just its top, also catches a game screen or dialog left open
    // underneath the menu.
    EXPECT_EQ(Stack(), std::vector<ScreenType>{ScreenType::MainMenu});
    EXPECT_FALSE(Controller().gameStarted());
    EXPECT_FALSE(Data::DataManager::gamesData().Exists(0));
}

// The banner is asked for under a game and put away when the game screen goes; a plain interstitial that
// closes over the game is followed by the free-hint offer.
TEST_F(GameScreenTest, TheBannerFollowsTheGameScreenAndAnInterstitialBringsTheHintOffer) {
    StartTwoPlayers();
    EXPECT_EQ(m_ads->bannerShows, 1);
    const int hidesInGame = m_ads->bannerHides;

    // A rewarded ad is ready, and the offer's first look has started its (empty) cool-down.
    Rewards::RewardedAds::Install({[] { return true; }, [](auto close, auto) { close(); }});
    ASSERT_TRUE(Rewards::RewardsManager::HasInstance());
    // The answer of this first call is dropped, since the call is made for its effect on the
    // cool-down. The assertion below reads the second answer.
    Rewards::RewardsManager::Instance()->CanGetReward(Data::GameItemType::HINT);
    ASSERT_TRUE(Rewards::RewardsManager::Instance()->CanGetReward(Data::GameItemType::HINT));
    // Raised by hand, because HeldAdGate's own Show_Interstitial runs the close action without
    // raising this event.
    m_ads->ev_InterstitialHidden.Raise();
    EXPECT_EQ(m_play.Top(), ScreenType::Game) << "the offer waits for the next frame";
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::RewardOffer));
    EXPECT_GT(m_ads->bannerHides, hidesInGame) << "no banner under the offer";
    m_play.Rest(2.8);
    m_play.Press(ScreenType::RewardOffer, "Decline");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    EXPECT_EQ(m_ads->bannerShows, 2) << "the banner comes back with the game";

    // Leaving the game puts the banner away; an interstitial closing over the menu brings no offer.
    m_play.BackKey();
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ExitGameDialog));
    // Read with the leave question already open, so a banner hidden for the dialog itself is not
    // mistaken for one hidden on leaving the game.
    const int hidesBeforeLeaving = m_ads->bannerHides;
    m_play.Press(ScreenType::ExitGameDialog, "ButtonYes");
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::MainMenu));
    EXPECT_GT(m_ads->bannerHides, hidesBeforeLeaving);
    m_ads->ev_InterstitialHidden.Raise();
    // The offer is opened a frame after the event, as checked earlier in this test. An immediate
    // look at the top screen would prove nothing, so some frames have to pass first.
    m_play.Rest(0.2);
    EXPECT_EQ(m_play.Top(), ScreenType::MainMenu);
    // The ads were installed through a static call, not on this fixture, so empty ones are put
    // back before the test ends.
    Rewards::RewardedAds::Install({});
}

// Plays the shortest mate, f3 e5 g4 Qh4, and puts the leave question on top before the game screen
// has moved on. The ending has to remove both the dialog and the screen beneath it.
TEST_F(GameScreenTest, TheEndOfAGameClosesTheDialogOnTopAndTheGameScreen) {
    StartTwoPlayers();
    m_play.PlayByTaps("f2", "f3");
    m_play.PlayByTaps("e7", "e5");
    m_play.PlayByTaps("g2", "g4");
    // The mate lands, and the leave question opens before the game screen moves on.
    m_play.TapSquare("d8");
    m_play.TapSquare("h4");
    // Waits for the result alone. Waiting for the next screen here would miss the short time
    // between the mate and the change of screen, which this test is about.
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().currentGameResult().GameFinished(); }, 3.0));
    m_play.Screens()->ShowScreen(ScreenType::ExitGameDialog);
    // Runs a single frame, enough for the dialog to come on top but meant to stay ahead of the
    // game screen's own move to the next screen.
    m_play.Harness().Step();
    ASSERT_EQ(m_play.Top(), ScreenType::ExitGameDialog);
    // Where the session has an overview screen the ending leads there, otherwise to the menu. The
    // checks below hold for both.
    const ScreenType next = m_play.Screens()->GetScreenRef(ScreenType::GameOverview) != nullptr
                                ? ScreenType::GameOverview
                                : ScreenType::MainMenu;
    ASSERT_TRUE(m_play.WaitForTop(next, 4.0));
    const std::vector<ScreenType> stack = Stack();
    EXPECT_EQ(std::count(stack.begin(), stack.end(), ScreenType::Game), 0);
    EXPECT_EQ(std::count(stack.begin(), stack.end(), ScreenType::ExitGameDialog), 0);
    // Exactly one, so the next screen was not opened a second time by the dialog's closing and the
    // game's ending together.
    EXPECT_EQ(std::count(stack.begin(), stack.end(), next), 1);
    // Black gave the mate on h4, and in a two-player game the title names the winning colour
    // rather than victory or defeat.
    EXPECT_EQ(Data::DataManager::gameOverviewScreenData().Title, "title_win_black");
}

TEST_F(GameScreenTest, ABadlyTimedAnswerDoesNothingTwiceAndNothingToAnotherGame) {
    StartTwoPlayers();
    m_play.PlayByTaps("e2", "e4");
    // A double tap on yes resets once.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    // Takes the dialog object itself so that its answer can be given twice in a row, with no frame
    // in between in which the dialog could close.
    auto* reset = dynamic_cast<UI::Dialogs::ResetGameDialog*>(
        m_play.Screens()->GetScreenRef(ScreenType::ResetGameDialog));
    ASSERT_NE(reset, nullptr);
    const int asked = m_ads->interstitials;
    reset->DoResetGame();
    reset->DoResetGame();
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    // Leaves time for a second reset to run and ask for its ad before the count is read.
    m_play.Rest(0.6);
    EXPECT_EQ(m_ads->interstitials, asked + 1);

    // An answer to a reset question whose game was reset meanwhile (here: restarted from the menu) resets
    // nothing.
    m_play.PlayByTaps("d2", "d4");
    m_play.Screens()->ShowScreen(ScreenType::ResetGameDialog);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    // The yes comes first and the game is reset before that answer has taken effect. The dialog
    // then has to notice that the game it asked about has been replaced.
    reset->DoResetGame();
    Controller().ResetGame();
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    m_play.Rest(0.6);
    // A move in the new game shows a late reset. If the old answer still took effect during the
    // pause, the knight would be back on g1 and the placement below would not match.
    m_play.PlayByTaps("g1", "f3");
    m_play.Rest(0.5);
    EXPECT_EQ(Placement(), "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R");
    // Exactly one line, from the answer that met a new game. It also shows that the double yes at
    // the start of this test did not take this path.
    EXPECT_EQ(m_log.Count("[ResetGameDialog] the game changed before the reset"), 1);

    // Back tapped again while the question is still opening, and the back key on top: one question at most,
    // over the game screen, which stays.
    m_play.Press(ScreenType::Game, "btn_back");
    // Pressed again without a pause, so the second tap and the back key arrive while the first
    // question may still be opening.
    m_play.Press(ScreenType::Game, "btn_back");
    m_play.BackKey();
    m_play.Rest(0.6);
    const std::vector<ScreenType> stack = Stack();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.front(), ScreenType::Game);
    // None is allowed as well as one, since the back key may have closed the question that the
    // taps opened.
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
    // Waits on the stored count, because the hint is paid when it is shown and not at the tap. 2
    // becoming 1 means that exactly one was taken.
    ASSERT_TRUE(m_play.WaitFor([] { return UserHints() == 1; }, 3.0));
    m_play.Rest(0.2);
    // With its hint shown, the position has no further hint to sell, so the button shuts. The next
    // move opens it again, which the second half relies on.
    EXPECT_FALSE(m_play.Game()->IsButtonInteractable("btn_hint"));
    EXPECT_EQ(m_play.Game()->HintCountText(), "1");

    // After the next move, a tap with no hint left opens the shop and costs nothing.
    m_play.PlayByTaps("e2", "e4");
    user.Inventory().Hints(Data::Security::SafeInt(0));
    m_play.Game()->Refresh();
    // The button has to stay open with a count of 0, because the tap is what leads to the shop.
    ASSERT_TRUE(m_play.Game()->IsButtonInteractable("btn_hint"));
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_hint"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::BuyHintsDialog));
    // Still 0: the tap must not take the count below zero on its way to the shop.
    EXPECT_EQ(UserHints(), 0);
}

// The revive offer answers the judge through its record: taken once the ad closed and rewarded, declined by
// its no, and a reward that comes after the close still counts.
TEST_F(GameScreenTest, TheReviveOfferAnswersTakenDeclinedAndRewardLate) {
    StartTwoPlayers();
    // A reference to the shared record, through which dialog and test talk. processing true means
    // that an answer is awaited, and shouldundo carries the answer.
    Data::EndGameWatchAdDialogData& record = Data::DataManager::endGameWatchAdDialogData();
    // Sets the record up as the judge would before showing the offer. ResetData comes first so
    // that shouldundo from an earlier case cannot pass for this one's answer.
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
             // Both actions being set shows that the yes reached Show_Rewarded. It also guards the
             // calls below, which would throw on an empty function.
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
             // The close comes before the reward here. The pause that follows has to stay shorter
             // than REWARD_GRACE, or the dialog would answer no before the reward arrives.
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
             // Waits a little past the grace time, taken from the dialog's own constant so that
             // the case still fits if that time changes. With no reward by then the answer is no.
             m_play.Rest(UI::Dialogs::EndGameWatchAdDialog::REWARD_GRACE + 0.2);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the actions of the case before. Otherwise the assertions that they are set could
        // pass on old ones although this case never asked for an ad.
        m_ads->close = nullptr;
        m_ads->reward = nullptr;
        open();
        c.act();
        ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
        // processing false says the judge has its answer. It is checked apart from shouldundo,
        // since an unanswered record would look the same as a declined one.
        EXPECT_FALSE(record.processing);
        EXPECT_EQ(record.shouldundo, c.undo);
    }
}

// The vendor's attribution service as the game sees it: the events it was sent, in order.
class RecordingAttribution final : public Platform::Sdk::IAttributionSdk {
public:
    void Initialize() override {}
    void LimitDataSharing(bool) override {}
    // Keeps named events in the order sent. The revenue calls and the rest are accepted and
    // dropped, so a comparison with this list is not disturbed by them.
    void Event(const std::string& name) override { events.push_back(name); }
    void Revenue(const std::string&, const std::string&, double) override {}
    void AdRevenue(const std::string&, const std::string&, double, const std::string&,
                   const std::string&) override {}
    void RegisterAppForAdNetworkAttribution() override {}
    std::vector<std::string> events;
};

// Gives false when the game screen or its board renderer is missing, as well as when the labels
// are hidden.
bool TwoPlayerLabelsShown(const UI::GameScreen* game) {
    const Gameplay::Board::BoardRenderer* board = game != nullptr ? game->Board().renderer.Get() : nullptr;
    return board != nullptr && board->LocalModeLabelsShown();
}

// Turns a missing label into an empty text, so a comparison fails with a readable message instead
// of following a null pointer.
std::string TextOf(const Platform::Label* label) {
    return label != nullptr ? label->Text() : std::string();
}

// The coordinates of the second player show in two-player games only, and follow the mode on every show.
TEST_F(GameScreenTest, TheSecondPlayersCoordinatesShowInTwoPlayerGamesOnly) {
    StartTwoPlayers();
    EXPECT_TRUE(TwoPlayerLabelsShown(m_play.Game()));
    // The same screen showing a game against the computer.
    Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(GameMode::HumanVSAI);
    // Changing the mode alone is not what is tested here. The screen has to be left and shown
    // again, since the labels are set when it is shown.
    m_play.Screens()->ChangeScreen(ScreenType::Settings);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Settings));
    m_play.Screens()->ChangeScreen(ScreenType::Game);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    EXPECT_FALSE(TwoPlayerLabelsShown(m_play.Game()));
}

TEST(GameScreenHintCountTest, TheCountTakesLongerForMoreHintsUpToItsCap) {
    struct Case {
        std::int32_t change;
        float seconds;
    };
    for (const Case& c : {Case{1, 0.5f}, Case{0, 0.5f}, Case{100, 0.5f + 0.7f * 99.0f / 199.0f},
                          Case{200, 1.2f}, Case{5000, 1.2f}}) {
        SCOPED_TRACE(c.change);
        EXPECT_NEAR(UI::GameScreen::HintCountDuration(c.change), c.seconds, 1e-5f);
    }
}

// Hints won or bought while the shop is open count up once it has had time to close; other changes are
// written at once.
TEST_F(GameScreenTest, HintsBoughtInTheShopCountUpAfterItsDelay) {
    StartTwoPlayers();
    Data::UserData& user = Data::DataManager::userData();
    UI::GameScreen* screen = m_play.Game();
    ASSERT_NE(screen, nullptr);
    UI::GameScreen& game = *screen;
    user.Inventory().Hints(Data::Security::SafeInt(3));
    EXPECT_EQ(game.HintCounterText(), "3") << "no shop open: at once";

    m_play.Screens()->ShowScreen(ScreenType::BuyHintsDialog);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::BuyHintsDialog));
    // From 3 to 203 is a change of 200, which HintCountDuration gives its longest time, 1.2 s. The
    // pauses below are chosen for that length.
    user.Inventory().Hints(Data::Security::SafeInt(203));
    game.Refresh();
    // Stops 0.1 s short of the delay, so the old number must still stand although the stored count
    // is already 203.
    m_play.Rest(UI::GameScreen::HINT_COUNT_DELAY - 0.1);
    EXPECT_EQ(game.HintCounterText(), "3") << "the counter waits, and a refresh leaves it alone";
    EXPECT_TRUE(game.IsCountingHints());
    // The first 0.1 s uses up the delay and the other 0.6 s is about half of the 1.2 s count, so
    // the number has to lie strictly between 3 and 203.
    m_play.Rest(0.1 + 0.6);
    const int shown = std::stoi(game.HintCounterText());
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, 203) << "200 hints count for 1.2 s";
    // Together with the 0.6 s before, 1.4 s of counting have passed, more than the 1.2 s needed,
    // so the final number must be reached.
    m_play.Rest(0.8);
    EXPECT_EQ(game.HintCounterText(), "203");
    EXPECT_FALSE(game.IsCountingHints());

    // A hint spent with the shop open is no gift: written at once.
    user.Inventory().Hints(Data::Security::SafeInt(202));
    EXPECT_EQ(game.HintCounterText(), "202");
}

// The third game against the computer tells the attribution service; other modes and later games do not.
TEST_F(GameScreenTest, TheThirdGameAgainstTheComputerIsAnAttributionEvent) {
    auto attribution = std::make_shared<RecordingAttribution>();
    // Set before the session starts, and kept here as well so that the test can read and clear the
    // recorded events.
    m_play.sdk.attribution = attribution;
    StartTwoPlayers();
    Data::UserData& user = Data::DataManager::userData();
    Data::GameScreenData& record = Data::DataManager::gameScreenData();
    struct Case {
        GameMode mode;
        int playedBefore;
        bool sent;
    };
    // playedBefore counts the games finished before this one, so 2 makes the coming game the
    // third. The first row has the same count in another mode, the others have the right mode with
    // a count too low or too high.
    for (const Case& c : {Case{GameMode::HumanVSHuman, 2, false}, Case{GameMode::HumanVSAI, 1, false},
                          Case{GameMode::HumanVSAI, 2, true}, Case{GameMode::HumanVSAI, 5, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.playedBefore);
        attribution->events.clear();
        // Written straight into the statistics, which spares playing the games. It has to be in
        // place before Display, where the count is judged.
        user.Stats().initialGamesPlayed = Data::Security::SafeInt(c.playedBefore);
        Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(c.mode);
        // Raised again for each row, so that each Display stands for the start of a new game and
        // not for a repeated show.
        record.InitialRefreshRequested = true;
        m_play.Game()->Display(true, true);
        // The whole list is compared, so a row that sends nothing also fails on an unexpected
        // event of another name.
        const std::vector<std::string> expected =
            c.sent ? std::vector<std::string>{"UnlockedAchievement"} : std::vector<std::string>{};
        EXPECT_EQ(attribution->events, expected);
    }
}

// The pieces button slides both trays of captured pieces out and back; a game with nothing taken closes
// them.
TEST_F(GameScreenTest, ThePiecesButtonSlidesTheTraysAndAnEmptyBoardClosesThem) {
    StartTwoPlayers();
    UI::GameScreen* screen = m_play.Game();
    ASSERT_NE(screen, nullptr);
    UI::GameScreen& game = *screen;
    EXPECT_FALSE(game.IsButtonInteractable("btn_pieces")) << "nothing taken yet";
    // Three half-moves are enough: White's pawn takes on d5, and a single captured piece has to
    // open the button.
    m_play.PlayByTaps("e2", "e4");
    m_play.PlayByTaps("d7", "d5");
    m_play.PlayByTaps("e4", "d5");
    m_play.Rest(0.3);
    ASSERT_TRUE(game.IsButtonInteractable("btn_pieces"));
    EXPECT_FALSE(game.IsTrayOpen(false));
    EXPECT_FALSE(game.IsTrayOpen(true));
    // Reads the height of one tray's row. A missing board or row gives 0, so the comparisons with
    // the closed heights are what show that real rows were found.
    const auto trayY = [&game](bool top) {
        const auto* board = game.Board().gameplay.Get();
        const auto* row =
            board == nullptr ? nullptr : (top ? board->m_figures_top : board->m_figures_bottom).Get();
        return row != nullptr ? row->GetGameObject().GetTransform().Position().y : 0.0f;
    };
    // Asks whether the tray's object is switched on, which is separate from IsTrayOpen: while
    // sliding back, a tray counts as closing but is still shown.
    const auto trayShown = [&game](bool top) {
        const auto* board = game.Board().gameplay.Get();
        const auto* row =
            board == nullptr ? nullptr : (top ? board->m_figures_top : board->m_figures_bottom).Get();
        return row != nullptr && row->GetGameObject().ActiveSelf();
    };
    EXPECT_FALSE(trayShown(false) || trayShown(true)) << "closed trays are put away";
    // The closed heights are kept as the measure for later: open trays must have moved away from
    // them, and closed ones must return to exactly these values.
    const float closedBottom = trayY(false);
    const float closedTop = trayY(true);

    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_pieces"));
    // The open state changes with the press itself, while the rows still have to slide. That is
    // why the heights are read after a pause.
    EXPECT_TRUE(game.IsTrayOpen(false));
    EXPECT_TRUE(game.IsTrayOpen(true));
    m_play.Rest(0.6);
    // Open, both trays lie nearer the board, between it and the players' rows.
    EXPECT_GT(trayY(false), closedBottom);
    EXPECT_LT(trayY(true), closedTop);
    EXPECT_GT(trayY(false), -10.0f);
    EXPECT_LT(trayY(true), 10.0f);

    EXPECT_TRUE(trayShown(false) && trayShown(true));
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_pieces"));
    // Read directly after the press: the row must stay switched on until the slide ends, or it
    // would vanish instead of sliding away.
    EXPECT_TRUE(trayShown(false)) << "still sliding back";
    m_play.Rest(0.6);
    EXPECT_FALSE(game.IsTrayOpen(false));
    EXPECT_FALSE(trayShown(false) || trayShown(true));
    EXPECT_FLOAT_EQ(trayY(false), closedBottom);
    EXPECT_FLOAT_EQ(trayY(true), closedTop);

    // Open, then a reset to the first position: nothing is taken, the trays close.
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_pieces"));
    ASSERT_TRUE(game.IsTrayOpen(false));
    // Resets through the controller, without the dialog and its ad, so the trays close because of
    // the empty board and not because of a button.
    Controller().ResetGame();
    ASSERT_TRUE(m_play.WaitFor([] { return Controller().gameStarted() && Placement() == START; }, 3.0));
    // The trays follow the new position a little later than the board does, so their closing is
    // awaited on its own.
    ASSERT_TRUE(m_play.WaitFor([&game] { return !game.IsTrayOpen(false); }, 3.0));
    m_play.Rest(0.6);
    EXPECT_FALSE(game.IsTrayOpen(false));
    EXPECT_FALSE(game.IsTrayOpen(true));
    EXPECT_FLOAT_EQ(trayY(false), closedBottom);
}

// The board fades in with the game screen and out when another full screen covers it; its marks keep
// their own state through both.
TEST_F(GameScreenTest, TheBoardFadesWithTheScreenAndKeepsItsMarks) {
    StartTwoPlayers();
    UI::GameScreen* screen = m_play.Game();
    ASSERT_NE(screen, nullptr);
    UI::GameScreen& game = *screen;
    // Gives -1 without a group, a value that matches neither the 0 nor the 1 expected below, so a
    // missing group cannot pass.
    const auto alpha = [&game] {
        const Utility::UI::SpriteGroup* group = game.BoardSpriteGroup();
        return group != nullptr ? group->currentAlpha : -1.0f;
    };
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    // A piece picked up shows its moves.
    m_play.TapSquare("g1");
    m_play.Rest(0.2);
    // Counts marks a player could see: switched on, enabled and not fully transparent. Inactive
    // children are fetched too and then filtered out, so a mark hidden in any of these ways is
    // left out.
    const auto shownMarks = [&game] {
        int shown = 0;
        const auto* board = game.Board().gameplay.Get();
        if (board == nullptr || board->m_movesParent == nullptr) return 0;
        for (const auto* sprite :
             board->m_movesParent->GetComponentsInChildren<Platform::SpriteRenderer>(true))
            if (sprite != nullptr && sprite->IsActiveAndEnabled() && sprite->GetColor().a > 0.0f) ++shown;
        return shown;
    };
    // Takes the first square found as a sample for the board. A disabled sprite counts as 0, the
    // same as one faded out completely.
    const auto squareAlpha = [&game] {
        const Platform::GameObject* root = game.Board().root.Get();
        const auto* square =
            root != nullptr ? root->GetComponentInChildren<Gameplay::Board::BSquare>(true) : nullptr;
        const auto* sprite =
            square != nullptr ? square->GetGameObject().GetComponent<Platform::SpriteRenderer>() : nullptr;
        return sprite != nullptr && sprite->Enabled() ? sprite->GetColor().a : 0.0f;
    };
    EXPECT_FLOAT_EQ(squareAlpha(), 1.0f);
    const auto cameraOn = [&game] {
        const Platform::Camera2D* camera = game.Board().camera.Get();
        return camera != nullptr && camera->Enabled();
    };
    ASSERT_TRUE(cameraOn());

    m_play.Screens()->ChangeScreen(ScreenType::Settings);
    // After 0.05 s the group's value already reads 0 while the fade is still running. It therefore
    // does not tell what is on the screen, which is why the square's own alpha is read as well.
    m_play.Rest(0.05);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(cameraOn()) << "the board is still fading";
    m_play.Rest(0.4);
    // The camera goes off when the fade is over. Switched off at once, it would make the board
    // disappear instead of fading.
    EXPECT_FALSE(cameraOn());
    EXPECT_FLOAT_EQ(squareAlpha(), 0.0f);

    m_play.Screens()->ChangeScreen(ScreenType::Game);
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::Game));
    m_play.Rest(0.3);
    EXPECT_TRUE(cameraOn());
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FLOAT_EQ(squareAlpha(), 1.0f);
    // Checked after the fade in, with no new tap on the knight: the fade must restore the marks
    // and not clear or overwrite their state.
    EXPECT_GT(shownMarks(), 0) << "the knight's moves still show";
}

// After a reset the reset, undo and hint buttons wait for the screen's next refresh.
TEST_F(GameScreenTest, AResetLeavesTheGameButtonsShutUntilTheNextRefresh) {
    StartTwoPlayers();
    m_play.PlayByTaps("e2", "e4");
    ASSERT_TRUE(m_play.Press(ScreenType::Game, "btn_reset"));
    ASSERT_TRUE(m_play.WaitForTop(ScreenType::ResetGameDialog));
    m_play.Press(ScreenType::ResetGameDialog, "ButtonYes");
    // Looks at the pieces without waiting for more, so that the buttons are read before the test
    // itself asks for a refresh.
    ASSERT_TRUE(m_play.WaitFor([] { return Placement() == START; }, 3.0));
    UI::GameScreen* screen = m_play.Game();
    ASSERT_NE(screen, nullptr);
    UI::GameScreen& game = *screen;
    for (const char* name : {"btn_reset", "btn_undo", "btn_hint"})
        EXPECT_FALSE(game.IsButtonInteractable(name)) << name;
    game.Refresh();
    // The undo button is not checked here, since no move has been played in the new game.
    EXPECT_TRUE(game.IsButtonInteractable("btn_reset"));
    EXPECT_TRUE(game.IsButtonInteractable("btn_hint"));
}

// The header names the puzzle being played: its difficulty and level, and how many moves the mate takes.
TEST_F(GameScreenTest, TheHeaderNamesThePuzzleAndPlacesTheAvatarByTheEloGroup) {
    StartTwoPlayers();
    // The session hands out its header by a general type, so it is cast to reach the labels and
    // the avatar. A wrong type gives null, caught by the next line.
    auto* header = dynamic_cast<UI::HeaderScreen*>(m_play.Screens()->headerScreen());
    ASSERT_NE(header, nullptr);
    using Gameplay::Puzzles::PuzzleDifficulty;
    using Gameplay::Puzzles::PuzzlesManager;
    Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(GameMode::Puzzles);
    // Black is to move in this position, and the four moves listed belong to both sides in turn.
    // The header is expected to take "Mate in 2" from the puzzle type.
    PuzzlesManager::Instance()->SelectPuzzle(
        Gameplay::Puzzles::GamePuzzle("header", "r5k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",
                                      Gameplay::Puzzles::PuzzleType::MateIn2, 0, 0, 1,
                                      {"a8a1", "d1a1", "h7h6", "a1a8"}),
        12);
    struct Case {
        PuzzleDifficulty difficulty;
        const char* number;
    };
    // The words shown differ from the enum names: Easy reads BEGINNER and Hard ADVANCED. Mixed has
    // no word of its own, so the level stands alone without the dash.
    for (const Case& c :
         {Case{PuzzleDifficulty::Easy, "BEGINNER - LEVEL 12"},
          Case{PuzzleDifficulty::Intermediate, "INTERMEDIATE - LEVEL 12"},
          Case{PuzzleDifficulty::Hard, "ADVANCED - LEVEL 12"}, Case{PuzzleDifficulty::Mixed, "LEVEL 12"}}) {
        SCOPED_TRACE(c.number);
        // Difficulty and level are set apart from the selected puzzle, and the header is refreshed
        // by hand afterwards to pick them up.
        PuzzlesManager::setSelectedDifficulty(c.difficulty);
        PuzzlesManager::Instance()->setSelectedLevelNumber(12);
        header->Refresh();
        EXPECT_EQ(TextOf(header->levelNumberLabel()), c.number);
        EXPECT_EQ(TextOf(header->levelNameLabel()), "Mate in 2");
    }

    // The avatar stands beside the Elo badge in the Elo group, at its leading place otherwise.
    const Platform::Vector2 plain = header->AvatarPlace();
    // The group is changed first and Init run after it, because the header settles the badge and
    // the avatar's place there.
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::B});
    header->Init();
    EXPECT_TRUE(header->IsEloShown());
    EXPECT_GT(header->AvatarPlace().x, plain.x);
    // Back to group A on the same header: Init has to undo the earlier layout, so the avatar must
    // return to the very place measured at the start.
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::A});
    header->Init();
    EXPECT_FALSE(header->IsEloShown());
    EXPECT_FLOAT_EQ(header->AvatarPlace().x, plain.x);
}

} // namespace
