/** @file TimedAction.h An action of known length: what sequences, spawns and repeats are built from.
 *
 * Progress is given to `update` as normalised time t: 0 is the start state, 1 the exact end state.
 * Easings may pass values below 0 or above 1 (an overshoot); only t == 1 is treated as "finished".
 */
#pragma once

#include "engine/action/Action.h"

namespace engine {

class TimedAction : public Action {
public:
    float getDuration() const { return m_duration; }  ///< seconds, never negative
    virtual void update(float t) = 0;                 ///< applies progress t to the target
    TimedAction* clone() const override = 0;
    /// The action played backwards, autoreleased; nullptr when it has none (absolute actions such as MoveTo).
    virtual TimedAction* reverse() const { return nullptr; }

protected:
    explicit TimedAction(float duration);
    float m_duration = 0.0f;
};

}  // namespace engine
