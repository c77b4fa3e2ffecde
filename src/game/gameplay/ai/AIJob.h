#pragma once

#include "ai/AITypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Torvane::Gameplay::AI {

using TorvaneEngine::AI::EvaluationLevel;

// What one search job writes: the move found, the nodes searched, the time in milliseconds and whether the
// search failed.
struct AISearchResult {
    std::uint16_t move = 0;
    std::uint32_t nodesSearched = 0;
    double time = 0.0;
    bool hasError = false;

    AISearchResult() = default;
    AISearchResult(std::uint16_t _move, std::uint32_t _nodesSearched, double _time, bool _hasError)
        : move(_move), nodesSearched(_nodesSearched), time(_time), hasError(_hasError) {}
};

// One fixed-depth search of the engine, run by the runtime's worker. The result buffer is shared with the
// requester: the worker writes it once, at the end, and the main thread reads it only after the job has
// completed.
struct AIJob {
    // The search a job runs; the engine's fixed-depth search unless a test hands in another.
    using SearchFunction = TorvaneEngine::AI::AIResults (*)(int depth, EvaluationLevel evaluationLevel);
    static TorvaneEngine::AI::AIResults EngineSearch(int depth, EvaluationLevel evaluationLevel);

    EvaluationLevel evaluationLevel = EvaluationLevel::VeryBeginner;
    int depth = 1;
    std::shared_ptr<AISearchResult> resultptr;
    SearchFunction search = &EngineSearch;
    // The engine board's printout, taken on the main thread when the job was made (for the error text).
    std::string boardText;

    AIJob(EvaluationLevel _evaluationLevel, int _depth, std::shared_ptr<AISearchResult> _result)
        : evaluationLevel(_evaluationLevel), depth(_depth), resultptr(std::move(_result)) {}

    // Worker thread. A failed search marks the buffer failed and throws std::runtime_error with the text
    // "[AI] AI execution error: ..." (the job system logs it and marks the job failed).
    void Execute() const;
};

} // namespace Torvane::Gameplay::AI
