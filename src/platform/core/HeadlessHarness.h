#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"

#include <functional>
#include <memory>

namespace Torvane::Platform {

class Scene;

// A runtime on a manual clock for tests: build a scene, step frames or run for a span of game time at a
// fixed frame rate, and inspect state. No wall-clock sleeping anywhere.
class HeadlessHarness {
public:
    explicit HeadlessHarness(int frameRate = 60);

    Runtime& GetRuntime() { return *m_runtime; }
    ManualClock& GetClock() { return *m_clock; }
    SceneManager& Scenes() { return m_runtime->Scenes(); }
    Scene& ActiveScene() { return m_runtime->Scenes().ActiveScene(); }
    const Time& GetTime() const { return m_runtime->GetTime(); }

    int FrameRate() const { return m_frameRate; }
    void SetFrameRate(int frameRate);
    double FrameInterval() const { return 1.0 / m_frameRate; }

    // Each step advances the clock by one frame interval and then runs a frame.
    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of clock time have passed.
    void RunFor(double seconds);
    // Steps until the condition holds (checked after each frame); false when it never did within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10'000);
    // Sends the application to the background for `seconds` of clock time, then brings it back (the
    // resume is delivered by the next Step).
    void PauseFor(double seconds);

private:
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<Runtime> m_runtime;
    int m_frameRate;
};

} // namespace Torvane::Platform
