/*
 * Counts m_seconds down in a coroutine that StartTimer, PauseTimer and ResetTimer steer through
 * flags and a generation number. Going to the background stores a time stamp, and coming back
 * takes the absence off the count. Only the coroutine raises the timeout: a resume that uses up
 * the count redraws the face and leaves the rest to the coroutine's next step.
 */
#include "game/ui/components/ChessClockController.h"

#include "game/core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Torvane::Utility::UI {

using Platform::Log;

std::string ChessClockController::Face(int seconds) {
    // Both parts are held at zero: 125 gives 2:05, and -5 gives 0:00.
    const int minutes = std::max(0, seconds / 60);
    const int rest = std::max(0, seconds - 60 * minutes);
    std::string face = std::to_string(minutes) + ":";
    if (rest < 10) face += '0';
    return face + std::to_string(rest);
}

void ChessClockController::Start() {
    SetFace({});
    if (!Core::GameManager::HasInstance()) return;
    Core::GameManager* manager = Core::GameManager::Instance();
    m_pausedSubscription = manager->OnApplicationPaused.Subscribe([this] { OnPaused(); });
    m_resumedSubscription = manager->OnApplicationResume.Subscribe([this] { OnResumed(); });
}

void ChessClockController::OnDestroy() {
    // The handlers hold a bare this, so they are removed before the component goes.
    m_pausedSubscription.Unsubscribe();
    m_resumedSubscription.Unsubscribe();
}

void ChessClockController::StartTimer() {
    // m_isRunning is set inside the coroutine, so the handle is asked as well.
    if (m_isRunning || m_handle.IsRunning()) return;
    // Raised before the coroutine starts, because the coroutine copies the number on entry.
    ++m_generation;
    m_handle = StartRoutine(I_CountDown(), "ChessClock");
}

void ChessClockController::PauseTimer(bool pauseStatus) {
    if (!m_isRunning) return;
    m_isPaused = pauseStatus;
    Log::Info("[ChessClock] Pause Timer (" + GetGameObject().Name() +
              ") Value: " + (pauseStatus ? "True" : "False"));
}

void ChessClockController::ResetTimer() {
    m_seconds = 0;
    SetFace({});
    m_isRunning = false;
    m_isPaused = false;
    // Tells a coroutine that is raising the timeout that its run is over: started as 1, it finds 2
    // after a reset, or 3 after a reset and a new start, and leaves the flags alone.
    ++m_generation;
    m_handle.Kill();
    m_handle = {};
}

void ChessClockController::UpdateRender() {
    SetFace(Face(m_seconds));
}

void ChessClockController::SetFace(const std::string& text) {
    if (Platform::Label* label = Label()) label->SetText(text);
}

Platform::Routine ChessClockController::I_CountDown() {
    const std::uint64_t generation = m_generation;
    m_isRunning = true;
    while (true) {
        while (m_isPaused) co_await Platform::NextFrame{};
        UpdateRender();
        // Tested after the redraw, so the face shows 0:00 before the timeout; a count that starts
        // at zero ends without waiting.
        if (m_seconds <= 0) break;
        // A pause set during this wait still lets the second under way be taken; the count then
        // holds before the next redraw.
        co_await Platform::WaitForSeconds{1.0};
        if (m_seconds > INT_MIN) --m_seconds;
        if (!m_isRunning) {
            m_isPaused = false;
            co_return;
        }
    }
    Log::Warning("[ChessClock] OnTimeout() " + GetGameObject().Name());
    ev_OnTimeout.Raise();
    // A handler may have reset and started the clock again: that count-down is not this one's to end.
    if (generation != m_generation) co_return;
    m_isRunning = false;
    m_isPaused = false;
}

void ChessClockController::OnPaused() {
    m_previousTime = GetRuntime().GetClock().MonotonicSeconds();
}

void ChessClockController::OnResumed() {
    // A resume with no pause before it has no time away to count.
    const std::optional<double> previous = std::exchange(m_previousTime, std::nullopt);
    // The stamp is already used up here, so time away from a stopped or paused clock is not
    // counted by a later resume.
    if (!previous || !m_isRunning || m_isPaused) return;
    const double away = std::max(0.0, GetRuntime().GetClock().MonotonicSeconds() - *previous);
    // Rounded halves to even; anything beyond the count's range ends it all the same.
    const double elapsed = std::nearbyint(away);
    // With 90 left, 12.5 seconds away round to 12 and leave 78. The limit is applied as a double
    // because converting an out-of-range value to int is undefined.
    const double left = std::max(static_cast<double>(INT_MIN), static_cast<double>(m_seconds) - elapsed);
    m_seconds = static_cast<int>(left);
    UpdateRender();
}

} // namespace Torvane::Utility::UI
