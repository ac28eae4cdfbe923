/** @file EaseBounceInOut.h Bounces off the start and onto the end. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseBounceInOut final : public EaseAction {
public:
    static EaseBounceInOut* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseBounceInOut* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseBounceInOut of the reversed action; nullptr if it has none

private:
    explicit EaseBounceInOut(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
