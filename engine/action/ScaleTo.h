/** @file ScaleTo.h Scales the target to given x and y factors. Has no reverse. */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class ScaleTo final : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);  ///< both axes; autoreleased
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

private:
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), m_endX(sx), m_endY(sy) {}
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX, m_endY;
};

}  // namespace engine
