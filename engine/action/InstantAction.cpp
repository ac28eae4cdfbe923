/** @file InstantAction.cpp */
#include "engine/action/InstantAction.h"

namespace engine {

void InstantAction::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_done = false;
}

void InstantAction::step(float) {
    m_done = true;  // set first: the act may stop this action (a removal with cleanup)
    update(1.0f);
}

}  // namespace engine
