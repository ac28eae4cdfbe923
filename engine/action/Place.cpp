/** @file Place.cpp */
#include "engine/action/Place.h"

#include "engine/scene/Node.h"

namespace engine {

// Sets the target's position in one act, with no start value to remember.
Place* Place::create(const Vec2& position) {
    Place* action = new Place(position);
    action->autorelease();
    return action;
}

// Progress is ignored; repeated updates give the same position.
void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

}  // namespace engine
