/** @file EaseSineOut.cpp */
#include "engine/action/EaseSineOut.h"

#include "engine/action/EaseSineIn.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action out through easing::sineOut, with EaseSineIn as its counterpart on
// reversal. The factory logs and refuses a null action before the constructor sees it.
EaseSineOut* EaseSineOut::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseSineOut: no action to ease");
        return nullptr;
    }
    EaseSineOut* ease = new EaseSineOut(action);
    ease->autorelease();
    return ease;
}

float EaseSineOut::ease(float t) const {
    return easing::sineOut(t);
}

EaseSineOut* EaseSineOut::clone() const {
    return create(m_inner->clone());
}

// The null check comes first so that an irreversible inner action gives nullptr without logging
// the factory's warning.
IntervalAction* EaseSineOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseSineIn::create(reversed) : nullptr;
}

}  // namespace engine
