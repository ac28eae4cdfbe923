/** @file OneByOneTouchListener.h A touch listener that sees each finger on its own and claims the ones it
 * wants.
 *
 * `onTouchBegan` returns true to claim the touch; only a claimed touch's moved, ended and cancelled
 * phases reach this listener. With swallowing on, a touch it claims goes no further down the order.
 */
#pragma once

#include <functional>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

class OneByOneTouchListener final : public EventListener {
public:
    static OneByOneTouchListener* create();  ///< autoreleased; no callbacks, no swallowing

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*)> onTouchBegan;  ///< true claims the touch; unset claims nothing
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

private:
    OneByOneTouchListener() : EventListener(Kind::OneByOneTouch) {}
    bool m_swallow = false;
};

}  // namespace engine
