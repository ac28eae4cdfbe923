/** @file EventDispatcher.cpp */
#include "engine/event/EventDispatcher.h"

namespace engine {

// Listener bookkeeping arrives with the event work; with no listeners there is nothing to pause.
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::handleTouches(TouchPhase, const std::vector<TouchPoint>&) {}
void EventDispatcher::handleKey(KeyCode, bool) {}

}  // namespace engine
