/** @file EaseBounceIn.cpp */
#include "engine/action/EaseBounceIn.h"

#include "engine/action/EaseBounceOut.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Wraps an action so that its progress follows the bounce-in curve; copies and reverses are built
// through create(), around a new inner action.
EaseBounceIn* EaseBounceIn::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseBounceIn: no action to ease");
        return nullptr;
    }
    EaseBounceIn* ease = new EaseBounceIn(action);
    ease->autorelease();
    return ease;
}

float EaseBounceIn::ease(float t) const {
    return easing::bounceIn(t);
}

EaseBounceIn* EaseBounceIn::clone() const {
    return create(m_inner->clone());
}

// The partner is the bounce-out easing, as the bounces move to the other end.
IntervalAction* EaseBounceIn::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

}  // namespace engine
