/** @file ScrollWheelListener.cpp */
#include "engine/event/ScrollWheelListener.h"

namespace engine {

// Builds a listener with no callback; a caller that keeps it must retain it.
ScrollWheelListener* ScrollWheelListener::create() {
    ScrollWheelListener* listener = new ScrollWheelListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
