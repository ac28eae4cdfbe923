/** @file EaseIn.h Starts slowly and speeds up: progress t^rate. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseIn final : public EaseAction {
public:
    static EaseIn* create(IntervalAction* action, float rate);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseIn* clone() const override;
    IntervalAction* reverse() const override;  ///< EaseOut of the reversed action; nullptr if it has none
    float getRate() const { return m_rate; }

private:
    EaseIn(IntervalAction* action, float rate) : EaseAction(action), m_rate(rate) {}
    float m_rate;
};

}  // namespace engine
