/** @file TintTo.cpp */
#include "engine/action/TintTo.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Fades the node's colour, channel by channel, from the one it has when the action starts to a
// fixed end colour.
TintTo* TintTo::create(float duration, const Color3B& color) {
    TintTo* action = new TintTo(duration, color);
    action->autorelease();
    return action;
}

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at each start, so a repeated run begins from the current colour and still ends at the
    // same one.
    if (target) m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor({interpolateChannel(m_start.r, m_end.r, t), interpolateChannel(m_start.g, m_end.g, t),
                        interpolateChannel(m_start.b, m_end.b, t)});
}

TintTo* TintTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
