/** @file EaseBounceOut.cpp */
#include "engine/action/EaseBounceOut.h"

#include "engine/action/EaseBounceIn.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Wraps an action so that its progress follows the bounce-out curve; copies and reverses are built
// through create(), around a new inner action.
EaseBounceOut* EaseBounceOut::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseBounceOut: no action to ease");
        return nullptr;
    }
    EaseBounceOut* ease = new EaseBounceOut(action);
    ease->autorelease();
    return ease;
}

float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(m_inner->clone());
}

// The partner is the bounce-in easing: bounces at the end become bounces at the start.
IntervalAction* EaseBounceOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

}  // namespace engine
