/** @file RotateBy.h Turns the target by an angle (degrees, clockwise positive) from where it starts. */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class RotateBy final : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;  ///< the opposite turn

private:
    RotateBy(float duration, float degrees) : IntervalAction(duration), m_angle(degrees) {}
    float m_angle;
    float m_start = 0.0f;
    float m_end = 0.0f;
};

}  // namespace engine
