/** @file MoveBy.cpp */
#include "engine/action/MoveBy.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    MoveBy* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    m_start = target->getPosition();
    m_end = m_start + m_delta;
    m_lastSet = m_start;
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Offsets add up: whatever else moved the node since our last step shifts our path with it.
    // Alone on the node the shift is exactly zero, so the end stays exactly start + delta.
    const Vec2 shift = m_target->getPosition() - m_lastSet;
    m_start += shift;
    m_end += shift;
    m_lastSet = interpolate(m_start, m_end, t);
    m_target->setPosition(m_lastSet);
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

}  // namespace engine
