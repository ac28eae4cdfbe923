/** @file IntervalAction.h An action spread over a duration: each step turns elapsed time into progress. */
#pragma once

#include "engine/action/TimedAction.h"

namespace engine {

class IntervalAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;  ///< restarts the clock
    void step(float dt) override;                 ///< the last step always applies exactly t = 1
    bool isDone() const override;
    double getElapsed() const { return m_elapsed; }
    IntervalAction* clone() const override = 0;
    IntervalAction* reverse() const override { return nullptr; }

protected:
    explicit IntervalAction(float duration) : TimedAction(duration) {}

private:
    double m_elapsed = 0.0;  // double: frame times summed in float drift over long actions
};

}  // namespace engine
