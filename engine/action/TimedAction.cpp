/** @file TimedAction.cpp */
#include "engine/action/TimedAction.h"

#include <cmath>

namespace engine {

// A negative or non-finite length would divide progress by nonsense; such an action is instant.
TimedAction::TimedAction(float duration)
    : m_duration(std::isfinite(duration) && duration > 0.0f ? duration : 0.0f) {}

}  // namespace engine
