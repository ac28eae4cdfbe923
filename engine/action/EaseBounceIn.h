/** @file EaseBounceIn.h Bounces on the start before leaving it. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseBounceIn final : public EaseAction {
public:
    static EaseBounceIn* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseBounceIn* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseBounceOut of the reversed action; nullptr if it has none

private:
    explicit EaseBounceIn(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
