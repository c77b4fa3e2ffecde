/*
 * Keeps the engine's game state and drives its search by iterative deepening. Moves and null moves
 * change the board and the hash history together, and the repetition test compares the two.
 * GetBestMove wipes the search memory, then calls the recursive search at depth 1, 2, 3 and so on,
 * until the depth limit, a winning mate score or an abort ends the loop. The started and abort
 * flags link it to other threads; an abort request counts only while a search is marked as
 * started.
 */
#include "ai/AIEngine.h"

#include <algorithm>
#include <string>

#include "ai/AILogger.h"
#include "engine/BoardData.h"
#include "engine/BoardHash.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI {

const char* EvaluationLevelName(EvaluationLevel level) {
    switch (level) {
    case EvaluationLevel::VeryBeginner: return "VeryBeginner";
    case EvaluationLevel::Beginner: return "Beginner";
    case EvaluationLevel::Basic: return "Basic";
    case EvaluationLevel::Intermediate: return "Intermediate";
    case EvaluationLevel::Advanced: return "Advanced";
    case EvaluationLevel::GrandMaster: return "GrandMaster";
    }
    return "Unknown";
}

AIEngine::AIEngine()
    : countermove_history(std::make_unique<ContinuationHistory>()),
      followup_history(std::make_unique<ContinuationHistory>()) {
    ClearAllData();
}

void AIEngine::NewGame(std::string_view fen) {
    AbortAISearch();
    ClearAllData();
    board.LoadPosition(fen);
    repetition_index = 0;
    repetitions[0] = board.hash;
    // Without a king countr_zero gives 64, which the mask turns into 0, so the value stays a valid
    // square index.
    kings_squares[1] = static_cast<std::uint8_t>(
        std::countr_zero(board.GetBitboard(ChessPiece::White, ChessPiece::King)) & 63);
    kings_squares[0] = static_cast<std::uint8_t>(
        std::countr_zero(board.GetBitboard(ChessPiece::Black, ChessPiece::King)) & 63);
}

bool AIEngine::MakeMoveInBoard(std::uint16_t move) {
    if (!board.MakeMove(move)) {
        return false;
    }
    // The index counts on even past the array's end, so that each take-back, which simply lowers
    // it, stays in balance; only the write is guarded.
    ++repetition_index;
    if (repetition_index < REPETITIONS_LENGTH) {
        repetitions[repetition_index] = board.hash;
    }
    return true;
}

bool AIEngine::UnMakeMoveInBoard(std::uint16_t move) {
    if (!board.UnMakeMove(move)) {
        return false;
    }
    --repetition_index;
    return true;
}

// Resets what a search builds up, hash tables included, but leaves the board, the repetition
// history and the evaluation level alone, so GetBestMove can call it in the middle of a game.
void AIEngine::ClearSearchData() {
    search_startTime = {};
    search_target_milliseconds = -1;
    evaluationHashTableHits = 0;
    ply = 0;
    searched_nodes = 0;
    follow_pv = false;
    score_pv = false;
    for (auto& row : move_list) {
        row.fill(0);
    }
    for (auto& row : see_scores) {
        row.fill(0);
    }
    for (auto& row : move_scores) {
        row.fill(0);
    }
    for (auto& slots : killer_moves) {
        slots.fill(0);
    }
    for (auto& slots : mate_killers) {
        slots.fill(0);
    }
    for (auto& side : history_moves) {
        for (auto& row : side) {
            row.fill(0);
        }
    }
    // Only piece types 2-7 are ever indexed.
    for (int type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
        std::fill_n(&(*countermove_history)[type][0][0][0], 64 * 64 * 64, 0);
        std::fill_n(&(*followup_history)[type][0][0][0], 64 * 64 * 64, 0);
    }
    for (auto& row : pv_table) {
        row.fill(0);
    }
    pv_lenght.fill(0);
    pv_lenght[MAX_PLY] = MAX_PLY;
    for (auto& row : see_gains) {
        row.fill(0);
    }
    transposition.Clear();
    pawnTable.Clear();
    evaluationTable.Clear();
}

void AIEngine::ClearGameData() {
    repetitions.fill(0);
    repetition_index = -1;
}

void AIEngine::ClearAllData() {
    ClearSearchData();
    ClearGameData();
}

double AIEngine::ElapsedMilliseconds(std::chrono::steady_clock::time_point since) const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void AIEngine::Validate() {
    // Only timed searches end by the clock. This merely sets the abort flag; the search itself
    // still has to unwind.
    if (search_type == SearchType::Time &&
        ElapsedMilliseconds(search_startTime) >= search_target_milliseconds) {
        AbortAISearch();
    }
}

AIResults AIEngine::GetBestMove(int value, EvaluationLevel level, SearchType searchType) {
    // An abort that arrived just after the previous search ended must not empty this one.
    search_abort.store(false, std::memory_order_release);
    search_type = searchType;
    evaluation_level = level;
    // Raised after the abort flag is cleared: in the other order, an abort arriving between the
    // two stores would be lost.
    search_started.store(true, std::memory_order_release);
    // The destructor runs on return and on an exception alike. It lowers search_started first, so
    // that abort requests made from then on are ignored.
    struct FlagsReset {
        AIEngine& engine;
        ~FlagsReset() {
            engine.search_started.store(false, std::memory_order_release);
            engine.search_abort.store(false, std::memory_order_release);
        }
    } flagsReset{*this};

    // Has to run before the limits are set, because it resets the target to -1, at which Validate
    // would stop a timed search at once.
    ClearSearchData();
    startTime = std::chrono::steady_clock::now();
    search_target_milliseconds = value;
    search_startTime = startTime;

    int score = 0;
    int alpha = -AISettings::INFINITY_SCORE;
    int beta = AISettings::INFINITY_SCORE;
    // For a timed search value is in milliseconds and the depth may reach 63; otherwise it is the
    // depth itself, so 10 stays 10 and 80 becomes 63.
    const int maxDepth = (searchType == SearchType::Time || value > 62) ? 63 : value;
    const bool principalSearch = level >= EvaluationLevel::Intermediate;

    for (int depth = 1; depth <= maxDepth && score <= AISettings::MATE_SCORE - 1; ++depth) {
        if (search_abort.load(std::memory_order_relaxed)) {
            break;
        }
        pv_line.fill(0);
        follow_pv = true;
        score = principalSearch ? Negamax(alpha, beta, depth, true) : AlphaBeta(alpha, beta, depth);
        // With principalSearch, a score of 30 strictly inside the window makes the next window -20
        // to 80. If the next depth then returns 80, that is on the edge and may be only a bound,
        // so both limits open fully for the depth after it.
        if (!principalSearch || (alpha < score && score < beta)) {
            alpha = score - 50;
            beta = score + 50;
            if (pv_lenght[0] > 0) {
                std::copy_n(pv_table[0].begin(), pv_lenght[0], pv_line.begin());
                if (AILogger::IsEnabled()) {
                    std::string line =
                        "info depth " + std::to_string(depth) + " time " +
                        std::to_string(static_cast<long long>(ElapsedMilliseconds(startTime))) + " nodes " +
                        std::to_string(searched_nodes) + " score cp " + std::to_string(score) + " pv ";
                    for (int i = 0; i < pv_lenght[0]; ++i) {
                        line += MoveUtility::GetUCIMove(pv_line[i]) + " ";
                    }
                    AILogger::LogMessage(line);
                }
            }
        } else {
            alpha = -AISettings::INFINITY_SCORE;
            beta = AISettings::INFINITY_SCORE;
        }
    }

    std::vector<std::uint16_t> line;
    for (const std::uint16_t move : pv_line) {
        if (move == 0) {
            break;
        }
        line.push_back(move);
    }
    const auto milliseconds = static_cast<double>(static_cast<long long>(ElapsedMilliseconds(startTime)));
    return {pv_table[0][0], score, searched_nodes, milliseconds, std::move(line)};
}

bool AIEngine::IsRepetition() const {
    if (ply == 0) {
        return false;
    }
    // The slot at repetition_index belongs to the position just reached, so the scan stops before
    // it: at index 4, entries 0 to 3 are compared. One earlier match is enough.
    const int end = std::min(repetition_index, REPETITIONS_LENGTH);
    for (int i = 0; i < end; ++i) {
        if (repetitions[i] == board.hash) {
            return true;
        }
    }
    return false;
}

bool AIEngine::IsInsuffitientMaterial() const {
    const std::uint64_t kings = board.bitboards[ChessPiece::King];
    const std::uint64_t men = board.TotalOccupancy() & ~kings;
    if (men == 0) {
        return true;
    }
    const std::uint64_t bishops = board.bitboards[ChessPiece::Bishop];
    // Bishops that all stand on one square colour are a draw, whoever owns them and however many
    // there are.
    if (men == bishops) {
        return (bishops & BoardData::mask_black_squares) == 0 ||
               (bishops & ~BoardData::mask_black_squares) == 0;
    }
    if (men == board.bitboards[ChessPiece::Knight]) {
        // Knights alone are a draw only if one side has them all: two against a bare king count,
        // one against one does not.
        return (board.bitboards[ChessPiece::White] & ~kings) == 0 ||
               (board.bitboards[ChessPiece::Black] & ~kings) == 0;
    }
    return false;
}

bool AIEngine::MakeNullMove() {
    // The hashed en-passant square depends on the side to move, so it is read before the side flips.
    const std::uint8_t hashedEnPassant = board.HashedEnPassantSquare();
    if (!board.PreserveState()) {
        return false;
    }
    // Swaps the old en-passant key for the key of square 0; if the square was already 0, the two
    // cancel out.
    board.hash ^= BoardHash::EnpassantHashKeys[hashedEnPassant] ^ BoardHash::EnpassantHashKeys[0];
    board.enPassant = 0;
    board.hash ^= BoardHash::sideHash;
    board.FlipSide();
    ++ply;
    ++repetition_index;
    if (repetition_index < REPETITIONS_LENGTH) {
        // Zero takes the place of the hash, so that IsRepetition does not match a later position
        // with the one after a null move.
        repetitions[repetition_index] = 0;
    }
    return true;
}

// Call it only after a MakeNullMove that returned true: the hash, en-passant square and side are
// left to RestoreState, which needs the state saved there.
void AIEngine::UnMakeNullMove() {
    --ply;
    --repetition_index;
    board.RestoreState();
}

} // namespace TorvaneEngine::AI
