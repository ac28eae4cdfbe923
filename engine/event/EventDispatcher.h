/** @file EventDispatcher.h Delivers touches, keys and scroll-wheel turns to listeners. Owned by the stage;
 * main thread.
 *
 * Order of delivery: fixed priorities below 0 (lowest first), then listeners bound to nodes in
 * reverse drawing order (the node drawn on top first, in the scene the stage hands over with
 * setScene), then fixed priorities above 0. The order is worked out once and kept until a listener
 * comes or goes, the scene changes, or a node of it is added, removed, reordered, shown or hidden. Listeners
 * of equal rank go in registration order. A node's listeners receive nothing while the node is outside the
 * running scene, invisible (itself or an ancestor) or paused. Adding or removing listeners from inside a
 * callback is safe: a listener added during a dispatch first hears the next one, a removed one hears nothing
 * more.
 */
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;
class Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
/// One finger as the host reports it: a stable id while it is down, its location in points (y up).
struct TouchPoint {
    int id = 0;
    Vec2 location;
};
/// Keys the game hears. Escape on a desktop, the browser's back gesture and the Android back button all
/// arrive as Back; Undo and Redo are the platform's usual chords (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y).
enum class KeyCode { Unknown, Back, Enter, Backspace, Undo, Redo };

class EventDispatcher final {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Binds the listener to `node` (drawing order). False (logged) when either is null or it is already
    /// registered.
    bool addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// False (logged) for a null or already registered listener, or priority 0 (reserved for drawing order).
    bool addListenerWithFixedPriority(EventListener* listener, int priority);
    /// Changes a registered fixed-priority listener's priority; false when it has none or priority is 0.
    bool setFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);  ///< a listener not registered is ignored
    void removeEventListenersForTarget(Node* target, bool recursive);  ///< recursive: the node's subtree too
    void removeAllListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive);
    void resumeEventListenersForTarget(Node* target, bool recursive);
    size_t getListenerCount() const { return m_listeners.size(); }
    /// The scene whose nodes' listeners hear events; the stage hands over each scene it runs (nullptr
    /// for none). Borrowed: the stage keeps it alive while it runs.
    void setScene(Node* scene);

    /// Host entry points: one call per phase with every finger that changed in it. Unknown ids in a
    /// later phase are ignored; a Began for an id already down cancels the old touch first.
    void handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void handleKey(KeyCode code, bool pressed);
    /// The mouse wheel or a touchpad's scroll at `location`, by `notches` (ScrollWheelListener.h);
    /// heard in dispatch order until a listener takes it.
    void handleScroll(const Vec2& location, const Vec2& notches);
    /// The global switch: off, no touch or key reaches any listener. Touches that begin while it is
    /// off stay unheard until they end, even if it is switched on in between.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// Touch and key calls the host has made so far, heard or not: the stage draws again after any.
    uint64_t getInputCount() const { return m_inputs; }

private:
    using ListenerList = std::vector<RefPtr<EventListener>>;
    bool registerListener(EventListener* listener, Node* node, int priority);
    void forgetListener(EventListener* listener);
    void forgetOrder();
    void forEachInSubtree(Node* target, bool recursive, void (*apply)(EventListener*, EventDispatcher&));
    /// The delivery order of one group: touch listeners of both kinds under OneByOneTouch.
    const ListenerList& orderedListeners(EventListener::Kind group);
    ListenerList sortListeners(EventListener::Kind group) const;
    void collectInDrawingOrder(Node* node, const std::multimap<const Node*, EventListener*>& bound,
                               std::vector<EventListener*>& out) const;
    void beginTouches(const std::vector<TouchPoint>& points, std::vector<RefPtr<Touch>>& heard);
    void dispatchTouches(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches);
    bool deliverOneByOne(TouchPhase phase, EventListener* listener, Touch* touch);  ///< true when claimed
    bool isClaimer(const Touch* touch, const EventListener* listener) const;

    ListenerList m_listeners;  // registration order
    Node* m_scene = nullptr;
    /// The delivery order of key ([0]), touch ([1]) and wheel ([2]) listeners, and what it was worked
    /// out from.
    struct Order {
        ListenerList listeners;
        bool valid = false;
        uint64_t drawingOrder = 0;
    };
    Order m_order[3];
    uint64_t m_arrivals = 0;
    uint64_t m_inputs = 0;
    std::map<int, RefPtr<Touch>> m_touches;               // fingers down, by id
    std::set<int> m_unheardTouches;                       // began while the switch was off
    std::map<int, std::vector<EventListener*>> m_claims;  // one-by-one listeners that claimed each finger
    bool m_enabled = true;
};

}  // namespace engine
