/** @file RemoveSelf.cpp */
#include "engine/action/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

// Detaches the target from its parent, passing on the chosen cleanup flag.
RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* action = new RemoveSelf(cleanup);
    action->autorelease();
    return action;
}

// Keep the removal last: m_target may be gone afterwards.
void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

}  // namespace engine
