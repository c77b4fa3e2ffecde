/*
 * Forwards calls to one process-wide engine and serialises them with a mutex kept beside it. A
 * search holds that mutex from start to end, so another locked call waits for the whole search
 * unless it requests an abort first, as the two move calls do. The abort and busy calls touch only
 * atomic flags, and the board readers skip the lock as well.
 */
#include "ai/AIController.h"

#include <memory>
#include <mutex>

#include "ai/AIEngine.h"
#include "engine/BoardData.h"
#include "engine/MovePattern.h"

namespace TorvaneEngine::AI {

namespace {

// The engine is built on first use and lives until the process ends, with its lock beside it.
struct EngineHolder {
    std::mutex m_lockObj;
    std::unique_ptr<AIEngine> engine = std::make_unique<AIEngine>();
};

EngineHolder& Holder() {
    static EngineHolder holder;
    return holder;
}

AIEngine& Engine() {
    return *Holder().engine;
}

std::unique_lock<std::mutex> Lock() {
    return std::unique_lock(Holder().m_lockObj);
}

} // namespace

void AIController::Init() {
    BoardData::Init();
    MovePattern::Init();
    // Builds the engine with its large tables now; otherwise the first call to use it would pay
    // for that.
    Holder();
}

void AIController::NewGame(std::string_view fen) {
    // The lock comes first: a running search finishes on its own before the game is replaced.
    const auto lock = Lock();
    Engine().NewGame(fen);
}

bool AIController::MakeMoveInBoard(std::uint16_t move) {
    // The abort has to come before the lock: the search holds the lock, so a request made after
    // taking it would come only once the search had ended.
    AbortAISearch();
    const auto lock = Lock();
    return Engine().MakeMoveInBoard(move);
}

bool AIController::UnMakeMoveInBoard(std::uint16_t move) {
    AbortAISearch();
    const auto lock = Lock();
    return Engine().UnMakeMoveInBoard(move);
}

void AIController::AbortAISearch() {
    Engine().AbortAISearch();
}

bool AIController::IsBusy() {
    return Engine().search_started.load(std::memory_order_acquire);
}

const ChessBoard& AIController::GetBoard() {
    return Engine().board;
}

std::string AIController::PrintBoard() {
    return Engine().board.Print();
}

AIResults AIController::GetBestMove(int value, EvaluationLevel evaluationLevel, SearchType searchType) {
    const auto lock = Lock();
    return Engine().GetBestMove(value, evaluationLevel, searchType);
}

void AIController::ClearSearchData() {
    const auto lock = Lock();
    Engine().ClearSearchData();
}

void AIController::ClearGameData() {
    const auto lock = Lock();
    Engine().ClearGameData();
}

void AIController::ClearAllData() {
    const auto lock = Lock();
    Engine().ClearAllData();
}

int AIController::RepetitionIndex() {
    const auto lock = Lock();
    return Engine().repetition_index;
}

std::uint64_t AIController::RepetitionEntry(int index) {
    const auto lock = Lock();
    // Zero also marks cleared slots and null moves. The bound is the array's length, not
    // repetition_index, so slots above that index may still hold hashes of moves taken back.
    if (index < 0 || index >= AIEngine::REPETITIONS_LENGTH) {
        return 0;
    }
    return Engine().repetitions[index];
}

int AIController::Evaluate(EvaluationLevel evaluationLevel) {
    const auto lock = Lock();
    AIEngine& engine = Engine();
    // The level stays set in the engine after this call; GetBestMove sets its own before it
    // searches.
    engine.evaluation_level = evaluationLevel;
    return engine.Evaluate();
}

int AIController::EvaluationHashTableHits() {
    const auto lock = Lock();
    return Engine().evaluationHashTableHits;
}

int AIController::See(std::uint16_t move) {
    const auto lock = Lock();
    return Engine().see(move);
}

void AIController::ReseedRandom(std::int32_t seed) {
    const auto lock = Lock();
    Engine().random.Reinitialize(seed);
}

} // namespace TorvaneEngine::AI
