// A puzzle played headless on the play controller and a real board view, from the puzzles manager's
// selection: the replayed opponent moves, the judge, the saved index, the stale reply after a stop or reset,
// a game resumed in the middle of its line, and selections that can no longer be played.
#include "game/gameplay/puzzles/PuzzlePlay.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/common/PlayFixture.h"
#include "game/gameplay/puzzles/PuzzleGameValidator.h"
#include "game/gameplay/puzzles/PuzzlePlayer.h"
#include "game/gameplay/puzzles/PuzzleState.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/components/LoadingIndicator.h"
#include "platform/core/Log.h"
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::GameMode;
using Gameplay::Core::EndGameState;
using Gameplay::Puzzles::PuzzleDifficulty;
using Gameplay::Puzzles::PuzzlePlayer;
using Gameplay::Puzzles::PuzzlesConfiguration;
using Gameplay::Puzzles::PuzzlesManager;
using Gameplay::Puzzles::PuzzleState;

// Black's h7h6 leads into White's mate in one, Qd1-d8.
constexpr const char* MATE_IN_ONE =
    R"({"Id": "one", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1", "moves": ["h7h6", "d1d8"], "type": 1,
        "perspective": 1})";
// Six moves: opponent, player, opponent, player, opponent, the player's mate.
constexpr const char* MATE_IN_THREE =
    R"({"Id": "three", "FEN": "6k1/5ppp/8/8/8/8/5PPP/R2R2K1 b - - 0 1",
        "moves": ["h7h6", "d1d8", "g8h7", "d8h8", "h7h8", "a1a8"], "type": 4, "perspective": 1})";
// White's line leads into Black's mate in one: the player plays Black.
constexpr const char* BLACK_MATES =
    R"({"Id": "black", "FEN": "3q2k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", "moves": ["h2h3", "d8d1"], "type": 1,
        "perspective": 0})";
constexpr const char* MIXED_ONE =
    R"({"Id": "mixed-one", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1", "moves": ["g7g6", "d1d8"],
        "type": 1, "perspective": 1})";
// Has no type, and the resume test relies on the manager leaving such a row out: a stored
// selection of "untyped" must count as not found although the mixed file contains it.
constexpr const char* NO_TYPE =
    R"({"Id": "untyped", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1", "moves": ["h7h6", "d1d8"]})";

std::string Collection(const std::vector<std::string>& rows) {
    std::string text = R"({"puzzles": [)";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
    return text + "]}";
}

// Puts the puzzles manager together with the play controller and board view of the base fixture.
// The usual order is StartPuzzle, then UntilPlayerToMove and PlayerMoves in turn; a test makes
// just the player's moves, while the opponent's come from the game as the harness steps.
class PuzzlePlayTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Sets just the texts and wakes no manager, so a test can first write a stored selection
        // or an A/B group and have the manager read it when it wakes.
        files = {{"easy", Collection({MATE_IN_ONE, BLACK_MATES})},
                 {"intermediate", Collection({})},
                 {"hard", Collection({MATE_IN_THREE})},
                 {"mixed", Collection({NO_TYPE, MIXED_ONE})}};
    }

    PuzzlesManager& StartManager() {
        PuzzlesManager::Services services;
        PuzzlesConfiguration configuration;
        EXPECT_TRUE(Platform::Json::OverlayText(
            R"({"m_puzzles_easy": "easy", "m_puzzles_intermediate": "intermediate", "m_puzzles_hard": "hard",
                "m_puzzles_mixed": "mixed"})",
            configuration, "test configuration"));
        services.configuration = configuration;
        services.loadText = [this](std::string_view asset) -> Platform::Result<std::string> {
            const auto found = files.find(std::string(asset));
            if (found == files.end()) return Platform::Error{"no such asset"};
            return found->second;
        };
        manager =
            &harness.ActiveScene().CreateObject("puzzles").AddComponent<PuzzlesManager>(std::move(services));
        return *manager;
    }

    Gameplay::Puzzles::PuzzlePlayServices Services() {
        Gameplay::Puzzles::PuzzlePlayServices services;
        services.reportPuzzlePlayed = [this] { ++reports; };
        services.showDialog = [this](UI::ScreenType dialog) { dialogs.push_back(dialog); };
        return services;
    }

    // Selects the puzzle of that difficulty and starts its game.
    bool StartPuzzle(PuzzleDifficulty difficulty, const std::string& id) {
        if (manager == nullptr) StartManager();
        // Must come before StartAt, so that the puzzle part is in place when the game starts. It
        // may run several times on one controller: the loop over the cases does so and still
        // expects one report for a solved game.
        Gameplay::Puzzles::InstallPuzzlePlay(*play, Services());
        PuzzlesManager::setSelectedDifficulty(difficulty);
        const auto* collection = manager->GetCollection(difficulty);
        if (collection == nullptr || !collection->FindPuzzle(id).IsValid()) return false;
        manager->SelectPuzzle(collection->FindPuzzle(id), 1);
        return StartAt("", GameMode::Puzzles);
    }

    // Plays the player's move (UCI) and waits until the pipeline is free again.
    bool PlayerMoves(std::string_view uci) {
        auto* player = play->GetPlayerInTurn();
        if (player == nullptr || player->playerColor() != play->perspective()) return false;
        // Parsing works on a copy, so nothing it does to the board can reach the running game. A
        // result of 0 is taken as no legal move and makes the call fail.
        TorvaneEngine::ChessBoard copy = play->board();
        const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(copy, uci);
        if (move == 0 || !play->PlayMove(move, *player)) return false;
        // The limit is 600 steps, ten seconds at the 60 steps per second that UntilPlayerToMove
        // counts with. The opponent's reply may still be waiting when this returns true.
        return harness.RunUntil([&] { return !play->IsMoveInPipeline(); }, 600);
    }

    PuzzlePlayer* Opponent() const {
        return play->GetPlayerOfType<PuzzlePlayer>(static_cast<std::uint8_t>(1 - play->perspective()));
    }
    bool Loading() const {
        const auto* indicator = board->m_loadingIndicator.Get();
        return indicator != nullptr && indicator->IsPlaying();
    }
    // Waits until the player is to move (the opponent's reply made).
    bool UntilPlayerToMove(double seconds = 3.0) {
        // Both conditions are needed, as the side to move could change while the last move is
        // still in the pipeline. The default of 3 seconds is 180 steps, enough for the one-second
        // wait before a reply; the 0.2 used after a start is 12 steps and passes only without such
        // a wait.
        return harness.RunUntil(
            [&] { return play->sideToMove() == play->perspective() && !play->IsMoveInPipeline(); },
            static_cast<int>(seconds * 60));
    }
    static Data::PuzzleProgress* Progress(const std::string& id) {
        // Without a difficulty an unknown id gives null and adds no entry, so asking does not
        // change the progress under test.
        return Data::DataManager::playerProgress().GetPuzzleProgress(-1, id, std::nullopt);
    }

    std::map<std::string, std::string> files;
    PuzzlesManager* manager = nullptr;
    int reports = 0;
    std::vector<UI::ScreenType> dialogs;
};

// The edge cases of playing a puzzle, one game each.
TEST_F(PuzzlePlayTest, PuzzleGamesEndAsTheLineSays) {
    struct Case {
        const char* name;
        PuzzleDifficulty difficulty;
        const char* id;
        std::vector<const char*> playerMoves;
        EndGameState ending;
        bool solved;
    };
    // The endings follow the stored line and not the position alone. After h7h6 and d1d8 Black's
    // king could still step to h7, yet the row expects Checkmate because the line is complete;
    // after d1d7 Black can still move, yet the row expects Stalemate, the state these failed
    // puzzles end with. In the other failing row a1a8 gives check, but the line wants d1d8.
    const std::vector<Case> cases = {
        {"mate in one", PuzzleDifficulty::Easy, "one", {"d1d8"}, EndGameState::Checkmate, true},
        {"a wrong move fails", PuzzleDifficulty::Easy, "one", {"d1d7"}, EndGameState::Stalemate, false},
        {"a check off the line fails",
         PuzzleDifficulty::Hard,
         "three",
         {"a1a8"},
         EndGameState::Stalemate,
         false},
        {"mate in three",
         PuzzleDifficulty::Hard,
         "three",
         {"d1d8", "d8h8", "a1a8"},
         EndGameState::Checkmate,
         true},
        {"the player plays Black", PuzzleDifficulty::Easy, "black", {"d8d1"}, EndGameState::Checkmate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports = 0;
        dialogs.clear();
        play->StopGame(true);
        // The first two rows use the same puzzle. Without the reset, its Completed entry from the
        // solved game would still be there when the second row expects the puzzle not to be
        // completed.
        Data::DataManager::playerProgress().ResetData();
        ASSERT_TRUE(StartPuzzle(c.difficulty, c.id));
        // The first opponent move is played at once.
        ASSERT_TRUE(
            harness.RunUntil([&] { return play->historyCount() == 1 && !play->IsMoveInPipeline(); }, 10));
        for (const char* move : c.playerMoves) {
            ASSERT_TRUE(UntilPlayerToMove()) << move;
            ASSERT_TRUE(PlayerMoves(move)) << move;
            // A finished game has no next turn to wait for. In these rows it ends at the last
            // listed move, so the history holds two moves per player move: 6 for puzzle "three"
            // solved, 2 for a single wrong move.
            if (play->currentGameResult().GameFinished()) break;
        }
        // Longer than the one-second reply delay, so that a reply started after the end would have
        // time to show in the history count below.
        harness.RunFor(1.5);
        const auto& result = play->currentGameResult();
        EXPECT_EQ(result.endingState, c.ending);
        EXPECT_EQ(result.Victory(), c.solved);
        EXPECT_EQ(reports, c.solved ? 1 : 0);
        EXPECT_EQ(dialogs, std::vector<UI::ScreenType>{c.solved ? UI::ScreenType::PuzzleCompletedDialog
                                                                : UI::ScreenType::PuzzleFailedDialog});
        const Data::PuzzleProgress* progress = Progress(c.id);
        EXPECT_EQ(progress != nullptr && progress->state == PuzzleState::Completed, c.solved);
        // After the end the opponent plays nothing more.
        EXPECT_EQ(play->historyCount(), static_cast<int>(2 * c.playerMoves.size()));
    }
}

TEST_F(PuzzlePlayTest, LaterRepliesWaitASecondWithTheLoadingIndicator) {
    ASSERT_TRUE(StartPuzzle(PuzzleDifficulty::Hard, "three"));
    EXPECT_FALSE(board->useAnimations) << "the first move is not animated";
    EXPECT_FALSE(Loading());
    ASSERT_TRUE(UntilPlayerToMove(0.2));
    EXPECT_EQ(Position(), "6k1/5pp1/7p/8/8/8/5PPP/R2R2K1 w");
    EXPECT_TRUE(board->useAnimations);
    ASSERT_TRUE(PlayerMoves("d1d8"));
    EXPECT_TRUE(Opponent()->IsReplyWaiting());
    EXPECT_TRUE(Loading());
    // The two waits enclose the delay: after 0.8 seconds the reply must still be missing, and
    // within another 0.5 it must have come.
    harness.RunFor(0.8);
    EXPECT_EQ(play->historyCount(), 2) << "no reply before the second is over";
    ASSERT_TRUE(UntilPlayerToMove(0.5));
    EXPECT_EQ(play->historyCount(), 3);
    EXPECT_FALSE(Loading());
    // The saved index is the zero-based place of the last move made: h7h6, d1d8 and g8h7 are three
    // moves, so it is 2.
    EXPECT_EQ(Data::DataManager::puzzlesData().selectedPuzzleMoveIndex, 2);
}

TEST_F(PuzzlePlayTest, StopAndResetCancelTheWaitingReply) {
    ASSERT_TRUE(StartPuzzle(PuzzleDifficulty::Hard, "three"));
    ASSERT_TRUE(UntilPlayerToMove(0.2));
    ASSERT_TRUE(PlayerMoves("d1d8"));
    ASSERT_TRUE(Opponent()->IsReplyWaiting());

    // A reset during the wait: the new game replays the line from its start, and the old reply never comes.
    play->ResetGame();
    ASSERT_TRUE(harness.RunUntil([&] { return !play->IsStartRunning(); }, 600));
    ASSERT_TRUE(UntilPlayerToMove(0.2));
    EXPECT_EQ(Data::DataManager::puzzlesData().selectedPuzzleMoveIndex, 0);
    // Twice the delay of the cancelled reply. Had it still come, the history would hold more than
    // the opening move.
    harness.RunFor(2.0);
    EXPECT_EQ(Position(), "6k1/5pp1/7p/8/8/8/5PPP/R2R2K1 w");
    EXPECT_EQ(play->historyCount(), 1);

    ASSERT_TRUE(PlayerMoves("d1d8"));
    ASSERT_TRUE(Opponent()->IsReplyWaiting());
    play->StopGame(false);
    EXPECT_FALSE(Opponent()->IsReplyWaiting());
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Data::DataManager::puzzlesData().selectedPuzzleMoveIndex, -1);
    harness.RunFor(2.0);
    EXPECT_FALSE(play->gameStarted());
}

TEST_F(PuzzlePlayTest, AMateInThreeResumesInTheMiddleOfItsLine) {
    ASSERT_TRUE(StartPuzzle(PuzzleDifficulty::Hard, "three"));
    ASSERT_TRUE(UntilPlayerToMove(0.2));
    ASSERT_TRUE(PlayerMoves("d1d8"));
    ASSERT_TRUE(UntilPlayerToMove());
    ASSERT_TRUE(PlayerMoves("d8h8"));
    ASSERT_TRUE(Opponent()->IsReplyWaiting());
    EXPECT_EQ(Data::DataManager::puzzlesData().selectedPuzzleMoveIndex, 3);

    // The app closes during the opponent's wait: the controller goes without stopping its game.
    play->Destroy();
    // Lets the old controller go before a new one takes the same board view. The saved game must
    // keep its four moves through this, as the new controller continues from them.
    harness.Step(2);
    EXPECT_EQ(Data::DataManager::gamesData().Find(0).moves.size(), 4U);
    play = &harness.ActiveScene().CreateObject("play again").AddComponent<GameplayGameController>();
    play->SetBoardRenderer(view.gameplay);
    Gameplay::Puzzles::InstallPuzzlePlay(*play, Services());
    ASSERT_TRUE(Gameplay::Puzzles::CanResumeSavedGame(Data::DataManager::gamesData().Find(0)));
    // The same call that begins a new game. With the saved game in place it continues there, so
    // the history already holds 4 moves when it returns.
    ASSERT_TRUE(StartAt("", GameMode::Puzzles));

    EXPECT_EQ(play->historyCount(), 4);
    EXPECT_EQ(Opponent()->move_index(), 1) << "its own list: h7h6 and g8h7 are played";
    EXPECT_TRUE(Opponent()->IsReplyWaiting());
    ASSERT_TRUE(UntilPlayerToMove());
    EXPECT_EQ(play->historyCount(), 5);
    EXPECT_EQ(Opponent()->move_index(), 2);
    ASSERT_TRUE(PlayerMoves("a1a8"));
    harness.RunFor(0.5);
    EXPECT_TRUE(play->currentGameResult().Victory());
    EXPECT_EQ(Progress("three")->state, PuzzleState::Completed);
    EXPECT_EQ(Progress("three")->difficulty, PuzzleDifficulty::Hard);
}

TEST_F(PuzzlePlayTest, AnUndoTakesTheLineBackWithTheBoard) {
    ASSERT_TRUE(StartPuzzle(PuzzleDifficulty::Hard, "three"));
    ASSERT_TRUE(UntilPlayerToMove(0.2));
    ASSERT_TRUE(PlayerMoves("d1d8"));
    ASSERT_TRUE(UntilPlayerToMove());
    ASSERT_EQ(play->historyCount(), 3);
    play->UndoTurn();
    harness.RunFor(2.0);
    EXPECT_EQ(play->historyIndex(), 0) << "the player's move and its reply are taken back";
    EXPECT_EQ(Data::DataManager::puzzlesData().selectedPuzzleMoveIndex, 0);
    // Playing the line again to its end shows that the judge went back too. Had the line stayed at
    // index 2, this d1d8 would be compared with entry 3, d8h8, and fail the puzzle.
    ASSERT_TRUE(PlayerMoves("d1d8"));
    ASSERT_TRUE(UntilPlayerToMove());
    ASSERT_TRUE(PlayerMoves("d8h8"));
    ASSERT_TRUE(UntilPlayerToMove());
    ASSERT_TRUE(PlayerMoves("a1a8"));
    harness.RunFor(0.5);
    EXPECT_TRUE(play->currentGameResult().Victory());
}

// A saved puzzle game whose puzzle can no longer be found is dropped instead of stalling the board.
TEST_F(PuzzlePlayTest, ASavedPuzzleGameResumesOnlyWhileItsPuzzleIsSelected) {
    struct Case {
        const char* name;
        const char* storedId;
        PuzzleDifficulty storedDifficulty;
        Data::ABGroup group;
        bool resumes;
    };
    // The group decides which collection is searched: A uses the stored difficulty, B reads the
    // mixed collection whatever is stored. So "one" is not found under Hard, which holds just
    // "three", nor under B, while "mixed-one" is found under B although Easy is stored.
    const std::vector<Case> cases = {
        {"in its collection", "one", PuzzleDifficulty::Easy, Data::ABGroup::A, true},
        {"the difficulty changed", "one", PuzzleDifficulty::Hard, Data::ABGroup::A, false},
        {"a collection without type", "untyped", PuzzleDifficulty::Mixed, Data::ABGroup::A, false},
        {"the Mixed group reads the mixed collection", "one", PuzzleDifficulty::Easy, Data::ABGroup::B,
         false},
        {"the Mixed group finds its puzzle", "mixed-one", PuzzleDifficulty::Easy, Data::ABGroup::B, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data::DataManager::abTestData().SetABTest({Data::ABTestId::Puzzles_DifficultyLevels, c.group});
        Data::PuzzlesData& stored = Data::DataManager::puzzlesData();
        stored.selectedPuzzleID = c.storedId;
        stored.selectedDifficulty = c.storedDifficulty;
        stored.selectedPuzzleMoveIndex = 0;
        // A game of puzzle "one" after its opening move: one move in the list, so index 0. The
        // last row uses it too although its puzzle opens with g7g6, so the result there rests on
        // finding the puzzle and not on comparing moves.
        Gameplay::Data::ChessGameData record;
        record.targetGameMode = GameMode::Puzzles;
        record.fen = "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1";
        record.moves = {"h7h6"};
        record.moveIndex = 0;
        record.playerPerspective = 1;
        Data::DataManager::gamesData().SetGame(record);

        // The stored selection is looked up when a manager wakes, so each row needs a new one. The
        // step lets the old one go first.
        if (manager != nullptr) manager->Destroy();
        harness.Step(1);
        manager = nullptr;
        StartManager();
        EXPECT_EQ(Gameplay::Puzzles::CanResumeSavedGame(record), c.resumes);
        EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.resumes);
        EXPECT_EQ(stored.selectedPuzzleID.empty(), !c.resumes);
    }
}

} // namespace
} // namespace Torvane::Testing
