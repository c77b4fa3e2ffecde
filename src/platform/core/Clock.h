#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace Torvane::Platform {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The one source of time for the runtime: a monotonic clock that drives frames, and the wall clocks.
// Tests use ManualClock so that every time-dependent behaviour is stepped by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin; never goes backwards.
    virtual double MonotonicSeconds() const = 0;
    virtual UtcTime UtcNow() const = 0;
    // Local wall time: UTC shifted by the zone offset in force at that instant.
    virtual LocalTime LocalNow() const = 0;
};

class SystemClock final : public Clock {
public:
    double MonotonicSeconds() const override;
    UtcTime UtcNow() const override;
    LocalTime LocalNow() const override;
};

// A clock that only moves when told to. The wall clocks move together with the monotonic one.
class ManualClock final : public Clock {
public:
    explicit ManualClock(UtcTime utcStart = UtcTime{std::chrono::milliseconds{1'767'225'600'000}},
                         std::chrono::minutes localOffset = std::chrono::minutes{0});

    double MonotonicSeconds() const override { return m_seconds; }
    UtcTime UtcNow() const override;
    LocalTime LocalNow() const override;

    // Negative steps are ignored: monotonic time never runs back.
    void Advance(double seconds);
    void SetUtcNow(UtcTime utc);
    void SetLocalOffset(std::chrono::minutes offset) { m_localOffset = offset; }

private:
    double m_seconds = 0.0;
    UtcTime m_utcAtZero;
    std::chrono::minutes m_localOffset;
};

} // namespace Torvane::Platform
