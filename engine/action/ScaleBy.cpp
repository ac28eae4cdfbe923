/** @file ScaleBy.cpp */
#include "engine/action/ScaleBy.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Reads the node's scale when the action starts, fixes the end scale as that times the factors,
// and interpolates each axis between the two on update. Both ends are recomputed at each start, so
// running the action again multiplies again.
ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* action = new ScaleBy(duration, factorX, factorY);
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(interpolate(m_startX, m_endX, t));
    m_target->setScaleY(interpolate(m_startY, m_endY, t));
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse. A factor of 4 gives 0.25, which takes a node scaled from 2 to
    // 8 back to 2.
    if (m_factorX == 0.0f || m_factorY == 0.0f) return nullptr;
    return create(m_duration, 1.0f / m_factorX, 1.0f / m_factorY);
}

}  // namespace engine
