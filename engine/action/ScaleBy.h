/** @file ScaleBy.h Multiplies the target's scale by x and y factors over the duration. */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class ScaleBy final : public IntervalAction {
public:
    static ScaleBy* create(float duration, float factor);  ///< both axes; autoreleased
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  ///< the inverse factors; nullptr when a factor is 0

private:
    ScaleBy(float duration, float fx, float fy) : IntervalAction(duration), m_factorX(fx), m_factorY(fy) {}
    float m_factorX, m_factorY;
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX = 1.0f, m_endY = 1.0f;
};

}  // namespace engine
