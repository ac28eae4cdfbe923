/** @file DelayTime.h Waits: changes nothing for its duration. Its reverse is the same wait. */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class DelayTime final : public IntervalAction {
public:
    static DelayTime* create(float duration);  ///< autoreleased
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }

private:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
};

}  // namespace engine
