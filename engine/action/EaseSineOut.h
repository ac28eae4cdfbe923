/** @file EaseSineOut.h A quarter sine wave: gentle stop. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseSineOut final : public EaseAction {
public:
    static EaseSineOut* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseSineOut* clone() const override;
    IntervalAction* reverse() const override;  ///< EaseSineIn of the reversed action; nullptr if it has none

private:
    explicit EaseSineOut(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
