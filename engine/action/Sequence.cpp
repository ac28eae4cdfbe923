/** @file Sequence.cpp */
#include "engine/action/Sequence.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
// Plays timed actions one after another by turning the sequence's progress into seconds and giving
// each child its own share. The constructor retains the children and records when each begins;
// startWithTarget rewinds, update then starts, advances and finishes them in order, and stop ends
// the one in progress. m_current and m_currentStarted hold the position, which only moves forward
// until the next start.
std::vector<TimedAction*> withoutNulls(const std::vector<TimedAction*>& actions, const char* owner) {
    std::vector<TimedAction*> kept;
    for (TimedAction* action : actions) {
        if (action) {
            kept.push_back(action);
        } else {
            ENGINE_LOG_WARN("action", "%s: a null action was left out", owner);
        }
    }
    return kept;
}

// Sums in double and narrows once, so rounding does not build up over a long list.
float totalDuration(const std::vector<TimedAction*>& actions) {
    double total = 0.0;
    for (const TimedAction* action : actions) total += action->getDuration();
    return static_cast<float>(total);
}
}  // namespace

Sequence* Sequence::create(const std::vector<TimedAction*>& actions) {
    std::vector<TimedAction*> kept = withoutNulls(actions, "sequence");
    if (kept.empty()) {
        ENGINE_LOG_WARN("action", "sequence: no actions");
        return nullptr;
    }
    // Measured before the move below takes the list away.
    const float duration = totalDuration(kept);
    Sequence* sequence = new Sequence(std::move(kept), duration);
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(std::vector<TimedAction*> actions, float duration)
    : IntervalAction(duration), m_actions(std::move(actions)) {
    double start = 0.0;
    for (TimedAction* action : m_actions) {
        // One reference per entry, matched by the destructor; an action listed twice is retained
        // and released twice.
        action->retain();
        m_startTimes.push_back(start);
        start += action->getDuration();
    }
}

Sequence::~Sequence() {
    for (TimedAction* action : m_actions) action->release();
}

void Sequence::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_currentStarted && m_current < m_actions.size()) m_actions[m_current]->stop();
    m_currentStarted = false;
    IntervalAction::stop();
}

bool Sequence::finishCurrent() {
    TimedAction* action = m_actions[m_current];
    action->update(1.0f);
    // A lost target means the update stopped the whole sequence, child included, so neither the
    // child nor the index may be touched again.
    if (!m_target) return false;
    action->stop();
    m_currentStarted = false;
    ++m_current;
    return true;
}

void Sequence::update(float t) {
    // With children of 1 s and 3 s, t = 0.5 gives now = 2: the first is finished and the second
    // gets (2 - 1) / 3, about 0.33.
    const double now = static_cast<double>(t) * m_duration;
    while (m_target && m_current < m_actions.size()) {
        TimedAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double length = action->getDuration();
        const double end = m_startTimes[m_current] + length;
        const bool isLast = m_current + 1 == m_actions.size();
        // The last action is left running past its end only for an overshooting easing (t > 1).
        const bool finished = t == 1.0f || length <= 0.0 || (now >= end && !isLast);
        // Zero-length children count as finished above, so this division never has a zero divisor.
        if (!finished) {
            action->update(static_cast<float>((now - m_startTimes[m_current]) / length));
            return;
        }
        if (!finishCurrent()) return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<TimedAction*> copies;
    for (const TimedAction* action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<TimedAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        TimedAction* r = (*it)->reverse();
        // The reverses made so far are autoreleased, so they can simply be dropped.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

}  // namespace engine
