/** @file KeyboardListener.h Receives key presses and releases; Escape and the Android back button arrive as
 * KeyCode::Back.
 *
 * Every live keyboard listener gets every key, in dispatch order; keys are not swallowed.
 */
#pragma once

#include <functional>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

namespace engine {

class KeyboardListener final : public EventListener {
public:
    static KeyboardListener* create();  ///< autoreleased; no callbacks

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

private:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine
