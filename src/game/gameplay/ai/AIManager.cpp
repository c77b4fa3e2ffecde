#include "game/gameplay/ai/AIManager.h"

#include "ai/AIController.h"
#include "engine/MoveUtility.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/ai/AIParameters.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::AI {

using TorvaneEngine::AI::AIController;

void AIManager::Awake() {
    if (!RegisterSingleton()) return;
    m_cachedResult = std::make_unique<AISearchResult>();
}

void AIManager::OnDestroy() {
    const bool registered = IsRegisteredInstance();
    SceneSingleton::OnDestroy();
    if (!registered) return;
    // Nobody waits for the search any more; the job holds its own buffer until it ends.
    if (m_pendingRequests > 0) AIController::AbortAISearch();
    m_pendingRequests = 0;
    m_cachedResult.reset();
    // Whoever still waits learns that no answer will come.
    auto open = std::exchange(m_openFailures, {});
    for (auto& [request, onFailed] : open)
        if (onFailed) onFailed();
}

void AIManager::GetBestMove(int _depth, EvaluationLevel _evaluationLevel, OnComplete _onComplete,
                            OnFailed _onFailed) {
    if (AIManager* manager = Instance()) {
        manager->GetBestMoveInternal(_depth, _evaluationLevel, std::move(_onComplete), std::move(_onFailed));
        return;
    }
    if (_onComplete && _onFailed) _onFailed();
}

void AIManager::GetHintMove(OnComplete _onComplete, OnFailed _onFailed) {
    GetBestMove(AIParameters::HintDepth(Data::GamePreferences::SelectedAILevelIndex()),
                AIParameters::HINT_EVALUATION_LEVEL, std::move(_onComplete), std::move(_onFailed));
}

void AIManager::GetBestMoveInternal(int _depth, EvaluationLevel _evaluationLevel, OnComplete _onComplete,
                                    OnFailed _onFailed) {
    if (!_onComplete || !m_cachedResult) {
        if (_onComplete && _onFailed) _onFailed();
        return;
    }
    ++m_pendingRequests;
    StartRoutine(ProcessAIJob(_depth, _evaluationLevel, std::move(_onComplete), std::move(_onFailed)),
                 "AIJob");
}

Platform::Routine AIManager::ProcessAIJob(int depth, EvaluationLevel evaluationLevel, OnComplete onComplete,
                                          OnFailed onFailed) {
    const std::uint64_t request = ++m_nextRequest;
    if (onFailed) m_openFailures.emplace_back(request, onFailed);
    const auto close = [this, request] {
        std::erase_if(m_openFailures, [request](const auto& open) { return open.first == request; });
    };

    // One search at a time: stop the running one (its request is still answered) and wait until the engine
    // is idle and the job scheduled before has ended.
    while (AIController::IsBusy() || (m_lastJob.IsValid() && !m_lastJob.IsCompleted())) {
        AIController::AbortAISearch();
        co_await Platform::NextFrame{};
    }

    // Each job writes a buffer of its own, so an earlier request still reading its answer never races the
    // next search.
    auto result = std::make_shared<AISearchResult>();
    AIJob job(evaluationLevel, depth, result);
    job.search = m_services.search;
    job.boardText = AIController::PrintBoard();
    const Platform::JobHandle handle = GetRuntime().Jobs().Schedule([job] { job.Execute(); }, "AIJob");
    m_lastJob = handle;

    do {
        co_await Platform::NextFrame{};
    } while (!handle.IsCompleted());
    handle.Complete();

    --m_pendingRequests;
    close();
    const AISearchResult finished = *result;
    if (m_cachedResult) *m_cachedResult = finished;
    if (finished.hasError || handle.IsFailed()) {
        if (onFailed) onFailed();
        co_return;
    }

    const std::string line = fmt::format(
        "[AI] search finished | best_move: {0} | nodes_searched: {1} | time: {2}ms",
        TorvaneEngine::MoveUtility::GetUCIMove(finished.move), finished.nodesSearched, finished.time);
    Platform::Log::Info(line);
    if (m_services.breadcrumb) m_services.breadcrumb(line);
    onComplete(finished.move);
}

} // namespace Torvane::Gameplay::AI
