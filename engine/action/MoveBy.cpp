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
}

void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(interpolate(m_start, m_end, t));
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

}  // namespace engine
