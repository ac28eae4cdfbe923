/** @file EaseSineInOut.h A half cosine wave: gentle at both ends. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseSineInOut final : public EaseAction {
public:
    static EaseSineInOut* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseSineInOut* clone() const override;
    IntervalAction* reverse()
        const override;  ///< EaseSineInOut of the reversed action; nullptr if it has none

private:
    explicit EaseSineInOut(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
