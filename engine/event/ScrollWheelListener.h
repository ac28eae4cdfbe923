/** @file ScrollWheelListener.h Receives the mouse wheel and a touchpad's two-finger scroll.
 *
 * A scroll comes with where the pointer is (points, y up) and how far it turned, in wheel notches
 * (fractions from a touchpad): y > 0 towards the top of what is shown, x > 0 towards its right.
 * Listeners hear it in dispatch order until one takes it (onScroll returns true).
 */
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/event/EventListener.h"

namespace engine {

class ScrollWheelListener final : public EventListener {
public:
    static ScrollWheelListener* create();  ///< autoreleased; no callback

    /// (location, notches) -> whether it was taken; unset, the scroll goes on to the next listener.
    std::function<bool(const Vec2&, const Vec2&)> onScroll;

private:
    ScrollWheelListener() : EventListener(Kind::ScrollWheel) {}
};

}  // namespace engine
