#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ai/AITypes.h"
#include "engine/ChessBoard.h"

namespace TorvaneEngine::AI {

class AIEngine;

// The one chess engine of the game, a static front over AIEngine. The main thread keeps the engine's board in
// step with the game; the AI job's worker thread calls GetBestMove. The engine lock guards all state but the
// two flags (search started, abort), which are atomic and read without it.
class AIController {
public:
    static void Init();
    static void NewGame(std::string_view fen);
    static bool MakeMoveInBoard(std::uint16_t move);
    static bool UnMakeMoveInBoard(std::uint16_t move);
    static void AbortAISearch();
    static bool IsBusy();
    // The engine's own board, read without the lock (for error texts).
    static const ChessBoard& GetBoard();
    static std::string PrintBoard();
    static AIResults GetBestMove(int value, EvaluationLevel evaluationLevel, SearchType searchType);
    static void ClearSearchData();
    static void ClearGameData();
    static void ClearAllData();

    // Diagnostics for tools and tests, each under the lock.
    static int RepetitionIndex();
    static std::uint64_t RepetitionEntry(int index);
    // The static evaluation of the current position at a level (through the evaluation cache).
    static int Evaluate(EvaluationLevel evaluationLevel);
    static int EvaluationHashTableHits();
    // The exchange estimate of a move in the current position.
    static int See(std::uint16_t move);
    // Restarts the engine's random source at a seed (the game itself never reseeds it).
    static void ReseedRandom(std::int32_t seed);

    static constexpr std::int32_t RANDOM_SEED = 873569468;
};

} // namespace TorvaneEngine::AI
