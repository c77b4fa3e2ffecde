#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ai/AITypes.h"
#include "engine/ChessBoard.h"

namespace TorvaneEngine::AI {

class AIEngine;

// The one chess engine of the game, a static front over AIEngine. The engine lock (one std::mutex) guards all
// state but the two flags (search started, abort), which are atomic and read without it.
//
// Threads:
// - GetBestMove runs on the AI job's worker thread (any one thread at a time; a second caller waits for the
//   lock). The game's main thread may call it too, for instance in tests and tools.
// - NewGame, MakeMoveInBoard, UnMakeMoveInBoard, the Clear* resets and the diagnostics take the lock and may
//   be called from any thread; the game calls them on the main thread. MakeMoveInBoard and
//   UnMakeMoveInBoard abort a running search first, so they wait only until it unwinds; NewGame waits for it
//   to finish on its own.
// - AbortAISearch and IsBusy take no lock and may be called from any thread at any time.
// - GetBoard and PrintBoard read the board without the lock: call them only while no search runs and from
//   the thread that keeps the board in step (the main thread).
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
