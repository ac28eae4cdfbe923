/** @file Repeat.cpp */
#include "engine/action/Repeat.h"

#include "engine/base/Log.h"

namespace engine {

// Plays an inner action several times by splitting overall progress into runs. update closes the
// runs that have passed through finishRun, then starts and advances the current one; m_completed
// and m_innerStarted track the place between calls.
Repeat* Repeat::create(TimedAction* action, unsigned times) {
    if (!action) {
        ENGINE_LOG_WARN("action", "repeat: no action to repeat");
        return nullptr;
    }
    Repeat* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

// Needs a non-null action, as the duration is read before the body runs; create ensures this.
Repeat::Repeat(TimedAction* action, unsigned times)
    : IntervalAction(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      m_inner(action),
      m_times(times) {
    m_inner->retain();
}

Repeat::~Repeat() {
    m_inner->release();
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_completed = 0;
    m_innerStarted = false;
}

void Repeat::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    IntervalAction::stop();
}

bool Repeat::finishRun() {
    if (!m_innerStarted) m_inner->startWithTarget(m_target);
    m_inner->update(1.0f);
    // The inner action's last update can stop this repeat; the run is then left uncounted and
    // update must return.
    if (!m_target) return false;
    m_inner->stop();
    m_innerStarted = false;
    ++m_completed;
    return true;
}

void Repeat::update(float t) {
    const double runs = t == 1.0f ? static_cast<double>(m_times) : static_cast<double>(t) * m_times;
    // With 3 runs and t = 0.9, runs is 2.7: two runs finish here and the third gets 0.7 below. A
    // long frame thus skips no end state.
    while (m_target && m_completed < m_times && static_cast<double>(m_completed + 1) <= runs) {
        if (!finishRun()) return;
    }
    if (!m_target || m_completed >= m_times) return;
    // Starting late lets the run begin from the state the previous one left.
    if (!m_innerStarted) {
        m_inner->startWithTarget(m_target);
        m_innerStarted = true;
    }
    m_inner->update(static_cast<float>(runs - m_completed));
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    TimedAction* reversed = m_inner->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

}  // namespace engine
