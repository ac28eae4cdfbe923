/** @file EaseAction.h Base of the easings: runs an interval action with its progress reshaped by a curve.
 *
 * The eased action keeps its duration; the curve ends exactly at 1, so the end state stays exact.
 */
#pragma once

#include "engine/action/IntervalAction.h"

namespace engine {

class EaseAction : public IntervalAction {
public:
    ~EaseAction() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    IntervalAction* getInnerAction() const { return m_inner; }
    virtual float ease(float t) const = 0;  ///< the curve

protected:
    explicit EaseAction(IntervalAction* action);  ///< action must not be null (factories check)
    IntervalAction* m_inner;                      // retained
};

}  // namespace engine
