/** @file Hide.cpp */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace engine {

// Hides the target when updated, ignoring the progress value.
Hide* Hide::create() {
    Hide* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

// Show makes the target visible even if it was already hidden before this action ran.
InstantAction* Hide::reverse() const {
    return Show::create();
}

}  // namespace engine
