/** @file EventListener.h Base of touch, keyboard and scroll-wheel listeners: what the dispatcher needs to
 * order and filter them.
 *
 * A listener is registered with the event dispatcher either bound to a node (scene-graph priority:
 * delivered in reverse drawing order, only while the node is in the running scene and visible) or
 * with a fixed priority. The dispatcher retains it while it is registered. Main thread only.
 */
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { OneByOneTouch, AllAtOnceTouch, Keyboard, ScrollWheel };

    Kind getKind() const { return m_kind; }
    void setEnabled(bool enabled) { m_enabled = enabled; }  ///< a disabled listener receives nothing
    bool isEnabled() const { return m_enabled; }
    bool isPaused() const { return m_paused; }  ///< paused with its node (Node::pause, leaving the stage)
    bool isRegistered() const { return m_registered; }  ///< currently added to the dispatcher
    Node* getSceneGraphNode() const {
        return m_node;
    }  ///< the node it is bound to; nullptr for a fixed priority
    int getFixedPriority() const { return m_fixedPriority; }  ///< 0 for a scene-graph listener

protected:
    explicit EventListener(Kind kind) : m_kind(kind) {}

private:
    friend class EventDispatcher;
    Kind m_kind;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    uint64_t m_arrival = 0;  // registration order, for listeners of equal rank
};

}  // namespace engine
