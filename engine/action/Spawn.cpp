/** @file Spawn.cpp */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"

namespace engine {

// Runs timed actions side by side by turning the spawn's progress into seconds and dividing by
// each child's own length. create takes the longest length as its own, startWithTarget starts all
// children, and update advances them until each is marked in m_finished, after which it is left
// alone. stop ends those still running.
Spawn* Spawn::create(const std::vector<TimedAction*>& actions) {
    std::vector<TimedAction*> kept;
    float duration = 0.0f;
    for (TimedAction* action : actions) {
        if (!action) {
            ENGINE_LOG_WARN("action", "spawn: a null action was left out");
            continue;
        }
        kept.push_back(action);
        duration = std::max(duration, action->getDuration());
    }
    if (kept.empty()) {
        ENGINE_LOG_WARN("action", "spawn: no actions");
        return nullptr;
    }
    Spawn* spawn = new Spawn(std::move(kept), duration);
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(std::vector<TimedAction*> actions, float duration)
    : IntervalAction(duration), m_actions(std::move(actions)), m_finished(m_actions.size(), false) {
    for (TimedAction* action : m_actions) action->retain();
}

Spawn::~Spawn() {
    for (TimedAction* action : m_actions) action->release();
}

void Spawn::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Checking m_target each round ends the loop if starting a child stopped the spawn.
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        m_finished[i] = false;
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) m_actions[i]->stop();
        // Marking the child here keeps a repeated stop from reaching it twice.
        m_finished[i] = true;
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    // With children of 1 s and 4 s, t = 0.5 gives now = 2: the first is finished and the second
    // gets 2 / 4 = 0.5.
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) continue;
        TimedAction* action = m_actions[i];
        const double length = action->getDuration();
        // Children that tie for the longest all count, so each of them follows an overshoot.
        const bool isLongest = length >= m_duration;
        // Only the longest action follows an overshooting easing past its end.
        const bool finished = t == 1.0f || length <= 0.0 || (now >= length && !isLongest);
        if (!finished) {
            action->update(static_cast<float>(now / length));
            continue;
        }
        action->update(1.0f);
        // If the update stopped the spawn, stop has already dealt with this child and the rest.
        if (!m_target) return;
        action->stop();
        m_finished[i] = true;
    }
}

Spawn* Spawn::clone() const {
    std::vector<TimedAction*> copies;
    for (const TimedAction* action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<TimedAction*> reversed;
    for (const TimedAction* action : m_actions) {
        TimedAction* r = action->reverse();
        if (!r) return nullptr;
        // A short child held its end state while the others ran, so backwards it waits first: 1 s
        // beside 3 s waits 2 s.
        const float wait = m_duration - action->getDuration();
        reversed.push_back(wait > 0.0f ? Sequence::create(DelayTime::create(wait), r) : r);
    }
    return create(reversed);
}

}  // namespace engine
