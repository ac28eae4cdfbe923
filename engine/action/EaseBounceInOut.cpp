/** @file EaseBounceInOut.cpp */
#include "engine/action/EaseBounceInOut.h"

#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Wraps an action so that its progress follows the curve that bounces at both ends; copies and
// reverses go through create() as well.
EaseBounceInOut* EaseBounceInOut::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseBounceInOut: no action to ease");
        return nullptr;
    }
    EaseBounceInOut* ease = new EaseBounceInOut(action);
    ease->autorelease();
    return ease;
}

float EaseBounceInOut::ease(float t) const {
    return easing::bounceInOut(t);
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    return create(m_inner->clone());
}

// With bounces at both ends the curve is its own partner, so only the inner action is reversed.
IntervalAction* EaseBounceInOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseBounceInOut::create(reversed) : nullptr;
}

}  // namespace engine
