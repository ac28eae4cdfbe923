/** @file ScaleTo.cpp */
#include "engine/action/ScaleTo.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Moves both scale axes from the values the node has when the action starts to end values fixed at
// construction, so startWithTarget must run before update.
ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    ScaleTo* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(interpolate(m_startX, m_endX, t));
    m_target->setScaleY(interpolate(m_startY, m_endY, t));
}

ScaleTo* ScaleTo::clone() const {
    // The copy gets the end scales only; it reads its own start when it is run.
    return create(m_duration, m_endX, m_endY);
}

}  // namespace engine
