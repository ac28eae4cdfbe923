/** @file DelayTime.cpp */
#include "engine/action/DelayTime.h"

namespace engine {

// Builds autoreleased waits; a clone is a new wait of the same duration, not started.
DelayTime* DelayTime::create(float duration) {
    DelayTime* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}

}  // namespace engine
