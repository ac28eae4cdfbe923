/** @file EaseElasticIn.h Winds up with shrinking-then-growing swings before it leaves the start. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseElasticIn final : public EaseAction {
public:
    static EaseElasticIn* create(IntervalAction* action,
                                 float period = 0.3f);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseElasticIn* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseElasticOut of the reversed action; nullptr if it has none
    float getPeriod() const { return m_period; }  ///< in units of the action's normalised time

private:
    EaseElasticIn(IntervalAction* action, float period) : EaseAction(action), m_period(period) {}
    float m_period;
};

}  // namespace engine
