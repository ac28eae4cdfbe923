/** @file RepeatForever.cpp */
#include "engine/action/RepeatForever.h"

#include "engine/action/IntervalAction.h"
#include "engine/base/Log.h"

namespace engine {
namespace {
/// Runs restarted within one frame at most: a very short action after a long stall must not spin.
constexpr int kMaxRunsPerStep = 64;
}  // namespace

RepeatForever* RepeatForever::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "repeat forever: no action to repeat");
        return nullptr;
    }
    RepeatForever* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(IntervalAction* action) : m_inner(action) {
    m_inner->retain();
}

RepeatForever::~RepeatForever() {
    m_inner->release();
}

// The inner action gets the target as well, since it does the work and keeps the clock.
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

// A 1 s action at 2.5 s elapsed carries 1.5 s into a new run, which finishes and carries 0.5 s
// into another.
void RepeatForever::step(float dt) {
    m_inner->step(dt);
    // m_target is checked on each pass because the inner step may stop this action. At the run
    // limit, leftover time stays in the inner clock for the next frame.
    for (int runs = 0; m_target && m_inner->isDone() && runs < kMaxRunsPerStep; ++runs) {
        // Must be read before the restart, which resets the elapsed time to zero.
        const double carry = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A run may finish a rounding error early, giving a negative carry. A zero-length action
        // would finish again at once, so it restarts just once per frame.
        if (carry <= 0.0 || m_inner->getDuration() <= 0.0f) break;
        m_inner->step(static_cast<float>(carry));
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? create(reversed) : nullptr;
}

}  // namespace engine
