/** @file EventDispatcher.h Delivers touches and keys to listeners. Owned by the stage; main thread.
 *
 * The node-facing part below is what Node needs; the listener API grows with the event work.
 */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
/// One finger as the host reports it: a stable id while it is down, its location in points (y up).
struct TouchPoint {
    int id = 0;
    Vec2 location;
};
/// Keys the game reacts to; Escape on desktop and the Android back button both arrive as Back.
enum class KeyCode { Unknown, Back, Enter, Backspace, F3, F11 };

class EventDispatcher final {
public:
    void pauseEventListenersForTarget(Node* target, bool recursive);
    void resumeEventListenersForTarget(Node* target, bool recursive);
    void removeEventListenersForTarget(Node* target, bool recursive);
    /// Host entry points: one call per phase with every finger that changed in it.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void handleKey(KeyCode code, bool pressed);
    void setEnabled(bool enabled) { m_enabled = enabled; }  ///< the global switch: off delivers nothing
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

}  // namespace engine
