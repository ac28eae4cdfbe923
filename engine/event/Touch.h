/** @file Touch.h One finger on the screen, as touch listeners see it.
 *
 * Created by the event dispatcher when a finger goes down and kept by it until the finger is lifted
 * or the touch is cancelled; a listener that wants it longer retains it. Locations are in points,
 * y up, in the window's space. Main thread only.
 */
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Touch final : public Ref {
public:
    static Touch* create(int id, const Vec2& location);  ///< a finger just down at `location`; autoreleased

    int getId() const { return m_id; }  ///< stable while the finger is down; may be reused afterwards
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }  ///< before the latest move
    const Vec2& getStartLocation() const { return m_start; }        ///< where the finger went down
    Vec2 getDelta() const { return m_location - m_previous; }
    Vec2 getLocationInNode(const Node& node) const;  ///< the location in the node's own space

private:
    friend class EventDispatcher;
    void moveTo(const Vec2& location);
    Touch(int id, const Vec2& location)
        : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    int m_id;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

}  // namespace engine
