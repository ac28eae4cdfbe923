/** @file MoveBy.h Moves the target's position by an offset from where it is when the action starts.
 *
 * Several moves-by on one node (or a move-by beside other movement) add up rather than fight.
 */
#pragma once

#include "engine/action/IntervalAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy final : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);  ///< autoreleased
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;  ///< the opposite offset

private:
    MoveBy(float duration, const Vec2& delta) : IntervalAction(duration), m_delta(delta) {}
    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_end;
    Vec2 m_lastSet;
};

}  // namespace engine
