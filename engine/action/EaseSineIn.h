/** @file EaseSineIn.h A quarter sine wave: gentle start. */
#pragma once

#include "engine/action/EaseAction.h"

namespace engine {

class EaseSineIn final : public EaseAction {
public:
    static EaseSineIn* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    float ease(float t) const override;
    EaseSineIn* clone() const override;
    IntervalAction* reverse() const override;  ///< EaseSineOut of the reversed action; nullptr if it has none

private:
    explicit EaseSineIn(IntervalAction* action) : EaseAction(action) {}
};

}  // namespace engine
