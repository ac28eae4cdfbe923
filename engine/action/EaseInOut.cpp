/** @file EaseInOut.cpp */
#include "engine/action/EaseInOut.h"

#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action at both ends through easing::powerInOut, with m_rate setting how
// strongly. Copies are built by create, which also handles a null inner action.
EaseInOut* EaseInOut::create(IntervalAction* action, float rate) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseInOut: no action to ease");
        return nullptr;
    }
    EaseInOut* ease = new EaseInOut(action, rate);
    ease->autorelease();
    return ease;
}

float EaseInOut::ease(float t) const {
    return easing::powerInOut(t, m_rate);
}

EaseInOut* EaseInOut::clone() const {
    return create(m_inner->clone(), m_rate);
}

// The curve is symmetric about its midpoint, so the reversed action keeps the same curve and rate.
IntervalAction* EaseInOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseInOut::create(reversed, m_rate) : nullptr;
}

}  // namespace engine
