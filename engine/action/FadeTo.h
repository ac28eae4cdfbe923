/** @file FadeTo.h Changes the target's opacity (0 transparent .. 255 opaque) to a value. */
#pragma once

#include <cstdint>

#include "engine/action/IntervalAction.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), m_end(opacity) {}
    uint8_t m_start = 255;
    uint8_t m_end;
};

}  // namespace engine
