#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Torvane::Utility::UI {

// A count-down clock face for timed play: minutes and seconds, one step a second, a pause, and time that
// keeps running while the application is in the background. Raises ev_OnTimeout once at zero. The time
// away is measured on the monotonic clock, so a change of the wall clock or of the time zone does not
// move it. Main thread only.
class ChessClockController final : public Platform::Component {
public:
    Platform::Event<> ev_OnTimeout;
    Platform::Handle<Platform::Label> m_text;

    Platform::Label* Label() const { return m_text.Get(); }
    bool IsRunning() const { return m_isRunning; }
    bool IsPaused() const { return m_isPaused; }
    bool IsTimeout() const { return m_seconds <= 0; }
    int Seconds() const { return m_seconds; }

    // The face is not redrawn until the count-down shows it (or UpdateRender).
    void SetSeconds(int seconds) { m_seconds = seconds; }
    // Nothing while a count-down is already under way.
    void StartTimer();
    // Only while running.
    void PauseTimer(bool pauseStatus);
    void ResetTimer();
    void UpdateRender();

    // "M:SS" for a count of seconds; 0:00 for zero or less.
    static std::string Face(int seconds);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine I_CountDown();
    void OnPaused();
    void OnResumed();
    void SetFace(const std::string& text);

    bool m_isRunning = false;
    bool m_isPaused = false;
    int m_seconds = 0;
    // Monotonic seconds when the application last went to the background; none before the first time.
    std::optional<double> m_previousTime;
    Platform::RoutineHandle m_handle;
    // Counts starts and resets, so that a count-down that ended after a reset leaves the new one alone.
    std::uint64_t m_generation = 0;
    Platform::EventSubscription m_pausedSubscription;
    Platform::EventSubscription m_resumedSubscription;
};

} // namespace Torvane::Utility::UI
