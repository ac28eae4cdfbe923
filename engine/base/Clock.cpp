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

Clock& Clock::sharedInstance() {
    static RealClock* const real = new RealClock();  // never destroyed, like every engine singleton
    return g_override ? *g_override : *real;
}

void Clock::setSharedInstance(Clock* clock) {
    g_override = clock;
}

int32_t Clock::minuteClock() {
    return static_cast<int32_t>(std::floor(sharedInstance().secondsSinceEpoch() / 60.0));
}

}  // namespace engine
