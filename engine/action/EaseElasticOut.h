/** @file EaseElasticOut.h Overshoots the end and swings around it, settling exactly on it. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseElasticOut final : public EaseAction {
public:
    static EaseElasticOut* create(IntervalAction* action,
                                  float period = 0.3f);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseElasticOut* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseElasticIn of the reversed action; nullptr if it has none
    float getPeriod() const { return m_period; }  ///< in units of the action's normalised time

private:
    EaseElasticOut(IntervalAction* action, float period) : EaseAction(action), m_period(period) {}
    float m_period;
};

}  // namespace engine
