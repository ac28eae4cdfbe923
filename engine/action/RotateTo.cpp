/** @file RotateTo.cpp */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
// Turns a node by reading its rotation when the action starts, folding the difference to the end
// angle into half a turn, and interpolating from there.
constexpr float kFullTurn = 360.0f;  // degrees
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    m_delta = std::remainder(m_end - target->getRotation(), kFullTurn);  // in [-180, 180]
    // Moving the start keeps the end as asked: from 350 to 10 the delta is 20, so the turn runs
    // from -10 to 10.
    m_from = m_end - m_delta;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(interpolate(m_from, m_end, t));
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
