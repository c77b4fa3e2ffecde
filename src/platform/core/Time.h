#pragma once

#include <cstdint>

namespace Torvane::Platform {

// Frame time of one runtime. Game time is scaled and clamped; unscaled time is not scaled; neither counts a
// period in which the application was paused. Values are fixed for the whole frame.
class Time {
public:
    double GameTime() const { return m_gameTime; }
    float DeltaTime() const { return m_deltaTime; }
    double UnscaledTime() const { return m_unscaledTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    // Monotonic seconds since the runtime was created, the paused period included.
    double RealtimeSinceStartup() const { return m_realtime; }
    std::int64_t FrameCount() const { return m_frameCount; }

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    // A long hitch (a debugger break, a slow load) advances game time by at most this much in one frame.
    float MaximumDeltaTime() const { return m_maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds) {
        m_maximumDeltaTime = seconds > 0.0f ? seconds : m_maximumDeltaTime;
    }
    // Frames per second the real-time loop aims for; 0 or less means as fast as possible.
    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    // Called by the frame loop at the start of each frame with the clock's reading, minus paused periods.
    void BeginFrame(double realtime, double excludedSeconds);

private:
    double m_gameTime = 0.0;
    float m_deltaTime = 0.0f;
    double m_unscaledTime = 0.0;
    float m_unscaledDeltaTime = 0.0f;
    double m_realtime = 0.0;
    std::int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
    float m_maximumDeltaTime = 1.0f / 3.0f;
    int m_targetFrameRate = 60;
};

} // namespace Torvane::Platform
