/** @file EventDispatcher.h Delivers touches and keys to listeners. Owned by the stage; main thread.
 *
 * The node-facing part below is what Node needs; the listener API grows with the event work.
 */
#pragma once

namespace engine {

class Node;

class EventDispatcher final {
public:
    void pauseEventListenersForTarget(Node* target, bool recursive);
    void resumeEventListenersForTarget(Node* target, bool recursive);
    void removeEventListenersForTarget(Node* target, bool recursive);
    void setEnabled(bool enabled) { m_enabled = enabled; }  ///< the global switch: off delivers nothing
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

}  // namespace engine
