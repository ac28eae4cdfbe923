/** @file EaseElasticIn.cpp */
#include "engine/action/EaseElasticIn.h"

#include "engine/action/EaseElasticOut.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Wraps an action so that its progress follows the elastic-in curve with a chosen period, which
// copies and reverses carry over.
EaseElasticIn* EaseElasticIn::create(IntervalAction* action, float period) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseElasticIn: no action to ease");
        return nullptr;
    }
    EaseElasticIn* ease = new EaseElasticIn(action, period);
    ease->autorelease();
    return ease;
}

float EaseElasticIn::ease(float t) const {
    return easing::elasticIn(t, m_period);
}

EaseElasticIn* EaseElasticIn::clone() const {
    return create(m_inner->clone(), m_period);
}

// The swings move to the end, hence the elastic-out partner; a null from the inner reverse is
// passed on without a warning.
IntervalAction* EaseElasticIn::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseElasticOut::create(reversed, m_period) : nullptr;
}

}  // namespace engine
