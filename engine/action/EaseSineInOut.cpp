/** @file EaseSineInOut.cpp */
#include "engine/action/EaseSineInOut.h"

#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action at both ends through easing::sineInOut. The wrapper has no settings of
// its own, so a copy needs just a copy of the inner action.
EaseSineInOut* EaseSineInOut::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseSineInOut: no action to ease");
        return nullptr;
    }
    EaseSineInOut* ease = new EaseSineInOut(action);
    ease->autorelease();
    return ease;
}

float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(m_inner->clone());
}

// The curve mirrors onto itself, so reversing the inner action is enough and the ease type stays.
IntervalAction* EaseSineInOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseSineInOut::create(reversed) : nullptr;
}

}  // namespace engine
