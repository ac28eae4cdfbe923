/** @file AllAtOnceTouchListener.cpp */
#include "engine/event/AllAtOnceTouchListener.h"

namespace engine {

// The autorelease pool takes the listener's only reference, so whoever keeps it must retain it.
AllAtOnceTouchListener* AllAtOnceTouchListener::create() {
    AllAtOnceTouchListener* listener = new AllAtOnceTouchListener();
    listener->autorelease();
    return listener;
}

}  // namespace engine
