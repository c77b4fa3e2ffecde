#pragma once

#include "game/core/SceneSingleton.h"
#include "game/gameplay/ai/AIJob.h"
#include "platform/core/JobSystem.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Torvane::Gameplay::AI {

// Runs the computer's searches, one at a time, as jobs on the runtime's worker. Each request is a routine
// that polls its job once per frame and hands the move to its callback on the main thread, at the earliest
// one frame after the request. A request made while a search runs aborts that search first; the earlier
// request is still answered with the move the aborted search had reached. A failed search answers only the
// request's failure callback (the job system logs the error). Destroying the manager aborts a running search
// and calls the failure callbacks of the requests still open; the worker keeps the job's buffer alive until
// the job ends. Main thread only.
class AIManager final : public Utility::SceneSingleton<AIManager> {
public:
    using OnComplete = std::function<void(std::uint16_t)>;
    using OnFailed = std::function<void()>;

    struct Services {
        // Crash-report breadcrumbs; none when unset.
        std::function<void(std::string_view)> breadcrumb;
        AIJob::SearchFunction search = &AIJob::EngineSearch;
    };

    AIManager() = default;
    explicit AIManager(Services services) : m_services(std::move(services)) {}

    // Asks the scene's manager for a search; does nothing without a manager or a callback.
    // `_onFailed`, when given, is called instead when the search fails or the manager goes before it ends.
    static void GetBestMove(int _depth, EvaluationLevel _evaluationLevel, OnComplete _onComplete,
                            OnFailed _onFailed = {});
    // The hint of the player's own turn: the top evaluation at the hint depth of the selected level.
    static void GetHintMove(OnComplete _onComplete, OnFailed _onFailed = {});
    void GetBestMoveInternal(int _depth, EvaluationLevel _evaluationLevel, OnComplete _onComplete,
                             OnFailed _onFailed = {});

    // The last finished search (zero before the first); null before the manager woke and after it went.
    const AISearchResult* cachedResult() const { return m_cachedResult.get(); }
    // Requests that have not been answered or dropped yet.
    int PendingRequests() const { return m_pendingRequests; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Routine ProcessAIJob(int depth, EvaluationLevel evaluationLevel, OnComplete onComplete,
                                   OnFailed onFailed);

    Services m_services;
    std::unique_ptr<AISearchResult> m_cachedResult;
    Platform::JobHandle m_lastJob;
    int m_pendingRequests = 0;
    // The failure callbacks of the open requests, by request number.
    std::vector<std::pair<std::uint64_t, OnFailed>> m_openFailures;
    std::uint64_t m_nextRequest = 0;
};

} // namespace Torvane::Gameplay::AI
