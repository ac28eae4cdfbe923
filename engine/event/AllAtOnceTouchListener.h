/** @file AllAtOnceTouchListener.h A touch listener that gets every finger of a phase in one call.
 *
 * It claims nothing and swallows nothing; it sees the touches that no listener before it swallowed.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Touch;

class AllAtOnceTouchListener final : public EventListener {
public:
    using Touches = std::vector<Touch*>;
    static AllAtOnceTouchListener* create();  ///< autoreleased; no callbacks

    std::function<void(const Touches&)> onTouchesBegan;
    std::function<void(const Touches&)> onTouchesMoved;
    std::function<void(const Touches&)> onTouchesEnded;
    std::function<void(const Touches&)> onTouchesCancelled;

private:
    AllAtOnceTouchListener() : EventListener(Kind::AllAtOnceTouch) {}
};

}  // namespace engine
