/** @file RotateTo.h Turns the target to an angle (degrees, clockwise) the short way round. Has no reverse.
 *
 * The end rotation is exactly the angle asked for, even when the node starts a full turn away (370° to 0°
 * ends at 0°, not 360°).
 */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class RotateTo final : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    RotateTo(float duration, float degrees) : IntervalAction(duration), m_end(degrees) {}
    float m_end;
    float m_from = 0.0f;  // the start angle brought within half a turn of the end
    float m_delta = 0.0f;
};

}  // namespace engine
