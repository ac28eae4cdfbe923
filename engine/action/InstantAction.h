/** @file InstantAction.h An action that takes no time: it acts once, on its first step. */
#pragma once

#include "engine/action/TimedAction.h"

namespace engine {

class InstantAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    InstantAction* clone() const override = 0;
    InstantAction* reverse() const override { return nullptr; }

protected:
    InstantAction() : TimedAction(0.0f) {}

private:
    bool m_done = false;
};

}  // namespace engine
