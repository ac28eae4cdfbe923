/** @file Clock.cpp The real clock and the injection point. */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
Clock* g_override = nullptr;
}

double RealClock::secondsSinceEpoch() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

Clock& Clock::current() {
    static RealClock real;
    return g_override ? *g_override : real;
}

void Clock::setCurrent(Clock* clock) { g_override = clock; }

int32_t Clock::minuteClock() {
    return static_cast<int32_t>(std::floor(current().secondsSinceEpoch() / 60.0));
}

}  // namespace engine
