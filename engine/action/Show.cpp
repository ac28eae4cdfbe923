/** @file Show.cpp */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

// Makes the node visible on update, whatever the progress value, and does nothing without a
// target; its reverse is a new Hide.
Show* Show::create() {
    Show* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}

InstantAction* Show::reverse() const {
    return Hide::create();
}

}  // namespace engine
