/** @file EaseIn.cpp */
#include "engine/action/EaseIn.h"

#include "engine/action/EaseOut.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action in by passing its progress through easing::powerIn. Clones and reverses
// go through the create factories, so they are autoreleased too.
EaseIn* EaseIn::create(IntervalAction* action, float rate) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseIn: no action to ease");
        return nullptr;
    }
    EaseIn* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

// At rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const {
    return easing::powerIn(t, m_rate);
}

// The inner action is cloned too, so the copy has its own to drive.
EaseIn* EaseIn::clone() const {
    return create(m_inner->clone(), m_rate);
}

IntervalAction* EaseIn::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseOut::create(reversed, m_rate) : nullptr;
}

}  // namespace engine
