/*
 * Advances a manual clock that the runtime shares, so game time moves only when a test asks for
 * it. Stepping pairs one clock advance with one frame, and the timed and conditional runs are
 * built on it.
 */
#include "platform/core/HeadlessHarness.h"

#include <cmath>

namespace Torvane::Platform {

// A frame rate of zero or below falls back to 60, which keeps FrameInterval from dividing by zero.
HeadlessHarness::HeadlessHarness(int frameRate)
    : m_clock(std::make_shared<ManualClock>()), m_runtime(std::make_unique<Runtime>(m_clock)),
      m_frameRate(frameRate > 0 ? frameRate : 60) {
    m_runtime->GetTime().SetTargetFrameRate(m_frameRate);
}

void HeadlessHarness::SetFrameRate(int frameRate) {
    if (frameRate <= 0) return;
    m_frameRate = frameRate;
    m_runtime->GetTime().SetTargetFrameRate(frameRate);
}

void HeadlessHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_clock->Advance(FrameInterval());
        m_runtime->Frame();
    }
}

void HeadlessHarness::RunFor(double seconds) {
    // A small tolerance keeps 1.0 s at 60 fps at 60 frames despite rounding.
    const int frames = static_cast<int>(std::ceil(seconds * m_frameRate - 1e-6));
    // 0.51 s at 60 fps is 30.6 frames, rounded up to 31.
    Step(frames);
}

bool HeadlessHarness::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    // Checks once more after the last frame; with maxFrames at 0 this is the only check.
    return condition();
}

void HeadlessHarness::PauseFor(double seconds) {
    m_runtime->SetApplicationPaused(true);
    m_clock->Advance(seconds);
    m_runtime->SetApplicationPaused(false);
}

} // namespace Torvane::Platform
