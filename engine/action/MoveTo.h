/** @file MoveTo.h Moves the target's position to a point. Has no reverse (the start is not known in advance).
 */
#pragma once

#include "engine/action/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo final : public IntervalAction {
public:
    static MoveTo* create(float duration, const Vec2& position);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    MoveTo(float duration, const Vec2& position) : IntervalAction(duration), m_end(position) {}
    Vec2 m_start;
    Vec2 m_end;
};

}  // namespace engine
