/*
 * Tests whole searches for what must hold at a given level rather than for exact node counts:
 * mates and draws are recognised, results repeat, and the engine's state is unchanged afterwards.
 * Most tests go through the static AIController, whose one engine keeps its game between calls, so
 * each begins with NewGame, directly or through Search. The last test owns an AIEngine of its own
 * because it has to alter the board's record index.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "ai/AIController.h"
#include "ai/AIEngine.h"
#include "ai/AILogger.h"
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI {
namespace {

using Testing::IsLegal;

// Tests that must hold at every strength loop over this list, so a new level is covered by them
// only once it is added here.
constexpr EvaluationLevel ALL_LEVELS[] = {EvaluationLevel::VeryBeginner, EvaluationLevel::Beginner,
                                          EvaluationLevel::Basic,        EvaluationLevel::Intermediate,
                                          EvaluationLevel::Advanced,     EvaluationLevel::GrandMaster};
constexpr std::string_view MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 1";

// Starts a fresh game from the position, then searches to a fixed depth. It does not reseed the
// random source, so callers that compare the levels with chance in them must do that first.
AIResults Search(std::string_view fen, EvaluationLevel level, int depth) {
    AIController::NewGame(fen);
    return AIController::GetBestMove(depth, level, SearchType::FixedDepth);
}

std::string Uci(std::uint16_t move) {
    return MoveUtility::GetUCIMove(move);
}

// Each case runs at every level in its list, as not every level can be held to the best move.
// SCOPED_TRACE adds the case and level to any failure.
TEST(SearchTest, TableOfPositions) {
    struct Case {
        const char* name;
        const char* fen;
        std::vector<EvaluationLevel> levels;
        int depth;
        const char* move; // nullptr: any legal move
        // When false, score is ignored; the row then checks only the move.
        bool checkScore;
        int score;
    };
    // Only these levels are required to find the mates in one.
    const std::vector<EvaluationLevel> upper = {EvaluationLevel::Intermediate, EvaluationLevel::Advanced,
                                                EvaluationLevel::GrandMaster};
    const std::vector<EvaluationLevel> basicUp = {EvaluationLevel::Basic, EvaluationLevel::Intermediate,
                                                  EvaluationLevel::Advanced, EvaluationLevel::GrandMaster};
    const std::vector<EvaluationLevel> all(std::begin(ALL_LEVELS), std::end(ALL_LEVELS));
    // A side already mated at the root scores -49000. Giving mate with the next move is one ply
    // away, hence 49000 - 1 = 48999, the same for either colour as scores are from the mover's
    // side. The move "a8a8" begins and ends on one square: it is how the absence of a move reads.
    // The last two positions are already drawn by rule, but a legal move must still be returned.
    const std::vector<Case> cases = {
        {"mate in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", upper, 4, "a1a8", true, 48999},
        {"mate in one for Black", "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", upper, 3, "a8a1", true, 48999},
        {"checkmated root", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", all, 3, "a8a8", true, -49000},
        {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", all, 3, "a8a8", true, 0},
        {"hanging queen", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", basicUp, 3, "e4d5", false, 0},
        {"fifty-move root", "4k3/8/8/3q4/4P3/8/8/4K3 w - - 100 80", all, 3, nullptr, false, 0},
        {"insufficient material root", "4k3/8/8/8/8/8/8/4K2B w - - 0 1", all, 3, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        for (const EvaluationLevel level : c.levels) {
            SCOPED_TRACE(std::string(c.name) + " at " + EvaluationLevelName(level));
            const AIResults result = Search(c.fen, level, c.depth);
            if (c.move != nullptr) {
                EXPECT_EQ(Uci(result.BestMove), c.move);
            } else {
                EXPECT_TRUE(IsLegal(c.fen, result.BestMove)) << Uci(result.BestMove);
            }
            if (c.checkScore) {
                EXPECT_EQ(result.BestScore, c.score);
            }
        }
    }
}

TEST(SearchTest, MateStopsDeepeningAndDepthZeroRunsNothing) {
    const AIResults mate = Search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", EvaluationLevel::GrandMaster, 12);
    EXPECT_EQ(mate.BestScore, 48999);
    // Calling front() on an empty line would be undefined, so the test stops here if there is
    // none.
    ASSERT_FALSE(mate.pv.empty());
    EXPECT_EQ(Uci(mate.pv.front()), "a1a8");

    // With no iteration to run, the result keeps its zero values, although this position has
    // plenty of legal moves.
    const AIResults none = Search(MIDDLE_GAME, EvaluationLevel::GrandMaster, 0);
    EXPECT_EQ(none.BestMove, 0);
    EXPECT_EQ(none.BestScore, 0);
    EXPECT_EQ(none.NodesSearched, 0U);
}

// The parts of the engine's state that a search changes and must put back, copied so that they can
// be compared later.
struct EngineSnapshot {
    std::uint64_t hash;
    std::uint64_t pawnHash;
    int records;
    int captures;
    int repetitionIndex;
    // Copied entry by entry, because an index that returns to its old value does not prove that
    // the entries below it are intact.
    std::vector<std::uint64_t> repetitions;

    static EngineSnapshot Take() {
        const ChessBoard& board = AIController::GetBoard();
        EngineSnapshot snapshot{board.hash,
                                board.hash_pawns,
                                board.board_record_index,
                                board.board_capture_index,
                                AIController::RepetitionIndex(),
                                {}};
        // The index is that of the last entry, not a count: in a new game it is 0 and the one
        // entry is the starting position. Anything above it is left out.
        for (int i = 0; i <= snapshot.repetitionIndex; ++i) {
            snapshot.repetitions.push_back(AIController::RepetitionEntry(i));
        }
        return snapshot;
    }
    // The defaulted comparison covers every field, so one added later is compared as well.
    bool operator==(const EngineSnapshot&) const = default;
};

// Plays three moves first, so that there is a game history which a search could damage, then
// compares snapshots after searches that end in different ways.
TEST(SearchTest, SearchesLeaveTheEngineAsTheyFoundIt) {
    AIController::NewGame(MIDDLE_GAME);
    const EngineSnapshot atStart = EngineSnapshot::Take();
    std::vector<std::uint16_t> played;
    for (const char* text : {"e1g1", "c5d4", "e3d4"}) {
        // A copy is handed to the parser, which keeps the engine's own board out of its reach; the
        // move is made through the controller.
        ChessBoard board = AIController::GetBoard();
        played.push_back(MoveUtility::ParseLegalMove(board, text));
        ASSERT_TRUE(AIController::MakeMoveInBoard(played.back())) << text;
    }
    EXPECT_EQ(AIController::RepetitionIndex(), 3);
    const EngineSnapshot before = EngineSnapshot::Take();
    for (const EvaluationLevel level : ALL_LEVELS) {
        AIController::GetBestMove(4, level, SearchType::FixedDepth);
        EXPECT_EQ(EngineSnapshot::Take(), before) << EvaluationLevelName(level);
    }
    // A search cut off inside the tree by its time budget unwinds just as cleanly.
    const AIResults cut = AIController::GetBestMove(3, EvaluationLevel::GrandMaster, SearchType::Time);
    EXPECT_EQ(EngineSnapshot::Take(), before);
    // The budget may run out before any move has been settled, so 0 is accepted here; anything
    // else must be legal.
    EXPECT_TRUE(cut.BestMove == 0 || Testing::IsLegalOn(AIController::GetBoard(), cut.BestMove));
    // So does one stopped between iterations by the progress hook.
    AILogger::SetSink([](std::string_view) { AIController::AbortAISearch(); });
    const AIResults stopped = AIController::GetBestMove(8, EvaluationLevel::Advanced, SearchType::FixedDepth);
    // The sink has to go before any further search, or it would abort that one too.
    AILogger::SetSink(nullptr);
    EXPECT_EQ(EngineSnapshot::Take(), before);
    // The stop comes between iterations, so the move from completed work must be kept.
    EXPECT_NE(stopped.BestMove, 0);
    EXPECT_FALSE(AIController::IsBusy());

    // Taking the moves back restores the history; a refused move changes nothing.
    EXPECT_FALSE(AIController::UnMakeMoveInBoard(0));
    EXPECT_EQ(AIController::RepetitionIndex(), 3);
    // Moves can only be taken back in the reverse of the order they were played.
    for (auto move = played.rbegin(); move != played.rend(); ++move) {
        EXPECT_TRUE(AIController::UnMakeMoveInBoard(*move));
    }
    // Three moves down from index 3 leaves 0, with the starting position's hash on the board and
    // in the first history entry.
    EngineSnapshot afterUndo = EngineSnapshot::Take();
    EXPECT_EQ(afterUndo.repetitionIndex, 0);
    EXPECT_EQ(afterUndo.hash, atStart.hash);
    EXPECT_EQ(afterUndo.repetitions.front(), atStart.repetitions.front());
}

// Runs each search twice. Equal node counts are the strict part: anything left over from the first
// run, such as filled hash tables, would let the second cut off earlier.
TEST(SearchTest, SearchesRepeatExactly) {
    for (const EvaluationLevel level : {EvaluationLevel::Basic, EvaluationLevel::Intermediate,
                                        EvaluationLevel::Advanced, EvaluationLevel::GrandMaster}) {
        const AIResults first = Search(MIDDLE_GAME, level, 5);
        const AIResults second = Search(MIDDLE_GAME, level, 5);
        EXPECT_EQ(first.BestMove, second.BestMove) << EvaluationLevelName(level);
        EXPECT_EQ(first.BestScore, second.BestScore) << EvaluationLevelName(level);
        EXPECT_EQ(first.NodesSearched, second.NodesSearched) << EvaluationLevelName(level);
        EXPECT_EQ(first.pv, second.pv) << EvaluationLevelName(level);
        EXPECT_TRUE(IsLegal(MIDDLE_GAME, first.BestMove));
    }
    // The random levels repeat once their generator is reseeded.
    for (const EvaluationLevel level : {EvaluationLevel::VeryBeginner, EvaluationLevel::Beginner}) {
        // Reseeded before each of the two runs, since the first one uses up random numbers and
        // Search leaves the source as it is.
        AIController::ReseedRandom(AIController::RANDOM_SEED);
        const AIResults first = Search(MIDDLE_GAME, level, 3);
        AIController::ReseedRandom(AIController::RANDOM_SEED);
        const AIResults second = Search(MIDDLE_GAME, level, 3);
        EXPECT_EQ(first.BestMove, second.BestMove);
        EXPECT_EQ(first.BestScore, second.BestScore);
        EXPECT_EQ(first.NodesSearched, second.NodesSearched);
        EXPECT_TRUE(IsLegal(MIDDLE_GAME, first.BestMove));
    }
}

// The four moves shuffle the knight and queen out and back, so the position after g1f3 is already
// in the history. Playing it again scores 0, while other moves leave White facing a queen with a
// knight.
TEST(SearchTest, RepeatingAnEarlierGamePositionScoresAsADraw) {
    // A knight against a queen: White's only way out is to return to a position the game has already seen.
    for (const EvaluationLevel level :
         {EvaluationLevel::Basic, EvaluationLevel::Intermediate, EvaluationLevel::GrandMaster}) {
        AIController::NewGame("3qk3/8/8/8/8/8/8/4K1N1 w - - 0 1");
        for (const char* text : {"g1f3", "d8d7", "f3g1", "d7d8"}) {
            ChessBoard board = AIController::GetBoard();
            ASSERT_TRUE(AIController::MakeMoveInBoard(MoveUtility::ParseLegalMove(board, text))) << text;
        }
        const AIResults result = AIController::GetBestMove(4, level, SearchType::FixedDepth);
        EXPECT_EQ(Uci(result.BestMove), "g1f3") << EvaluationLevelName(level);
        EXPECT_EQ(result.BestScore, 0) << EvaluationLevelName(level);
    }
}

TEST(SearchTest, LongGamesStayInsideTheTables) {
    AIController::NewGame({});
    // Knights out and back: 1000 plies of history, far beyond a short game.
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // 1000 plies are 250 full cycles, so the game ends on the starting arrangement. That is why
    // the moves found below can be checked against the initial position.
    for (int ply = 0; ply < 1000; ++ply) {
        ChessBoard board = AIController::GetBoard();
        ASSERT_TRUE(AIController::MakeMoveInBoard(MoveUtility::ParseLegalMove(board, cycle[ply % 4]))) << ply;
    }
    EXPECT_EQ(AIController::RepetitionIndex(), 1000);
    for (const EvaluationLevel level : ALL_LEVELS) {
        const AIResults result = AIController::GetBestMove(6, level, SearchType::FixedDepth);
        EXPECT_TRUE(IsLegal(ChessBoard::FEN_INITIAL_POSITION, result.BestMove)) << EvaluationLevelName(level);
    }
    // The searches push their own positions on top of the long history and must remove them all
    // again.
    EXPECT_EQ(AIController::RepetitionIndex(), 1000);
}

// Past about a thousand plies the board's record stack has room for only a few more moves. A node where it
// has none is a leaf scored by the evaluation: refused moves there must not read as mate or stalemate.
TEST(SearchTest, NodesWithoutRoomOnTheRecordStackAreScoredByTheEvaluation) {
    auto engine = std::make_unique<AIEngine>();
    // Each value is smaller than the search depth of 4, so the main line runs out of room before
    // it reaches full depth. With 1 free, a single move brings the index to RECORDS_LENGTH - 1.
    for (const int free : {1, 2, 3}) {
        for (const EvaluationLevel level :
             {EvaluationLevel::Basic, EvaluationLevel::Intermediate, EvaluationLevel::GrandMaster}) {
            SCOPED_TRACE(std::string(EvaluationLevelName(level)) + " with room for " + std::to_string(free));
            // White is a queen up; Black's king can be checked but not mated.
            engine->NewGame("4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1");
            // As if the game had already gone on for hundreds of moves (the records below are never read).
            engine->board.board_record_index = ChessBoard::RECORDS_LENGTH - 1 - free;
            const AIResults result = engine->GetBestMove(4, level, SearchType::FixedDepth);
            // The queen's advantage must still show. A false stalemate would pull the score to 0,
            // and a false mate would push it up to the mate range, which the next check rules out.
            EXPECT_GT(result.BestScore, 500);
            EXPECT_LT(result.BestScore, AISettings::MATE_SCORE);
            EXPECT_TRUE(IsLegal("4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1", result.BestMove));
            // Running out of room must not upset the undoing of moves: the index ends where the
            // test put it.
            EXPECT_EQ(engine->board.board_record_index, ChessBoard::RECORDS_LENGTH - 1 - free);
        }
    }
}

} // namespace
} // namespace TorvaneEngine::AI
