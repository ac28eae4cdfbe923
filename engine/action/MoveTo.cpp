/** @file MoveTo.cpp */
#include "engine/action/MoveTo.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves a target in a straight line from its position at start to a fixed point.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    MoveTo* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) m_start = target->getPosition();
}

// Positions are absolute, so movement made by others between steps is overwritten, unlike in
// MoveBy.
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(interpolate(m_start, m_end, t));
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
