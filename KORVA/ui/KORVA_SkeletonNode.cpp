/** @file KORVA_SkeletonNode.cpp Touch handling, hit tests and delayed removal of a skeleton node. */
#include "KORVA/ui/KORVA_SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/stage/Stage.h"

namespace {

constexpr float kRemovalDelay = 1.0f;  ///< seconds before removeSkeletonFromParentWithDelay acts
constexpr const char* kRemovalKey = "KORVA_SkeletonNode.removal";

/// > 0 when p is left of the line a→b, < 0 when right of it.
float sideOf(float ax, float ay, float bx, float by, const engine::Vec2& p) {
    // Cross product of a→b with a→p. With a = (0,0), b = (0,2) and p = (-1,1) it gives 0·1 -
    // (-1)·2 = 2, so p lies left of the upward edge.
    return (bx - ax) * (p.y - ay) - (p.x - ax) * (by - ay);
}

}  // namespace

KORVA_SkeletonNode* KORVA_SkeletonNode::create(const std::string& skeletonFile,
                                               const std::string& atlasFile) {
    return create(skeletonFile, atlasFile, false);
}

KORVA_SkeletonNode* KORVA_SkeletonNode::create(const std::string& skeletonFile, const std::string& atlasFile,
                                               bool disableDispatcher) {
    return build(engine::SkeletonAnimationNode::createWithJsonFile(skeletonFile, atlasFile),
                 disableDispatcher);
}

KORVA_SkeletonNode* KORVA_SkeletonNode::createWithBinary(const std::string& skeletonFile,
                                                         const std::string& atlasFile) {
    return createWithBinary(skeletonFile, atlasFile, false);
}

KORVA_SkeletonNode* KORVA_SkeletonNode::createWithBinary(const std::string& skeletonFile,
                                                         const std::string& atlasFile,
                                                         bool disableDispatcher) {
    return build(engine::SkeletonAnimationNode::createWithBinaryFile(skeletonFile, atlasFile),
                 disableDispatcher);
}

// All factories end here. A null skeleton makes init fail, and the release then gives up the
// reference from `new`, so callers get nullptr instead of a half-built node.
KORVA_SkeletonNode* KORVA_SkeletonNode::build(engine::SkeletonAnimationNode* skeleton,
                                              bool disableDispatcher) {
    auto* node = new KORVA_SkeletonNode();
    if (node->initWithSkeleton(skeleton, disableDispatcher))
        return static_cast<KORVA_SkeletonNode*>(node->autorelease());
    node->release();
    return nullptr;
}

KORVA_SkeletonNode::KORVA_SkeletonNode() {
    // Created before init can fail, so the destructor can use the listener without a null check.
    // The handlers capture a bare `this`, which is why the listener must not stay registered after
    // the node is gone.
    m_touchListener = engine::OneByOneTouchListener::create();
    m_touchListener->retain();
    m_touchListener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    m_touchListener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    m_touchListener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    m_touchListener->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
}

KORVA_SkeletonNode::~KORVA_SkeletonNode() {
    // The listener may never have been registered: the dispatcher was disabled, or the node never
    // entered a scene.
    if (m_touchListener->isRegistered())
        engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_touchListener);
    m_touchListener->release();
}

bool KORVA_SkeletonNode::initWithSkeleton(engine::SkeletonAnimationNode* skeleton, bool disableDispatcher) {
    if (!skeleton) return false;
    m_dispatcherDisabled = disableDispatcher;
    m_skeleton = skeleton;
    // Lets a fade applied to this node reach the skeleton child as well.
    setCascadeOpacityEnabled(true);
    m_skeleton->setPosition(engine::Vec2(0.0f, 0.0f));
    m_skeleton->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    m_skeleton->setScale(1.0f);
    addChild(m_skeleton);
    return true;
}

void KORVA_SkeletonNode::onEnter() {
    // A node can enter more than once, and the registration check keeps the listener from being
    // added twice. The swallow flag is copied first, so the listener starts with the current
    // setting.
    if (!m_dispatcherDisabled && !m_touchListener->isRegistered()) {
        m_touchListener->setSwallowTouches(m_notPassThrough);
        engine::Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
            m_touchListener, this);
    }
    engine::Node::onEnter();
}

void KORVA_SkeletonNode::setNotPassThrough(bool notPassThrough) {
    m_notPassThrough = notPassThrough;
    m_touchListener->setSwallowTouches(notPassThrough);
}

// The target is kept as a bare pointer, so it must outlive its registration here. Passing a null
// target or method switches the callback off.
void KORVA_SkeletonNode::setSelectorPressed(engine::Ref* target, SelectorMethod method) {
    m_pressed = {target, method};
}
void KORVA_SkeletonNode::setSelectorReleased(engine::Ref* target, SelectorMethod method) {
    m_released = {target, method};
}
void KORVA_SkeletonNode::setSelectorCancelled(engine::Ref* target, SelectorMethod method) {
    m_cancelled = {target, method};
}

bool KORVA_SkeletonNode::skeletonContainsTouch(engine::Touch* touch) {
    if (!touch || !isVisible()) return false;
    // The skeleton child sits at this node's origin at scale 1, so its space is this node's.
    const engine::Vec2 point = m_skeleton->convertToNodeSpace(touch->getLocation());
    // The default test accepts the whole bounding area, including gaps between the parts; the slot
    // loop below accepts only the drawn outlines.
    if (!m_checkSingleSlots) return m_skeleton->getSkeletonBounds().containsPoint(point);
    for (const engine::Slot& slot : m_skeleton->getSkeleton().getSlots()) {
        if (slotContainsPoint(&slot, point)) return true;
    }
    return false;
}

bool KORVA_SkeletonNode::slotContainsPoint(const engine::Slot* slot, const engine::Vec2& point) {
    if (!slot || !slot->attachment) return false;
    if (slot->attachment->type == engine::AttachmentType::Point) return false;
    // Fills m_vertices with x,y pairs, so point i sits at 2i and 2i + 1. Each call overwrites the
    // buffer.
    const int count = m_skeleton->getSkeleton().computeWorldVertices(*slot, m_vertices, kMaxOutlinePoints);
    if (count < 0) {
        // Larger than the scratch buffer: the game's skeletons never are, so such a slot is not a target.
        ENGINE_LOG_WARN("spine", "slot %s: outline over %d points is not hit-tested",
                        slot->data->name.c_str(), kMaxOutlinePoints);
        return false;
    }
    if (count < 3) return false;
    // Counts how often the outline winds around the point. For the square (0,0), (2,0), (2,2),
    // (0,2) and point (1,1), only the right edge counts, giving 1; for (3,1) no edge counts and
    // the result is 0.
    int winding = 0;
    for (int i = 0; i < count; ++i) {
        const float ax = m_vertices[i * 2], ay = m_vertices[i * 2 + 1];
        // Wraps round to close the outline: with 4 points, the last edge runs from 3 to 0.
        const int j = (i + 1) % count;
        const float bx = m_vertices[j * 2], by = m_vertices[j * 2 + 1];
        // A corner exactly at the point's height counts as below it in both branches, so two edges
        // meeting there are not both counted for one crossing. Horizontal edges never count.
        if (ay <= point.y) {
            if (by > point.y && sideOf(ax, ay, bx, by, point) > 0.0f) ++winding;  // upward, point on its left
        } else if (by <= point.y && sideOf(ax, ay, bx, by, point) < 0.0f) {
            --winding;  // downward, point on its right
        }
    }
    return winding != 0;
}

void KORVA_SkeletonNode::removeSkeletonFromParentWithDelay() {
    scheduleOnce(
        [this](float) {
            // Removal may drop the last reference to the node, so this one keeps it alive until
            // the callback has finished.
            engine::RefPtr<KORVA_SkeletonNode> keepAlive(this);
            removeFromParentAndCleanup(true);
        },
        kRemovalDelay, kRemovalKey);
}

bool KORVA_SkeletonNode::onTouchBegan(engine::Touch* touch) {
    // One finger at a time: a second touch is refused until resetTouch frees the id. The enabled
    // flag is read only here, so disabling the node during a touch does not stop its release from
    // being reported.
    if (m_currTouchId != -1 || !m_enabled || !skeletonContainsTouch(touch)) return false;
    m_lastTouch = touch;
    m_currTouchId = touch->getId();
    // The touch and its id are already stored when the selector and the hook run, but m_isPressed
    // turns true only after both.
    m_pressed.call(this);
    eventPressedInternal(touch);
    m_isPressed = true;
    return true;
}

void KORVA_SkeletonNode::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != m_currTouchId) return;
    m_lastTouch = touch;
    // Sliding off clears the pressed state and sliding back does not restore it. The release can
    // still fire, because onTouchEnded tests the position afresh.
    if (!skeletonContainsTouch(touch)) m_isPressed = false;
}

void KORVA_SkeletonNode::onTouchEnded(engine::Touch* touch) {
    if (touch->getId() != m_currTouchId) return;
    // Only the selector depends on where the finger lifts; the hook runs either way. The reset
    // comes last so that both can still read the touch and its id.
    if (m_disableCheckTouchInside || skeletonContainsTouch(touch)) m_released.call(this);
    eventReleasedInternal(touch);
    resetTouch();
}

void KORVA_SkeletonNode::onTouchCancelled(engine::Touch* touch) {
    if (touch->getId() != m_currTouchId) return;
    m_cancelled.call(this);
    eventCancelledInternal(touch);
    resetTouch();
}

void KORVA_SkeletonNode::resetTouch() {
    m_isPressed = false;
    // -1 marks the node as free, and onTouchBegan accepts a new touch only in that state.
    m_currTouchId = -1;
    m_lastTouch.reset();
}
