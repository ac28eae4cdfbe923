/** @file RotateBy.cpp */
#include "engine/action/RotateBy.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Turns a target by a relative angle, fixing both end angles when it starts and blending between
// them.
RotateBy* RotateBy::create(float duration, float degrees) {
    RotateBy* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

// From 30 degrees, a turn of 90 ends at 120 and passes 75 halfway.
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    m_start = target->getRotation();
    m_end = m_start + m_angle;
}

// Angles are absolute, so rotation applied by others between steps is overwritten.
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(interpolate(m_start, m_end, t));
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_angle);
}
RotateBy* RotateBy::reverse() const {
    return create(m_duration, -m_angle);
}

}  // namespace engine
