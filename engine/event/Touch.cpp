/** @file Touch.cpp */
#include "engine/event/Touch.h"

#include "engine/scene/Node.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    Touch* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocationInNode(const Node& node) const {
    return node.convertToNodeSpace(m_location);
}

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, or getDelta() would always be zero. Moving from (10, 10) to (14,
    // 9) gives a delta of (4, -1).
    m_previous = m_location;
    m_location = location;
}

}  // namespace engine
