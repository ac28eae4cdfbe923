/** @file KeyboardListener.cpp */
#include "engine/event/KeyboardListener.h"

namespace engine {

KeyboardListener* KeyboardListener::create() {
    KeyboardListener* listener = new KeyboardListener();
    // Hands the creator's reference to the autorelease mechanism; a caller keeping the listener
    // must retain or register it.
    listener->autorelease();
    return listener;
}

}  // namespace engine
