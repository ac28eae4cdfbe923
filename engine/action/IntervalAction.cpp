/** @file IntervalAction.cpp */
#include "engine/action/IntervalAction.h"

#include <algorithm>

namespace engine {
namespace {
/// Seconds. Frame steps that add up to a duration in float may fall short of it by a rounding error;
/// this much short still counts as finished, so a 1 s action stepped 60 times at 1/60 s ends on step 60.
constexpr double kFinishSlack = 1e-6;
}  // namespace

void IntervalAction::startWithTarget(Node* target) {
    TimedAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void IntervalAction::step(float dt) {
    m_elapsed += std::max(0.0f, dt);
    const float t = isDone() ? 1.0f : static_cast<float>(m_elapsed / m_duration);
    update(t);
}

bool IntervalAction::isDone() const {
    return m_elapsed + kFinishSlack >= m_duration;
}

}  // namespace engine
