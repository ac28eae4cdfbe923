/** @file EaseAction.cpp */
#include "engine/action/EaseAction.h"

namespace engine {

// Runs an inner action, retained for the easing's whole life, over the same duration: start and
// stop are passed on, and each progress value goes through ease() first.
EaseAction::EaseAction(IntervalAction* action) : IntervalAction(action->getDuration()), m_inner(action) {
    m_inner->retain();
}

EaseAction::~EaseAction() {
    m_inner->release();
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseAction::stop() {
    m_inner->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    if (m_target) m_inner->update(ease(t));
}

}  // namespace engine
