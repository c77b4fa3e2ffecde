/*
 * Plays games to their end and checks what is booked: level counters, statistics, Elo, race
 * points, events and the revive offer. SetUp replaces the outside services with lambdas that read
 * switches and write counters held in the fixture. A test therefore sets its switches first,
 * starts a game, runs the harness clock, and then reads the counters and the stored player data.
 * Resume replays a game that is already over, while LoseInThePipeline lets the stubbed search
 * deliver the mate, which is the way the revive tests reach the dialog. An empty results list
 * means that the ending is still undecided or was taken back.
 */
#include "PlayFixture.h"

#include "ai/AITypes.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/gameplay/common/GameplayEndGameValidator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::GameMode;
using Gameplay::Common::EndGameServices;
using Gameplay::Common::GameplayEndGameValidator;
using Gameplay::Core::EndGameResult;
using Gameplay::Core::EndGameState;

// Games against the computer that end as they are resumed: the judge runs at the start of the game.
class GameplayEndGameValidatorTest : public PlayFixture {
protected:
    // Most games here are played at this level and booked under it. The next level must exist too,
    // because the win test reads its lock.
    static constexpr int LEVEL = 2;

    // The computer's search answers the back-rank mate of LOSING_FEN.
    static TorvaneEngine::AI::AIResults MatingSearch(int, TorvaneEngine::AI::EvaluationLevel) {
        TorvaneEngine::AI::AIResults result;
        // A move is packed with the from square in the low six bits and the to square in the six
        // above. Both arguments are ignored, so the answer is e8 to e1 for any position, and a
        // game using this search needs a black piece that can make that move.
        result.BestMove = static_cast<std::uint16_t>(Sq("e8") | (Sq("e1") << 6));
        return result;
    }

    // The lambdas capture the fixture and read its switches when called, so a test may still
    // change one in the middle of a game, as the revive test does with rewardedReady.
    void SetUp() override {
        PlayFixture::SetUp();
        AddAIManager(&MatingSearch);
        // The level is set both here and as the selected index in the preferences. A test that
        // moves to another level changes both.
        SetLevel(LEVEL);
        Data::GamePreferences::SetSelectedAILevelIndex(LEVEL);
        Data::DataManager::offlineMenuData().playAsMode = Data::LocalPlayAsMode::White;
        // With raceOpen and raceWinsOnly both set, a victory may score but a loss or draw may not.
        // With raceOpen off, no result scores.
        services.raceCanAddScore = [this](bool victory) { return raceOpen && (victory || !raceWinsOnly); };
        services.raceAddScore = [this](int points) { racePoints += points; };
        services.rewardedReady = [this] { return rewardedReady; };
        services.analyticsEvent = [this](std::string_view name,
                                         const EndGameServices::AnalyticsParameters& p) {
            events.emplace_back(name);
            // Keeps just the first parameter, as "name=value". An event without parameters adds
            // nothing, so this list can be shorter than events: the win test sees two events and
            // one parameter.
            if (!p.empty()) eventParameters.push_back(p.front().first + "=" + p.front().second);
        };
        services.showReviveDialog = [this] {
            // The request is counted even when showDialog is off, which lets a test tell "asked
            // for" from "on screen".
            ++dialogsShown;
            dialogOnScreen = showDialog;
        };
        services.reviveDialogDisplayed = [this] { return dialogOnScreen; };
        play->SetEndGameServices(services);
        // Collecting results in a list, not a single value, makes a game reported twice show up as
        // a size of 2.
        finished = play->ev_OnGameFinished.Subscribe([this](EndGameResult r) { results.push_back(r); });
    }

    // Resumes a game against the computer after these moves from the start position.
    bool Resume(const std::vector<std::string>& moves) {
        Gameplay::Data::ChessGameData record;
        record.targetGameMode = GameMode::HumanVSAI;
        record.fen = std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
        record.moves = moves;
        // The index of the last move played, so seven moves give 6. The draw test uses -1 in the
        // same way for a game without moves.
        record.moveIndex = static_cast<std::int32_t>(moves.size()) - 1;
        record.playerPerspective = 1;
        Data::DataManager::gamesData().SetGame(record);
        // The empty FEN leaves the position to the record, which must therefore be stored before
        // this call.
        return StartAt("", GameMode::HumanVSAI);
    }

    // The computer (Black) mates with its next move, through the move pipeline.
    bool LoseInThePipeline() {
        Gameplay::Data::ChessGameData record;
        record.targetGameMode = GameMode::HumanVSAI;
        record.fen = "4r1k1/5ppp/8/8/8/2Q5/5PPP/6K1 w - - 0 1";
        // Three moves from a White position leave Black to move, and they give the revive a whole
        // turn to take back. The last one matters: from d3 the queen could still block on f1 after
        // the rook reaches e1, from d4 she cannot, so it is mate.
        record.moves = {"c3d3", "h7h6", "d3d4"};
        record.moveIndex = 2;
        record.playerPerspective = 1;
        Data::DataManager::gamesData().SetGame(record);
        if (!StartAt("", GameMode::HumanVSAI)) return false;
        // Stops at whichever comes first, the revive offer or the booked result, so a caller gets
        // control while an offer is still unanswered. It gives false when neither comes within the
        // limit.
        return harness.RunUntil([&] { return dialogsShown > 0 || !results.empty(); }, 900);
    }

    // The revive dialog's answer, as the dialog gives it.
    static void Answer(bool rewarded) {
        auto& dialog = Data::DataManager::endGameWatchAdDialogData();
        // The verdict is written before processing is cleared, so it is in place once the dialog
        // counts as answered.
        dialog.shouldundo = rewarded;
        dialog.processing = false;
    }

    const Data::LevelProgress& Level(int index) {
        // The index must be that of an existing level, since the lookup is dereferenced directly.
        // The reference shows the live data, so counts read after a game are the new ones.
        return *Data::DataManager::playerProgress().GetLevelProgress(index);
    }

    EndGameServices services;
    bool raceOpen = false;
    bool raceWinsOnly = false;
    int racePoints = 0;
    bool rewardedReady = false;
    bool showDialog = true;
    bool dialogOnScreen = false;
    int dialogsShown = 0;
    std::vector<std::string> events;
    std::vector<std::string> eventParameters;
    std::vector<EndGameResult> results;
    Platform::EventSubscription finished;
};

// White gives mate with the seventh move here, and Black with the fourth in the next list. The
// player has White, so resuming this one is a win.
const std::vector<std::string> SCHOLARS_MATE = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"};
const std::vector<std::string> FOOLS_MATE = {"f2f3", "e7e5", "g2g4", "d8h4"};
// Placement and side to move, as Position() gives them. The side is White because the mated player
// is the one to move.
constexpr const char* MATED = "6k1/5pp1/7p/8/3Q4/8/5PPP/4r1K1 w";

TEST_F(GameplayEndGameValidatorTest, AWonGameBooksProgressUnlockStatisticsEloAndEvents) {
    // Elo changes are booked in group B, so the group is set before the game starts.
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::B});
    // Starts from a set index, so that the 255 read after the win shows that it was changed.
    Data::GamePreferences::SetDecreaseAIDifficultyIndex(LEVEL);
    raceOpen = true;
    const std::int32_t eloBefore = Data::DataManager::userData().Stats().player_elo;
    ASSERT_TRUE(Resume(SCHOLARS_MATE));
    harness.RunFor(2.0);

    ASSERT_EQ(results.size(), 1u);
    const EndGameResult& result = results.front();
    EXPECT_EQ(result.endingState, EndGameState::Checkmate);
    EXPECT_TRUE(result.Victory());
    EXPECT_GT(result.eloChange, 0);
    EXPECT_EQ(result.previousPlayerElo, eloBefore);
    EXPECT_EQ(Data::DataManager::userData().Stats().player_elo, eloBefore + result.eloChange);
    EXPECT_EQ(Level(LEVEL).GamesWon, 1);
    EXPECT_EQ(Level(LEVEL).GamesLost + Level(LEVEL).GamesDraw, 0);
    EXPECT_FALSE(Level(LEVEL + 1).IsLocked);
    EXPECT_EQ(Data::DataManager::userData().Stats().games_won.at(LEVEL), 1u);
    EXPECT_EQ(racePoints, 1);
    EXPECT_TRUE(Data::DataManager::gameOverviewScreenData().Event_HorseRaceScoreAdded);
    // The number in the first name is the win count after booking, here 1, and the order of the
    // two events is checked as well.
    EXPECT_EQ(events, (std::vector<std::string>{"won_1_game", "games_finished"}));
    ASSERT_EQ(eventParameters.size(), 1u);
    EXPECT_EQ(eventParameters.front(), "fen=" + play->boardFEN());
    EXPECT_EQ(Data::GamePreferences::DecreaseAIDifficultyIndex(), 255);
    EXPECT_EQ(dialogsShown, 0) << "a win offers no revive";
}

TEST_F(GameplayEndGameValidatorTest, NumberedWinEventsStopAfterThirtyAndTheTopLevelUnlocksNothing) {
    Data::LevelProgress& level = *Data::DataManager::playerProgress().GetLevelProgress(9);
    level.IsLocked = false;
    // The win below is the 31st, one past the last that has a numbered event, so just the general
    // event is expected.
    level.GamesWon = 30;
    SetLevel(9);
    Data::GamePreferences::SetSelectedAILevelIndex(9);
    ASSERT_TRUE(Resume(SCHOLARS_MATE));
    harness.RunFor(2.0);
    EXPECT_EQ(Level(9).GamesWon, 31);
    EXPECT_EQ(events, std::vector<std::string>{"games_finished"});
    EXPECT_FALSE(Data::DataManager::playerProgress().HasLevel(10));
}

TEST_F(GameplayEndGameValidatorTest, ALossWithoutARewardedAdIsBookedAtOnce) {
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::C});
    raceOpen = true;
    raceWinsOnly = true;
    const std::int32_t eloBefore = Data::DataManager::userData().Stats().player_elo;
    ASSERT_TRUE(LoseInThePipeline());
    harness.RunFor(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Position(), MATED);
    // Colour 0 is Black and 1 is White, so the computer has won.
    EXPECT_EQ(results.front().winner, 0);
    EXPECT_EQ(results.front().eloChange, 0) << "Elo only in group B";
    EXPECT_EQ(Data::DataManager::userData().Stats().player_elo, eloBefore);
    EXPECT_EQ(Level(LEVEL).GamesLost, 1);
    EXPECT_EQ(Data::DataManager::userData().Stats().games_lost.at(LEVEL), 1u);
    // A loss stores the level it was played at, where the win test expects 255.
    EXPECT_EQ(Data::GamePreferences::DecreaseAIDifficultyIndex(), LEVEL);
    EXPECT_EQ(racePoints, 0);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameplayEndGameValidatorTest, ADrawIsCountedAsADraw) {
    Gameplay::Data::ChessGameData record;
    record.targetGameMode = GameMode::HumanVSAI;
    // The queen on b6 covers a7, b7 and b8 without attacking a8, so Black has no move and is not
    // in check.
    record.fen = "k7/8/1Q6/8/8/8/8/7K b - - 0 1";
    record.moveIndex = -1;
    record.playerPerspective = 1;
    Data::DataManager::gamesData().SetGame(record);
    raceOpen = true;
    raceWinsOnly = true;
    ASSERT_TRUE(StartAt("", GameMode::HumanVSAI));
    harness.RunFor(2.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front().endingState, EndGameState::Stalemate);
    EXPECT_EQ(Level(LEVEL).GamesDraw, 1);
    EXPECT_EQ(Level(LEVEL).GamesWon + Level(LEVEL).GamesLost, 0);
    EXPECT_EQ(racePoints, 0) << "a race that scores only wins";
}

TEST_F(GameplayEndGameValidatorTest, ATakenReviveTakesBackTheTurnAndKeepsOnlyTheEloAndRaceBooked) {
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::B});
    raceOpen = true;
    rewardedReady = true;
    const std::int32_t eloBefore = Data::DataManager::userData().Stats().player_elo;
    ASSERT_TRUE(LoseInThePipeline());
    ASSERT_EQ(dialogsShown, 1);
    EXPECT_EQ(Data::DataManager::endGameWatchAdDialogData().endGameState, EndGameState::Checkmate);
    harness.RunFor(1.0);
    EXPECT_TRUE(results.empty()) << "the game waits for the answer";
    Answer(true);
    harness.RunFor(2.0);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Position(), "4r1k1/5pp1/7p/8/8/3Q4/5PPP/6K1 w");
    EXPECT_EQ(Level(LEVEL).GamesLost, 0);
    // The list may be too short to hold this level while no loss is booked, so a missing entry
    // counts as zero.
    EXPECT_EQ(Data::DataManager::userData().Stats().games_lost.size() > LEVEL
                  ? Data::DataManager::userData().Stats().games_lost[LEVEL]
                  : 0u,
              0u);
    const std::int32_t eloAfterFirst = Data::DataManager::userData().Stats().player_elo;
    EXPECT_LT(eloAfterFirst, eloBefore) << "the change booked before the offer stays";
    EXPECT_EQ(racePoints, 1) << "booked before the offer";
    EXPECT_FALSE(play->currentGameResult().GameFinished());
    EXPECT_TRUE(play->GetPlayerInTurn()->IsInteractable()) << "the player moves again";

    // Mated again: a second Elo change, and this time the loss counts.
    rewardedReady = false;
    // The same queen move to d4 rebuilds the mating position, and the fixed search answer mates
    // again. With no rewarded ad ready, no second offer delays the booking.
    Tap("d3");
    ASSERT_TRUE(TapMarker("d4"));
    ASSERT_TRUE(harness.RunUntil([&] { return !results.empty(); }, 900));
    EXPECT_LT(Data::DataManager::userData().Stats().player_elo, eloAfterFirst);
    EXPECT_EQ(Level(LEVEL).GamesLost, 1);
    EXPECT_EQ(racePoints, 2) << "and booked again at the next ending";
}

TEST_F(GameplayEndGameValidatorTest, ADeclinedReviveBooksTheLoss) {
    rewardedReady = true;
    ASSERT_TRUE(LoseInThePipeline());
    ASSERT_EQ(dialogsShown, 1);
    Answer(false);
    harness.RunFor(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Level(LEVEL).GamesLost, 1);
    EXPECT_EQ(Position(), MATED);
}

TEST_F(GameplayEndGameValidatorTest, AReviveDialogThatIsNeverShownDoesNotHoldTheGame) {
    rewardedReady = true;
    // The dialog is asked for but reported as not displayed, so the loss must be booked within the
    // second that follows, without an answer.
    showDialog = false;
    ASSERT_TRUE(LoseInThePipeline());
    harness.RunFor(1.0);
    EXPECT_EQ(dialogsShown, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Level(LEVEL).GamesLost, 1);
    EXPECT_FALSE(Data::DataManager::endGameWatchAdDialogData().processing);
}

TEST_F(GameplayEndGameValidatorTest, AReviveDialogThatNeverAnswersIsDeclinedAfterItsTimeOut) {
    rewardedReady = true;
    ASSERT_TRUE(LoseInThePipeline());
    ASSERT_EQ(dialogsShown, 1);
    // The constant is in milliseconds and the harness counts seconds. The first run stops five
    // seconds short of the time-out and the second ends five seconds past it.
    harness.RunFor(GameplayEndGameValidator::REVIVE_RESPONSE_TIMEOUT_MS / 1000.0 - 5.0);
    EXPECT_TRUE(results.empty());
    harness.RunFor(10.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(Level(LEVEL).GamesLost, 1);
}

TEST_F(GameplayEndGameValidatorTest, ATwoPlayerMateBooksNothing) {
    // The ad and the race are both available, so it is the game mode that keeps the dialog and the
    // points away.
    rewardedReady = true;
    raceOpen = true;
    Gameplay::Data::ChessGameData record;
    record.targetGameMode = GameMode::HumanVSHuman;
    record.fen = std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
    record.moves = FOOLS_MATE;
    record.moveIndex = 3;
    record.playerPerspective = 1;
    Data::DataManager::gamesData().SetGame(record);
    ASSERT_TRUE(StartAt("", GameMode::HumanVSHuman));
    harness.RunFor(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.front(), EndGameResult(EndGameState::Checkmate, 0, 1, 0, 0));
    EXPECT_EQ(results.front().localColor, 1);
    EXPECT_EQ(dialogsShown, 0);
    EXPECT_EQ(racePoints, 0);
    EXPECT_EQ(Level(LEVEL).GetTotalGames(), 0);
}

} // namespace
} // namespace Torvane::Testing
