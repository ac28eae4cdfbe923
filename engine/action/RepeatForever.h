/** @file RepeatForever.h Runs an interval action again and again until it is stopped; never done.
 *
 * Each run ends in its exact end state before the next begins; time left over from a run's last
 * frame carries into the next, so the rhythm does not drift.
 */
#pragma once

#include "engine/action/Action.h"

namespace engine {

class IntervalAction;

class RepeatForever final : public Action {
public:
    static RepeatForever* create(IntervalAction* action);  ///< nullptr for a null action; autoreleased
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const;  ///< the reversed action repeated; nullptr if it has none
    IntervalAction* getInnerAction() const { return m_inner; }

private:
    explicit RepeatForever(IntervalAction* action);
    IntervalAction* m_inner;  // retained
};

}  // namespace engine
