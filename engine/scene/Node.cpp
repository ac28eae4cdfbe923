/** @file Node.cpp Transform, hierarchy, cascading colour and the lifecycle walk. */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/stage/Stage.h"

namespace engine {
namespace {
// The constructor and destructor alone change this count, without a lock, which holds up because
// nodes live on the main thread.
int64_t g_liveNodes = 0;
// One counter serves every parent. It rises on each add or reorder, so no two children of a node
// share a number and equal z-orders can always be told apart.
uint64_t g_arrivalCounter = 0;
uint64_t g_drawingOrderGeneration = 0;
// scheduleUpdate and unscheduleUpdate must agree on this key, since a timer is found by target and
// key.
const char* const kUpdateKey = "__update";
}  // namespace

Node* Node::create() {
    Node* node = new Node();
    node->autorelease();
    return node;
}

Node::Node() {
    ++g_liveNodes;
}

// Children are released without onExit or cleanup. A child retained elsewhere can outlive this
// node, so its parent pointer is cleared first. The stage's managers are given this node as a bare
// pointer, so its timers, actions and listeners must be gone before the memory is.
Node::~Node() {
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    Stage& stage = Stage::sharedInstance();
    stage.getScheduler().unscheduleAllForTarget(this);
    stage.getActionManager().removeAllActionsFromTarget(this);
    stage.getEventDispatcher().removeEventListenersForTarget(this, false);
    --g_liveNodes;
}

int64_t Node::liveNodeCount() {
    return g_liveNodes;
}

uint64_t Node::drawingOrderGeneration() {
    return g_drawingOrderGeneration;
}

void Node::setVisible(bool visible) {
    // Setting the same value again leaves the generation unchanged, so nothing that follows the
    // drawing order is made stale for no reason.
    if (visible == m_visible) return;
    m_visible = visible;
    ++g_drawingOrderGeneration;
}

// ---- transform

void Node::setPosition(const Vec2& position) {
    m_position = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
}
void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
}
void Node::setScaleX(float x) {
    m_scaleX = x;
}
void Node::setScaleY(float y) {
    m_scaleY = y;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
}
void Node::setSkewX(float degrees) {
    m_skewX = degrees;
}
void Node::setSkewY(float degrees) {
    m_skewY = degrees;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

// The linear part is built first, and the translation is then chosen so that the anchor lands on
// the position. With size 100x40, anchor (0.5, 0.5), scale 2 and position (200, 100), the anchor
// (50, 20) maps to (100, 40), so the translation is (100, 60) and the bottom-left corner lands
// there.
AffineTransform Node::getNodeToParentTransform() const {
    // Order: move the anchor to the origin, skew, scale, rotate (clockwise), then place at position.
    const Vec2 anchor = getAnchorPointInPoints();
    // With y pointing up a positive angle turns counter-clockwise, so the sign is flipped. At 90
    // degrees the x axis ends up pointing down.
    const float radians = -degreesToRadians(m_rotation);
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);

    AffineTransform t;
    t.a = cosR * m_scaleX;
    t.b = sinR * m_scaleX;
    t.c = -sinR * m_scaleY;
    t.d = cosR * m_scaleY;
    if (m_skewX != 0.0f || m_skewY != 0.0f) {
        AffineTransform skew;
        skew.c = std::tan(degreesToRadians(m_skewX));
        skew.b = std::tan(degreesToRadians(m_skewY));
        t = t.concat(skew);
    }
    // When the anchor is ignored it is added back to the position, so an unscaled, unrotated node
    // gets a translation equal to its position. Scale and rotation still pivot on the anchor: at
    // scale 2 the corner moves away from the position.
    const Vec2 placed = m_ignoreAnchor ? m_position + anchor : m_position;
    const Vec2 anchorMoved = t.apply(anchor);
    t.tx = placed.x - anchorMoved.x;
    t.ty = placed.y - anchorMoved.y;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform goes on the left, so it is applied after those below it. Nothing
    // is cached, and the cost grows with the node's depth.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0.0f, 0.0f, m_contentSize.width, m_contentSize.height));
}

// ---- hierarchy

void Node::addChild(Node* child) {
    // A null child gets z-order 0 here and is turned away by the overload that does the work. All
    // overloads end in that one, so a subclass can intercept every add by overriding it.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    addChild(child, localZOrder);
    // The tag is set after the add, so when this node is already running the child's onEnter still
    // sees its earlier tag.
    child->m_tag = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    addChild(child, localZOrder);
    child->m_name = name;
}

// Null, the node itself and a child that already has a parent trip an assert in debug builds and
// are ignored when asserts are off. To move a node, remove it from its old parent first, and
// retain it if that parent holds the last reference.
void Node::addChild(Node* child, int localZOrder) {
    assert(child && child != this);
    if (!child || child == this) return;
    assert(!child->m_parent && "a node has one parent");
    if (child->m_parent) return;
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_arrivalOrder = ++g_arrivalCounter;
    m_children.push_back(child);
    m_childrenNeedSort = true;
    ++g_drawingOrderGeneration;
    // Displayed values are brought up to date before onEnter, so the child's callbacks read the
    // final ones. 255 and white are the neutral factors used when this node does not cascade.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
    // A running parent has already had its own enter calls, so the child gets both now. Otherwise
    // it waits for the parent's onEnter to reach it.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Sorting is put off until the order is needed, so many adds cost one sort. It changes only
// mutable members, which lets const getters call it. Children added with z 0, 0 and -1 come out as
// third, first, second.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenNeedSort) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_arrivalOrder < b->m_arrivalOrder;
    });
    m_childrenNeedSort = false;
}

// The reference is to the live list. Copy it before running code that may add or remove children.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Searches direct children only, in their current storage order, without sorting first. With
// duplicate tags, the match returned can therefore change after a sort.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

// The index must be the child's place in m_children. Exit callbacks and cleanup run while the
// parent link is still set, so they can reach the parent. The release comes last because it may
// delete the child. Without cleanup, the child's timers and actions stay registered but paused,
// and resume when it enters again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    ++g_drawingOrderGeneration;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}
void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

// Works from the back, so each erase shifts no other element.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, in which case this node is deleted during the call
    // and must not be used afterwards.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z, even if its z did not
    // change: with A, B and C at 0, reordering A to 0 gives B, C, A.
    child->m_arrivalOrder = ++g_arrivalCounter;
    m_childrenNeedSort = true;
    ++g_drawingOrderGeneration;
}

void Node::setLocalZOrder(int z) {
    if (m_parent) {
        // Going through the parent marks its list for sorting; writing the field alone would leave
        // the old order in place.
        m_parent->reorderChild(this, z);
    } else {
        m_localZOrder = z;
    }
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* n = node; n; n = n->m_parent) {
        if (n == this) return true;
    }
    return false;
}

bool Node::isVisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible) return false;
    }
    return true;
}

// ---- colour and opacity

void Node::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    const uint8_t parentOpacity =
        (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : static_cast<uint8_t>(255);
    updateDisplayedOpacity(parentOpacity);
}

// The product is computed as int and cannot pass 255 after the division, which rounds down: 128
// under a parent at 128 gives 64. The walk stops at a node that does not cascade, because its
// children's values do not depend on it.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (!m_cascadeOpacity) return;
    for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    m_realColor = color;
    const Color3B parentColor =
        (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::white();
    updateDisplayedColor(parentColor);
}

// Each channel is scaled as opacity is: 128 under a parent's 200 gives 100.
void Node::updateDisplayedColor(const Color3B& parent) {
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parent.r / 255),
                               static_cast<uint8_t>(m_realColor.g * parent.g / 255),
                               static_cast<uint8_t>(m_realColor.b * parent.b / 255));
    if (!m_cascadeColor) return;
    for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    const uint8_t own = m_displayedOpacity;
    // Turning the cascade off passes 255 down, which gives each child back its own opacity.
    for (Node* child : m_children) child->updateDisplayedOpacity(enabled ? own : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    m_cascadeColor = enabled;
    for (Node* child : m_children) child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::white());
}

// ---- lifecycle

void Node::onEnter() {
    // Set before the children are walked, so a child added by a sibling's onEnter is entered by
    // addChild. It is not in the copy below, so it is not entered twice.
    m_running = true;
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        // The extra reference keeps the child alive if its own onEnter removes it from this node.
        child->retain();
        if (child->m_parent == this) child->onEnter();
        child->release();
    }
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->retain();
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->retain();
        if (child->m_parent == this) child->onExitTransitionDidStart();
        child->release();
    }
}

// The node stops before its children do. With m_running already false, a child added during the
// walk is not entered.
void Node::onExit() {
    pause();
    m_running = false;
    const std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        child->retain();
        if (child->m_parent == this) child->onExit();
        child->release();
    }
}

// Event listeners are left registered here; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : m_children) child->cleanup();
}

// ---- timers

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer, which stays valid because the destructor unschedules the
    // node. The call is virtual, so a subclass's update runs.
    Stage::sharedInstance().getScheduler().schedule(this, kUpdateKey, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    Stage::sharedInstance().getScheduler().unschedule(this, kUpdateKey);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval) {
    Stage::sharedInstance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Stage::sharedInstance().getScheduler().scheduleOnce(this, key, std::move(callback), delay);
}

void Node::unschedule(const std::string& key) {
    Stage::sharedInstance().getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Stage::sharedInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Stage::sharedInstance().getScheduler().unscheduleAllForTarget(this);
}

// Children are not visited here. In onExit and onEnter the walk down the tree makes each child
// pause or resume itself.
void Node::pause() {
    Stage& stage = Stage::sharedInstance();
    stage.getScheduler().pauseTarget(this);
    stage.getActionManager().pauseTarget(this);
    stage.getEventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    Stage& stage = Stage::sharedInstance();
    stage.getScheduler().resumeTarget(this);
    stage.getActionManager().resumeTarget(this);
    stage.getEventDispatcher().resumeEventListenersForTarget(this, false);
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument is true while the node is not running; onEnter later resumes the node in
    // the action manager.
    Stage::sharedInstance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() {
    Stage::sharedInstance().getActionManager().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    // Only the action is passed, not this node, unlike the calls that stop by tag.
    Stage::sharedInstance().getActionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Stage::sharedInstance().getActionManager().removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    Stage::sharedInstance().getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Stage::sharedInstance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Stage::sharedInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint64_t& drawCounter) {
    // A hidden node returns before the counter moves, so it and its whole subtree keep the draw
    // order of the last frame in which they were visited.
    if (!m_visible) return;
    const AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    sortChildrenIfNeeded();
    size_t i = 0;
    // Relies on the sort just done: the loop stops at the first child with z 0 or above, and the
    // last loop carries on from the same index. Children at -1, 0 and 2 draw as -1, this node, 0,
    // 2.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, transform, drawCounter);
    }
    // The counter is shared by the whole walk, so a node drawn later always gets a higher number.
    m_drawOrder = ++drawCounter;
    draw(renderer, transform);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, transform, drawCounter);
}

}  // namespace engine
