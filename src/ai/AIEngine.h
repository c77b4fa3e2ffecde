#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "ai/AISettings.h"
#include "ai/AITypes.h"
#include "ai/FastRandom.h"
#include "ai/hash/EvaluationTable.h"
#include "ai/hash/PawnTable.h"
#include "ai/hash/TranspositionTable.h"
#include "engine/ChessBoard.h"

namespace TorvaneEngine::AI {

// All state and the search of the one chess engine. AIController is its static front; this class holds the
// board mirror, the per-ply search memory and the three hash tables, allocated once and never freed.
//
// Threads: no lock of its own. AIController holds its lock around every call; only AbortAISearch and the two
// atomic flags may be used from another thread while a search runs. A test or tool that owns an AIEngine
// uses it from one thread.
class AIEngine {
public:
    static constexpr int MAX_PLY = AISettings::MAX_PLY;
    // The board refuses a move beyond its record stack, so a history one longer than that stack never
    // overflows, search path and null moves included.
    static constexpr int REPETITIONS_LENGTH = ChessBoard::RECORDS_LENGTH + 1;
    static constexpr int PV_LINE_LENGTH = 8192;
    static constexpr std::uint32_t RANDOM_SEED = 873569468U;
    // History scores saturate here so that sums of three tables stay inside an int.
    static constexpr int HISTORY_LIMIT = 1 << 29;

    AIEngine();
    AIEngine(const AIEngine&) = delete;
    AIEngine& operator=(const AIEngine&) = delete;

    // Entry points (AIController holds the lock around them as the callers expect).
    void NewGame(std::string_view fen);
    bool MakeMoveInBoard(std::uint16_t move);
    bool UnMakeMoveInBoard(std::uint16_t move);
    void AbortAISearch() {
        if (search_started.load(std::memory_order_acquire)) {
            search_abort.store(true, std::memory_order_release);
        }
    }
    AIResults GetBestMove(int value, EvaluationLevel level, SearchType searchType);
    void ClearSearchData();
    void ClearGameData();
    void ClearAllData();
    void Validate();

    // Search (ply-relative state lives in the fields below).
    int Negamax(int alpha, int beta, int depth, bool canNull);
    int Quiescense(int alpha, int beta, int depth, bool pvNode);
    int AlphaBeta(int alpha, int beta, int depth);
    bool MakeNullMove();
    void UnMakeNullMove();
    bool IsDraw() const { return IsFiftyMoveDraw() || IsRepetition() || IsInsuffitientMaterial(); }
    bool IsFiftyMoveDraw() const { return board.HalfMoveClock >= 100; }
    bool IsRepetition() const;
    bool IsInsuffitientMaterial() const;
    static bool IsScoreNearCheckmate(int score) {
        const int magnitude = score < 0 ? -score : score;
        return magnitude >= 48936 && magnitude <= 49064;
    }
    bool WasMoveFutile(std::uint16_t move, int depth, int played, int alpha, int beta, bool isPV);

    // Move ordering.
    void ScoreMoves(int targetIndex);
    int GuessMoveScore(int moveIndex, std::uint16_t tableMove);
    void enable_pv_scoring(int targetMoveIndex);
    void OrderMoves(int currentIndex, int targetIndex);
    int see(std::uint16_t move);
    bool IsKiller(std::uint16_t move) const {
        return move == killer_moves[0][ply] || move == mate_killers[0][ply] || move == killer_moves[1][ply] ||
               move == mate_killers[1][ply];
    }
    std::uint8_t GetPieceCaptured(std::uint16_t move) const;

    // Evaluation.
    int Evaluate();
    int ComputeEvaluation();
    int Evaluation_VeryBeginner();
    int Evaluation_Beginner();
    int Evaluation_Basic();
    int Evaluation_Intermediate();
    int Evaluation_Advanced();
    int Evaluation_GrandMaster();
    int MopUp_Evaluation(std::uint8_t player) const;
    bool HasDifferentColoredBishops(std::uint8_t player) const;
    bool HasQueensOrRooks(std::uint8_t player) const;
    int KingPawnShieldCastleScore(std::uint8_t player) const;
    std::uint64_t GetKingZone(std::uint8_t player) const;

    ChessBoard board;
    std::array<std::uint64_t, REPETITIONS_LENGTH> repetitions{};
    int repetition_index = -1;
    std::array<std::uint8_t, 2> kings_squares{};
    int ply = 0;
    std::array<std::array<std::uint16_t, MAX_PLY>, MAX_PLY> pv_table{};
    // One entry past the deepest ply stays MAX_PLY, so the copy at ply 63 reads an empty row.
    std::array<int, MAX_PLY + 1> pv_lenght{};
    bool follow_pv = false;
    bool score_pv = false;
    std::array<ChessBoard::MoveList, MAX_PLY> move_list{};
    std::array<std::array<int, 256>, MAX_PLY> see_scores{};
    std::array<std::array<int, 256>, MAX_PLY> move_scores{};
    std::array<std::array<int, 32>, MAX_PLY> see_gains{};
    // One slot past the deepest ply: the reduction test reads the killers after the child was entered.
    std::array<std::array<std::uint16_t, MAX_PLY + 1>, 2> killer_moves{};
    std::array<std::array<std::uint16_t, MAX_PLY + 1>, 2> mate_killers{};
    std::array<std::array<std::array<int, 64>, 64>, 2> history_moves{};
    using ContinuationHistory = std::array<std::array<std::array<std::array<int, 64>, 64>, 64>, 8>;
    std::unique_ptr<ContinuationHistory> countermove_history;
    std::unique_ptr<ContinuationHistory> followup_history;
    int eval_mg = 0;
    int eval_eg = 0;
    int phase_mg = 0;
    int phase_eg = 0;
    std::uint32_t searched_nodes = 0;
    EvaluationLevel evaluation_level = EvaluationLevel::Advanced;
    std::atomic<bool> search_started{false};
    std::atomic<bool> search_abort{false};
    FastRandom random{static_cast<std::int32_t>(RANDOM_SEED)};
    HashTables::TranspositionTable transposition;
    HashTables::PawnTable pawnTable;
    HashTables::EvaluationTable evaluationTable;
    int evaluationHashTableHits = 0;
    SearchType search_type = SearchType::FixedDepth;
    std::chrono::steady_clock::time_point startTime{};
    std::chrono::steady_clock::time_point search_startTime{};
    int search_target_milliseconds = -1;
    std::array<std::uint16_t, PV_LINE_LENGTH> pv_line{};

private:
    void EnterChild() {
        ++repetition_index;
        if (repetition_index >= 0 && repetition_index < REPETITIONS_LENGTH) {
            repetitions[repetition_index] = board.hash;
        }
        ++ply;
    }
    void LeaveChild() {
        --repetition_index;
        --ply;
    }
    void CopyPrincipalVariation(std::uint16_t move);
    static void AddHistory(int& slot, int bonus) {
        slot = static_cast<int>(std::min<long long>(static_cast<long long>(slot) + bonus, HISTORY_LIMIT));
    }
    void RecordCounterMoves(int index, std::uint16_t move, int bonus);
    int EvaluateMaterial(const std::array<int, 8>& material,
                         const std::array<const AISettings::PieceSquareTable*, 8>& pst, bool randomMaterial);
    int EvaluateTapered(bool grandMaster);
    bool GivesCheck() const { return board.GetKingAttackers(board.sideToMove) != 0; }
    double ElapsedMilliseconds(std::chrono::steady_clock::time_point since) const;
};

} // namespace TorvaneEngine::AI
