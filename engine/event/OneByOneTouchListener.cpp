/** @file OneByOneTouchListener.cpp */
#include "engine/event/OneByOneTouchListener.h"

namespace engine {

OneByOneTouchListener* OneByOneTouchListener::create() {
    OneByOneTouchListener* listener = new OneByOneTouchListener();
    // The caller gets no reference of its own and must retain or register the listener to keep it.
    listener->autorelease();
    return listener;
}

}  // namespace engine
