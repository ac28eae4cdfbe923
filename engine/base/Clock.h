/** @file Clock.h Wall-clock time behind an injectable source, so tests can step days in a second.
 *
 * The minute clock is what the settings store keeps: seconds since 1970-01-01 00:00 UTC divided
 * by 60, remainder dropped, as a signed 32-bit integer. Main thread only for setSharedInstance.
 *
 * Lifetime: sharedInstance() is the real clock, created on first use and never destroyed, unless a
 * test installed another, which that test owns and removes.
 */
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceEpoch() const = 0;  ///< UTC wall time

    static Clock& sharedInstance();  ///< the real clock unless a test installed another
    /// nullptr restores the real clock; the caller owns `clock`
    static void setSharedInstance(Clock* clock);
    static int32_t minuteClock();  ///< sharedInstance().secondsSinceEpoch() / 60, truncated
};

class RealClock final : public Clock {
public:
    double secondsSinceEpoch() const override;
};

/// A clock that only moves when told to.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(double startSeconds = 1.7e9) : m_seconds(startSeconds) {}
    double secondsSinceEpoch() const override { return m_seconds; }
    void setSeconds(double seconds) { m_seconds = seconds; }
    void advanceSeconds(double seconds) { m_seconds += seconds; }
    void advanceMinutes(int minutes) { m_seconds += minutes * 60.0; }

private:
    double m_seconds;
};

}  // namespace engine
