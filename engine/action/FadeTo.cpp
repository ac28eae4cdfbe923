/** @file FadeTo.cpp */
#include "engine/action/FadeTo.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Blends a target's opacity from its value at start to a fixed end value.
FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

// Reading the opacity at each start lets a restarted action fade from the current value.
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) m_start = target->getOpacity();
}

// From 255 to 55, t = 0.5 sets 155.
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(interpolateChannel(m_start, m_end, t));
}

FadeTo* FadeTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
