/** @file EaseInOut.h Slow at both ends; rate 1.0 moves at constant speed. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseInOut final : public EaseAction {
public:
    static EaseInOut* create(IntervalAction* action,
                             float rate);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseInOut* clone() const override;
    IntervalAction* reverse() const override;  ///< EaseInOut of the reversed action; nullptr if it has none
    float getRate() const { return m_rate; }

private:
    EaseInOut(IntervalAction* action, float rate) : EaseAction(action), m_rate(rate) {}
    float m_rate;
};

}  // namespace engine
