/** @file Repeat.h Runs an action a number of times in a row; each run starts from where the last ended.
 *
 * A repeat of N moves-by ends exactly where N moves end; a repeat of 0 does nothing.
 */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class Repeat final : public IntervalAction {
public:
    static Repeat* create(TimedAction* action, unsigned times);  ///< nullptr for a null action; autoreleased
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;  ///< the reversed action, as many times; nullptr if it has none
    TimedAction* getInnerAction() const { return m_inner; }

private:
    Repeat(TimedAction* action, unsigned times);
    bool finishRun();  ///< false when finishing it stopped the repeat

    TimedAction* m_inner;  // retained
    unsigned m_times;
    unsigned m_completed = 0;
    bool m_innerStarted = false;
};

}  // namespace engine
