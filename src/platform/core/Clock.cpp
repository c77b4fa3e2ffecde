/*
 * Supplies monotonic, UTC and local time, either from the system or from a hand-stepped counter.
 * ManualClock derives its wall times from m_seconds, so one Advance moves all three.
 */
#include "platform/core/Clock.h"

#include <cmath>
#include <ctime>

namespace Torvane::Platform {

double SystemClock::MonotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

UtcTime SystemClock::UtcNow() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

LocalTime SystemClock::LocalNow() const {
    const UtcTime utc = UtcNow();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the offset in seconds east of UTC for this very instant, daylight saving
    // included.
    const std::chrono::seconds offset{local.tm_gmtoff};
    return LocalTime{utc.time_since_epoch() + offset};
}

ManualClock::ManualClock(UtcTime utcStart, std::chrono::minutes localOffset)
    : m_utcAtZero(utcStart), m_localOffset(localOffset) {}

UtcTime ManualClock::UtcNow() const {
    return m_utcAtZero + std::chrono::milliseconds{std::llround(m_seconds * 1000.0)};
}

LocalTime ManualClock::LocalNow() const {
    return LocalTime{UtcNow().time_since_epoch() + m_localOffset};
}

void ManualClock::Advance(double seconds) {
    if (seconds > 0.0) m_seconds += seconds;
}

void ManualClock::SetUtcNow(UtcTime utc) {
    // Moves the zero point back by the elapsed time, so UtcNow returns utc now while m_seconds
    // stays untouched.
    m_utcAtZero = utc - std::chrono::milliseconds{std::llround(m_seconds * 1000.0)};
}

} // namespace Torvane::Platform
