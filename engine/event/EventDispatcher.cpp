/** @file EventDispatcher.cpp Listener bookkeeping, dispatch order and touch claiming. */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/event/AllAtOnceTouchListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/ScrollWheelListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Keeps registered listeners in one list, in registration order, and derives from it a cached
// delivery order for key, touch and wheel input. Input arrives through handleTouches, handleKey
// and handleScroll, which copy the order for their group and check each listener again just before
// calling it, so callbacks may change registrations. Touches carry state from phase to phase:
// Began records the finger and its claimers, later phases look them up, and Ended or Cancelled
// erases them. A change of registration, priority or scene must call forgetOrder, while node tree
// changes are noticed through Node::drawingOrderGeneration.
const char* const kTag = "event";

// Tested at delivery, not while sorting, so enabling, disabling or pausing a listener needs no new
// order, and one that an earlier callback removed is skipped although the copied order still holds
// it.
bool isLive(const EventListener* listener) {
    return listener->isRegistered() && listener->isEnabled() && !listener->isPaused();
}

/// Touch listeners of both kinds hear touches; keyboard and wheel listeners only their own.
EventListener::Kind groupOf(const EventListener* listener) {
    const EventListener::Kind kind = listener->getKind();
    return kind == EventListener::Kind::AllAtOnceTouch ? EventListener::Kind::OneByOneTouch : kind;
}

// The result indexes m_order, so it must stay below 3. A kind not named here lands in the touch
// slot.
size_t orderIndex(EventListener::Kind group) {
    return group == EventListener::Kind::Keyboard ? 0 : group == EventListener::Kind::ScrollWheel ? 2 : 1;
}

// The vector belongs to dispatchTouches and shrinks as later listeners swallow touches, so a
// callback that needs the list afterwards has to copy it.
void callAllAtOnce(TouchPhase phase, AllAtOnceTouchListener* listener,
                   const AllAtOnceTouchListener::Touches& touches) {
    switch (phase) {
        case TouchPhase::Began:
            if (listener->onTouchesBegan) listener->onTouchesBegan(touches);
            break;
        case TouchPhase::Moved:
            if (listener->onTouchesMoved) listener->onTouchesMoved(touches);
            break;
        case TouchPhase::Ended:
            if (listener->onTouchesEnded) listener->onTouchesEnded(touches);
            break;
        case TouchPhase::Cancelled:
            if (listener->onTouchesCancelled) listener->onTouchesCancelled(touches);
            break;
    }
}
}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// ---- registration

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        ENGINE_LOG_WARN(kTag, "no listener to add");
        return false;
    }
    // A listener has room for one node and one priority; a second registration would overwrite the
    // first and put it in the list twice.
    if (listener->m_registered) {
        ENGINE_LOG_WARN(kTag, "listener is already registered; remove it before adding it again");
        return false;
    }
    listener->m_registered = true;
    // Clears a pause left over from an earlier registration.
    listener->m_paused = false;
    listener->m_node = node;
    listener->m_fixedPriority = priority;
    listener->m_arrival = ++m_arrivals;
    m_listeners.emplace_back(listener);
    forgetOrder();
    return true;
}

bool EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        ENGINE_LOG_WARN(kTag, "a drawing-order listener needs a node");
        return false;
    }
    return registerListener(listener, node, 0);
}

bool EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    // sortListeners splits the fixed listeners at the first priority above 0, so a 0 let through
    // here would be delivered ahead of the node-bound ones.
    if (priority == 0) {
        ENGINE_LOG_WARN(kTag, "fixed priority 0 is reserved for drawing order");
        return false;
    }
    return registerListener(listener, nullptr, priority);
}

bool EventDispatcher::setFixedPriority(EventListener* listener, int priority) {
    if (!listener || !listener->m_registered || listener->m_node || priority == 0) return false;
    listener->m_fixedPriority = priority;
    forgetOrder();
    return true;
}

// Undoes a registration except for the entry in m_listeners, which the caller erases. Clearing
// m_registered makes isLive fail, so a dispatch already running on its own copy passes the
// listener over from here on.
void EventDispatcher::forgetListener(EventListener* listener) {
    forgetOrder();
    listener->m_registered = false;
    listener->m_node = nullptr;
    // m_claims holds raw pointers, so the listener must leave each finger's list before its last
    // reference can go. If it is added again in mid-touch, it has no claim and waits for the next
    // Began.
    for (auto& claim : m_claims) {
        auto& claimers = claim.second;
        claimers.erase(std::remove(claimers.begin(), claimers.end(), listener), claimers.end());
    }
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    // Hold it: erasing the list's reference may be the last one, and the caller may be its callback.
    const RefPtr<EventListener> keep(listener);
    forgetListener(listener);
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), keep), m_listeners.end());
}

void EventDispatcher::removeAllListeners() {
    // The copy holds its references until the function returns, so the listeners are let go only
    // once m_listeners is already empty.
    const ListenerList all = m_listeners;
    for (const auto& listener : all) forgetListener(listener.get());
    m_listeners.clear();
}

void EventDispatcher::forEachInSubtree(Node* target, bool recursive,
                                       void (*apply)(EventListener*, EventDispatcher&)) {
    if (!target) return;
    std::vector<Node*> nodes{target};
    // Walks the subtree breadth first while the vector grows, hence an index, which survives
    // reallocation where an iterator would not. A target with children A and B, where A has child
    // C, gives target, A, B, C. Without `recursive` the loop ends at once and just the target is
    // left.
    for (size_t i = 0; recursive && i < nodes.size(); ++i) {
        for (Node* child : nodes[i]->getChildren()) nodes.push_back(child);
    }
    // A copy, because `apply` may be removeListener, which erases from m_listeners. Fixed-priority
    // listeners have a null node and so match nothing.
    const ListenerList all = m_listeners;
    for (const auto& listener : all) {
        if (std::find(nodes.begin(), nodes.end(), listener->m_node) != nodes.end())
            apply(listener.get(), *this);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    forEachInSubtree(target, recursive, [](EventListener* l, EventDispatcher& d) { d.removeListener(l); });
}

// Sets the flag alone: the cached order stays valid because isLive filters paused listeners at
// delivery.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    forEachInSubtree(target, recursive, [](EventListener* l, EventDispatcher&) { l->m_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    forEachInSubtree(target, recursive, [](EventListener* l, EventDispatcher&) { l->m_paused = false; });
}

// ---- order

void EventDispatcher::collectInDrawingOrder(Node* node,
                                            const std::multimap<const Node*, EventListener*>& bound,
                                            std::vector<EventListener*>& out) const {
    if (!node->isVisible()) return;  // not drawn, so not touchable: its subtree is skipped too
    const std::vector<Node*> children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by local z order, since it stops at the first one that is
    // not negative. Children at -1, 0 and 2 give -1, the node itself, 0, 2; read backwards for
    // delivery that is 2, 0, the node, -1.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], bound, out);
    // Reversed below, so a node's listeners go in backwards to come out in registration order.
    const auto range = bound.equal_range(node);
    std::vector<EventListener*> own;
    for (auto it = range.first; it != range.second; ++it) own.push_back(it->second);
    out.insert(out.end(), own.rbegin(), own.rend());
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i], bound, out);
}

void EventDispatcher::setScene(Node* scene) {
    if (scene == m_scene) return;
    m_scene = scene;
    forgetOrder();
}

void EventDispatcher::forgetOrder() {
    for (Order& order : m_order) {
        order.valid = false;
        order.listeners.clear();  // a removed listener is not kept alive by a stale order
    }
}

// Returns a reference into the cache, which forgetOrder empties in place. A caller that runs
// callbacks must copy the list first, or a callback that adds or removes a listener would clear it
// in mid-loop.
const EventDispatcher::ListenerList& EventDispatcher::orderedListeners(EventListener::Kind group) {
    Order& order = m_order[orderIndex(group)];
    // Changes to the node tree do not call forgetOrder; they show up here as a generation number
    // that differs from the stored one.
    const uint64_t drawingOrder = Node::drawingOrderGeneration();
    if (!order.valid || order.drawingOrder != drawingOrder) {
        order.listeners = sortListeners(group);
        order.drawingOrder = drawingOrder;
        order.valid = true;
    }
    return order.listeners;
}

EventDispatcher::ListenerList EventDispatcher::sortListeners(EventListener::Kind group) const {
    std::vector<EventListener*> fixed;
    std::multimap<const Node*, EventListener*> bound;  // multimap keeps insertion order among equal keys
    for (const auto& listener : m_listeners) {
        if (groupOf(listener.get()) != group) continue;
        if (listener->m_node) {
            bound.emplace(listener->m_node, listener.get());
        } else {
            fixed.push_back(listener.get());
        }
    }
    // Must be stable: the vector was filled in registration order, and equal priorities have to
    // keep it.
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    });
    std::vector<EventListener*> drawn;
    // Node-bound listeners get into the order only through this walk, so with no scene, or when
    // their node is hidden or outside the scene, they are simply absent.
    if (m_scene && !bound.empty()) collectInDrawingOrder(m_scene, bound, drawn);

    // Fixed listeners A(5), B(-2), C(5), D(-7) sort to D, B, A, C. With X drawn before Y, the
    // result is D, B, Y, X, A, C.
    ListenerList ordered;
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const EventListener* l) { return l->m_fixedPriority > 0; });
    for (auto it = fixed.begin(); it != firstPositive; ++it) ordered.emplace_back(*it);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) ordered.emplace_back(*it);
    for (auto it = firstPositive; it != fixed.end(); ++it) ordered.emplace_back(*it);
    return ordered;
}

// ---- touches

bool EventDispatcher::isClaimer(const Touch* touch, const EventListener* listener) const {
    // Claims go by touch id, not by Touch object, so handleTouches must erase them when a finger
    // lifts, or the next finger with that id would inherit them.
    const auto it = m_claims.find(touch->getId());
    return it != m_claims.end() &&
           std::find(it->second.begin(), it->second.end(), listener) != it->second.end();
}

bool EventDispatcher::deliverOneByOne(TouchPhase phase, EventListener* listener, Touch* touch) {
    auto* oneByOne = static_cast<OneByOneTouchListener*>(listener);
    if (phase == TouchPhase::Began) {
        if (!oneByOne->onTouchBegan || !oneByOne->onTouchBegan(touch)) return false;
        // The callback may have removed the listener; a removed listener holds no claim.
        if (listener->m_registered) m_claims[touch->getId()].push_back(listener);
        // Still true when the listener removed itself in the callback, so a swallowing listener
        // keeps this Began from those after it.
        return true;
    }
    if (!isClaimer(touch, listener)) return false;
    switch (phase) {
        case TouchPhase::Moved:
            if (oneByOne->onTouchMoved) oneByOne->onTouchMoved(touch);
            break;
        case TouchPhase::Ended:
            if (oneByOne->onTouchEnded) oneByOne->onTouchEnded(touch);
            break;
        case TouchPhase::Cancelled:
            if (oneByOne->onTouchCancelled) oneByOne->onTouchCancelled(touch);
            break;
        case TouchPhase::Began:
            break;
    }
    return true;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches) {
    // The touches not yet swallowed. Raw pointers are enough, as `touches` holds the references
    // for the whole call.
    std::vector<Touch*> remaining;
    for (const auto& touch : touches) remaining.push_back(touch.get());
    // A copy: callbacks may add and remove.
    const ListenerList listeners = orderedListeners(EventListener::Kind::OneByOneTouch);
    for (const auto& listener : listeners) {
        if (remaining.empty()) break;
        if (!isLive(listener.get())) continue;
        if (listener->getKind() == EventListener::Kind::AllAtOnceTouch) {
            callAllAtOnce(phase, static_cast<AllAtOnceTouchListener*>(listener.get()), remaining);
            continue;
        }
        // Iterates over a copy because swallowing erases from `remaining` inside the loop.
        const std::vector<Touch*> offered = remaining;
        for (Touch* touch : offered) {
            // The callback for one finger may remove or disable the listener before its next
            // finger is offered.
            if (!isLive(listener.get())) break;
            const bool claimed = deliverOneByOne(phase, listener.get(), touch);
            // Applies in each phase. With fingers 1 and 2 down, a listener that claims and
            // swallows 1 leaves only 2 for the listeners after it.
            if (claimed && static_cast<OneByOneTouchListener*>(listener.get())->isSwallowTouches()) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
            }
        }
    }
}

void EventDispatcher::beginTouches(const std::vector<TouchPoint>& points, std::vector<RefPtr<Touch>>& heard) {
    for (const TouchPoint& point : points) {
        if (m_touches.count(point.id)) {
            ENGINE_LOG_WARN(kTag, "touch %d began twice; the first one is cancelled", point.id);
            // Goes through the full cancel path at the last known location, so claimers hear the
            // end and the old touch, claims and unheard mark are erased before the new touch takes
            // the id.
            handleTouches(TouchPhase::Cancelled, {{point.id, m_touches[point.id]->getLocation()}});
        }
        RefPtr<Touch> touch(Touch::create(point.id, point.location));
        m_touches[point.id] = touch;
        if (m_enabled) {
            heard.push_back(touch);
        } else {
            // The touch is in m_touches all the same, so its location is followed and a repeated
            // Began is noticed.
            m_unheardTouches.insert(point.id);
        }
    }
}

void EventDispatcher::handleTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    ++m_inputs;
    std::vector<RefPtr<Touch>> heard;
    if (phase == TouchPhase::Began) {
        beginTouches(points, heard);
    } else {
        for (const TouchPoint& point : points) {
            const auto it = m_touches.find(point.id);
            if (it == m_touches.end()) continue;  // a finger we never saw go down
            // Done before the checks on the switch and on unheard touches, so the location stays
            // current even when nobody is told.
            it->second->moveTo(point.location);
            if (!m_unheardTouches.count(point.id)) heard.push_back(it->second);
        }
    }
    if (m_enabled && !heard.empty()) dispatchTouches(phase, heard);
    // Comes after the dispatch, which still needs the claims to find its listeners, and runs even
    // if nothing was delivered, so that the id is free again.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const TouchPoint& point : points) {
            m_touches.erase(point.id);
            m_claims.erase(point.id);
            m_unheardTouches.erase(point.id);
        }
    }
}

// ---- keys

void EventDispatcher::handleKey(KeyCode code, bool pressed) {
    ++m_inputs;
    if (!m_enabled) return;
    // A copy, held for the loop, so callbacks can add and remove listeners.
    const ListenerList listeners = orderedListeners(EventListener::Kind::Keyboard);
    for (const auto& listener : listeners) {
        if (!isLive(listener.get())) continue;
        auto* keyboard = static_cast<KeyboardListener*>(listener.get());
        const auto& callback = pressed ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) callback(code);
    }
}

void EventDispatcher::handleScroll(const Vec2& location, const Vec2& notches) {
    if (!m_enabled) return;
    const ListenerList listeners = orderedListeners(EventListener::Kind::ScrollWheel);  // a copy
    for (const auto& listener : listeners) {
        if (!isLive(listener.get())) continue;
        auto* wheel = static_cast<ScrollWheelListener*>(listener.get());
        // An unset callback passes the turn on just as a false result does; the first true ends
        // the delivery.
        if (wheel->onScroll && wheel->onScroll(location, notches)) return;
    }
}

}  // namespace engine
