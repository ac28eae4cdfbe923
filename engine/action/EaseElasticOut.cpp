/** @file EaseElasticOut.cpp */
#include "engine/action/EaseElasticOut.h"

#include "engine/action/EaseElasticIn.h"
#include "engine/action/Easing.h"
#include "engine/base/Log.h"

namespace engine {

// Wraps an action so that its progress follows the elastic-out curve with a chosen period, which
// copies and reverses carry over.
EaseElasticOut* EaseElasticOut::create(IntervalAction* action, float period) {
    if (!action) {
        ENGINE_LOG_WARN("action", "EaseElasticOut: no action to ease");
        return nullptr;
    }
    EaseElasticOut* ease = new EaseElasticOut(action, period);
    ease->autorelease();
    return ease;
}

float EaseElasticOut::ease(float t) const {
    return easing::elasticOut(t, m_period);
}

EaseElasticOut* EaseElasticOut::clone() const {
    return create(m_inner->clone(), m_period);
}

// The swings move to the start, hence the elastic-in partner; a null from the inner reverse is
// passed on without a warning.
IntervalAction* EaseElasticOut::reverse() const {
    IntervalAction* reversed = m_inner->reverse();
    return reversed ? EaseElasticIn::create(reversed, m_period) : nullptr;
}

}  // namespace engine
