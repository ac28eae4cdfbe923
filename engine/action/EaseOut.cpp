/** @file EaseOut.cpp */
#include "engine/action/EaseOut.h"

#include "engine/action/EaseIn.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action out through easing::powerOut, pairing with EaseIn for reversal. Copies
// go through the create factories and come back autoreleased.
EaseOut* EaseOut::create(IntervalAction* action, float rate) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseOut: no action to ease");
        return nullptr;
    }
    EaseOut* ease = new EaseOut(action, rate);
    ease->autorelease();
    return ease;
}

// At rate 2, t = 0.5 gives 0.75.
float EaseOut::ease(float t) const {
    return easing::powerOut(t, m_rate);
}

EaseOut* EaseOut::clone() const {
    return create(m_inner->clone(), m_rate);
}

// Played backwards, a slow stop becomes a slow start, hence EaseIn at the same rate.
IntervalAction* EaseOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseIn::create(reversed, m_rate) : nullptr;
}

}  // namespace engine
