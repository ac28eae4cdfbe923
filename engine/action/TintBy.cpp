/** @file TintBy.cpp */
#include "engine/action/TintBy.h"

#include "engine/action/Interpolate.h"
#include "engine/scene/Node.h"

namespace engine {

// Reads the node's colour when the action starts and, on update, interpolates each channel from it
// towards that colour plus a signed shift.
TintBy* TintBy::create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB) {
    TintBy* action = new TintBy(duration, deltaR, deltaG, deltaB);
    action->autorelease();
    return action;
}

void TintBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (target) m_start = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    // The end values are int sums that may lie outside 0..255, such as 200 + 100 = 300, and are
    // passed on unclipped.
    m_target->setColor({interpolateChannel(m_start.r, m_start.r + m_dr, t),
                        interpolateChannel(m_start.g, m_start.g + m_dg, t),
                        interpolateChannel(m_start.b, m_start.b + m_db, t)});
}

TintBy* TintBy::clone() const {
    return create(m_duration, m_dr, m_dg, m_db);
}

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts.
    return create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg),
                  static_cast<int16_t>(-m_db));
}

}  // namespace engine
