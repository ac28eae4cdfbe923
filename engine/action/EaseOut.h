/** @file EaseOut.h Starts fast and slows down: the mirror of EaseIn. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseOut final : public EaseAction {
public:
    static EaseOut* create(IntervalAction* action, float rate);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseOut* clone() const override;
    IntervalAction* reverse() const override;  ///< EaseIn of the reversed action; nullptr if it has none
    float getRate() const { return m_rate; }

private:
    EaseOut(IntervalAction* action, float rate) : EaseAction(action), m_rate(rate) {}
    float m_rate;
};

}  // namespace engine
