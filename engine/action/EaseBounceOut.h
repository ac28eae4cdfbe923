/** @file EaseBounceOut.h Drops onto the end and bounces, lower each time. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseBounceOut final : public EaseAction {
public:
    static EaseBounceOut* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseBounceOut* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseBounceIn of the reversed action; nullptr if it has none

private:
    explicit EaseBounceOut(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
