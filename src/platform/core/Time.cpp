/*
 * Turns one clock reading per frame into unscaled time and capped, scaled game time.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace Torvane::Platform {

void Time::BeginFrame(double realtime, double excludedSeconds) {
    m_realtime = realtime;
    const double unscaled = std::max(m_unscaledTime, realtime - excludedSeconds);
    const double delta = unscaled - m_unscaledTime;
    m_unscaledDeltaTime = static_cast<float>(delta);
    m_unscaledTime = unscaled;
    // The cap comes before the scale: a 2 s hitch with cap 0.5 and scale 0.5 adds 0.25 s.
    const double scaled = std::min(delta, static_cast<double>(m_maximumDeltaTime)) * m_timeScale;
    m_deltaTime = static_cast<float>(scaled);
    m_gameTime += scaled;
    ++m_frameCount;
}

} // namespace Torvane::Platform
