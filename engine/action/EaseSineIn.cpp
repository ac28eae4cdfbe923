/** @file EaseSineIn.cpp */
#include "engine/action/EaseSineIn.h"

#include "engine/action/EaseSineOut.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Eases an interval action in through easing::sineIn, a fixed curve with no rate to carry into
// copies. EaseSineOut serves as its counterpart on reversal.
EaseSineIn* EaseSineIn::create(IntervalAction* action) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseSineIn: no action to ease");
        return nullptr;
    }
    EaseSineIn* ease = new EaseSineIn(action);
    ease->autorelease();
    return ease;
}

float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
}

// The inner action is cloned as well; sharing it would let two eases drive the same running state.
EaseSineIn* EaseSineIn::clone() const {
    return create(m_inner->clone());
}

IntervalAction* EaseSineIn::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseSineOut::create(reversed) : nullptr;
}

}  // namespace engine
