/*
 * Runs one engine search and reports through the shared result buffer. Execute writes the buffer
 * before it either returns or throws, so the requester finds hasError set even when the job ends
 * with an exception.
 */
#include "game/gameplay/ai/AIJob.h"

#include "ai/AIController.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

namespace Torvane::Gameplay::AI {

TorvaneEngine::AI::AIResults AIJob::EngineSearch(int depth, EvaluationLevel evaluationLevel) {
    return TorvaneEngine::AI::AIController::GetBestMove(depth, evaluationLevel,
                                                        TorvaneEngine::AI::SearchType::FixedDepth);
}

void AIJob::Execute() const {
    std::string message;
    try {
        const TorvaneEngine::AI::AIResults r = search(depth, evaluationLevel);
        *resultptr = AISearchResult(r.BestMove, r.NodesSearched, r.TotalMilliseconds, false);
        return;
    } catch (const std::exception& e) {
        // The text is copied because the exception object may be gone once the handler ends, and
        // the new error is thrown after that.
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    *resultptr = AISearchResult(0, 0, 0.0, true);
    throw std::runtime_error("[AI] AI execution error: " + message + " \n Board: " +
                             fmt::format("{0} | Depth: {1} | EvaluationLevel: {2}", boardText, depth,
                                         TorvaneEngine::AI::EvaluationLevelName(evaluationLevel)));
}

} // namespace Torvane::Gameplay::AI
