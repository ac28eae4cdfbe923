/** @file KORVA_TouchObject.cpp Hit testing and the one-finger touch cycle of a touchable sprite. */
#include "KORVA/ui/KORVA_TouchObject.h"

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "engine/action/Action.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/stage/Stage.h"

namespace {
// Turns one finger's touch into calls to the owner's selectors and the subclass hooks, and decides
// by content rectangle, and if asked by pixel colour, whether a touch counts. onEnter registers
// the listener that feeds the four touch handlers. A claimed touch stores its id in currTouchId,
// which later events are compared with, and finishTouch frees it for the next finger. m_propagate
// is shared by the handlers and the notification observer; while it is false, the end of a touch
// only resets state.
constexpr const char* kLogTag = "touch";
/// Never equal to the transparent black that makes a touch miss, so an unreadable pixel still hits.
constexpr engine::Color4B kUnreadableColor{1, 1, 1, 1};
constexpr engine::Color4B kTransparentBlack{0, 0, 0, 0};

// Expects a freshly made object that still holds its first reference. On failure that reference is
// released here, so a factory's caller gets nullptr and has nothing to clean up.
template <typename T>
T* finishFactory(T* object, bool ok) {
    if (!ok) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The transform fields that drawing into the 1×1 target changes and gives back afterwards.
struct SavedTransform {
    explicit SavedTransform(engine::Node& node)
        : position(node.getPosition()),
          anchor(node.getAnchorPoint()),
          scaleX(node.getScaleX()),
          scaleY(node.getScaleY()),
          rotation(node.getRotation()),
          skewX(node.getSkewX()),
          skewY(node.getSkewY()) {}
    void restore(engine::Node& node) const {
        node.setPosition(position);
        node.setAnchorPoint(anchor);
        node.setScaleX(scaleX);
        node.setScaleY(scaleY);
        node.setRotation(rotation);
        node.setSkewX(skewX);
        node.setSkewY(skewY);
    }
    engine::Vec2 position, anchor;
    float scaleX, scaleY, rotation, skewX, skewY;
};
}  // namespace

KORVA_TouchObject* KORVA_TouchObject::create(const std::string& file) {
    auto* object = new KORVA_TouchObject();
    return finishFactory(object, object->initWithFile(file));
}

KORVA_TouchObject* KORVA_TouchObject::createWithTexture(engine::Texture2D* texture) {
    auto* object = new KORVA_TouchObject();
    return finishFactory(object, object->initWithTextureObject(texture));
}

KORVA_TouchObject::KORVA_TouchObject() {
    m_touchListener = engine::OneByOneTouchListener::create();
    m_touchListener->retain();
    // The four callbacks capture a bare this, so the listener must not outlive the object while
    // registered; the destructor removes it for that reason.
    m_touchListener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    m_touchListener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    m_touchListener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    m_touchListener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
}

KORVA_TouchObject::~KORVA_TouchObject() {
    engine::NotificationCenter::sharedInstance().removeObserver(this,
                                                                notification_names::kDisablePropagateEvent);
    if (touchObjAction) touchObjAction->release();
    engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_touchListener);
    m_touchListener->release();
}

bool KORVA_TouchObject::initWithFile(const std::string& file) {
    engine::Texture2D* texture = engine::Stage::sharedInstance().getTextureCache().addImage(file);
    if (!initWithTextureObject(texture)) return false;
    // Stored only after the texture was accepted. Objects from createWithTexture keep it empty,
    // and the shadow subclass loads its copy from this name.
    filename = file;
    return true;
}

bool KORVA_TouchObject::initWithTextureObject(engine::Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, engine::Rect(engine::Vec2::zero(), texture->getContentSize()));
}

// ---- registration

void KORVA_TouchObject::onEnter() {
    // Priority 0 means drawing order, other values a fixed priority. A later change through
    // setPriorityTouch has no effect on a listener that is already registered.
    if (!disableDispatcher) registerListener(priorityTouch == 0);
    engine::NotificationCenter::sharedInstance().addObserver(this, &KORVA_TouchObject::disablePropagateEvent,
                                                             notification_names::kDisablePropagateEvent);
    engine::Sprite::onEnter();
}

void KORVA_TouchObject::onExit() {
    engine::Sprite::onExit();
    // A drawing-order listener pauses with its node; a fixed one would keep hearing touches.
    if (priorityTouch != 0)
        engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_touchListener);
}

// Adds the listener only if it isn't registered yet, so re-entering the stage with a paused
// drawing-order listener doesn't add it twice. The swallow flag is refreshed in either case.
void KORVA_TouchObject::registerListener(bool drawingOrder) {
    engine::EventDispatcher& dispatcher = engine::Stage::sharedInstance().getEventDispatcher();
    if (!m_touchListener->isRegistered()) {
        if (drawingOrder) {
            dispatcher.addListenerWithSceneGraphPriority(m_touchListener, this);
        } else {
            dispatcher.addListenerWithFixedPriority(m_touchListener, priorityTouch);
        }
    }
    m_touchListener->setSwallowTouches(notPassThrough);
}

void KORVA_TouchObject::removeFromDispatcher() {
    // The flag also keeps a later onEnter from registering the listener again.
    disableDispatcher = true;
    engine::Stage::sharedInstance().getEventDispatcher().removeEventListenersForTarget(this, false);
    engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_touchListener);
}

void KORVA_TouchObject::addToDispatcher() {
    disableDispatcher = false;
    registerListener(true);
}

void KORVA_TouchObject::updatePriorityTouch(int priority) {
    priorityTouch = priority;
    engine::Stage::sharedInstance().getEventDispatcher().setFixedPriority(m_touchListener, priority);
}

void KORVA_TouchObject::setNotPassThrough(bool value) {
    notPassThrough = value;
    m_touchListener->setSwallowTouches(value);
}

void KORVA_TouchObject::setTouchObjAction(engine::Action* action) {
    if (action == touchObjAction) return;
    // The new action is retained before the old one is released, so it survives even if the old
    // one held the last other reference to it.
    if (action) action->retain();
    if (touchObjAction) touchObjAction->release();
    touchObjAction = action;
}

void KORVA_TouchObject::setSelectorHold(const KORVA_Selector& selector, float delay) {
    m_selectorHold = selector;
    // The delay is read when a hold timer starts, so a timer already running keeps its old length,
    // while a changed selector is the one it will call.
    m_holdDelay = delay;
}

void KORVA_TouchObject::disablePropagateEvent(engine::Ref*) {
    m_propagate = false;
}

// ---- hit test

bool KORVA_TouchObject::containsTouchLocation(const engine::Vec2& worldPoint) {
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Rect bounds(engine::Vec2::zero(), getContentSize());
    const bool inside = bounds.containsPoint(local);
    // Cleared first, so a miss or a switched-off pixel test never leaves the answer of an earlier
    // touch behind. The return value covers the rectangle alone; onTouchBegan checks this flag
    // separately.
    isLastTouchOnAlphaChannel = false;
    if (inside && discardTouchOnAlphaChannel)
        isLastTouchOnAlphaChannel = getColorForPoint(local) == kTransparentBlack;
    return inside;
}

engine::Color4B KORVA_TouchObject::getColorForPoint(const engine::Vec2& localPoint) {
    engine::RenderTexture* target = engine::RenderTexture::create(1, 1);
    if (!target) {
        ENGINE_LOG_WARN(kLogTag, "no 1x1 target for the transparency test; counted as a hit");
        return kUnreadableColor;
    }
    // Clearing to all zeros makes a spot where nothing is drawn read back as transparent black.
    target->beginWithClear(engine::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
    // No path returns between here and restore, so the sprite keeps its own transform whatever the
    // readback gives.
    const SavedTransform saved(*this);
    setAnchorPoint(engine::Vec2::zero());
    setScale(1.0f);
    setRotation(0.0f);
    setSkewX(0.0f);
    setSkewY(0.0f);
    // With anchor zero, scale 1 and no rotation or skew, local point (30, 12) puts the sprite at
    // (-30, -12), so that point is drawn at the target's origin.
    setPosition(-localPoint.x, -localPoint.y);  // the asked point lands on the only pixel
    target->visitNode(this);
    saved.restore(*this);
    target->end();
    const engine::Image* pixel = target->readImage();
    if (!pixel || pixel->getDataLen() < 4) return kUnreadableColor;
    const uint8_t* data = pixel->getData();
    return engine::Color4B(data[0], data[1], data[2], data[3]);
}

// ---- touches

bool KORVA_TouchObject::onTouchBegan(engine::Touch* touch) {
    if (!isVisible()) return false;
    const bool inside = containsTouchLocation(touch->getLocation());
    m_propagate = true;
    // While currTouchId holds a finger, a second one is refused, even inside the rectangle.
    if (!inside || currTouchId != -1) return false;
    if (isLastTouchOnAlphaChannel) return false;
    if (!enabled) {
        // The disabled object may still claim the touch to shield what lies below. Without
        // propagation its end goes straight to finishTouch, and no selector or hook runs.
        m_propagate = false;
        return notPassThrough;
    }
    // A selector may take this object off the stage; keep it alive until the handler is done.
    const engine::RefPtr<KORVA_TouchObject> keep(this);
    // Set before the selector runs, so the owner's handler can already ask for the current touch
    // id.
    currTouchId = touch->getId();
    m_selectorPressed(this);
    eventPressedInternal(touch);
    if (m_selectorHold.isSet()) holdEventManagment();
    isPressed = true;
    return true;
}

void KORVA_TouchObject::onTouchMoved(engine::Touch* touch) {
    if (touch->getId() != currTouchId) return;
    // Sliding off clears isPressed for the rest of the touch, and coming back doesn't set it
    // again, so the hold selector stays silent. Release looks only at where the finger lifts.
    if (!containsTouchLocation(touch->getLocation())) isPressed = false;
}

void KORVA_TouchObject::onTouchEnded(engine::Touch* touch) {
    const engine::RefPtr<KORVA_TouchObject> keep(this);
    if (m_propagate) {
        if (touch->getId() != currTouchId) return;
        // The selector needs the finger to lift inside, unless that check is disabled; the hook
        // below runs for a lift outside too.
        if (disableCheckTouchInside || containsTouchLocation(touch->getLocation())) m_selectorRelease(this);
        eventReleasedInternal(touch);
    }
    // Runs after the selector and hook, so both still see the touch id and the pressed state.
    finishTouch();
}

void KORVA_TouchObject::onTouchCancelled(engine::Touch* touch) {
    const engine::RefPtr<KORVA_TouchObject> keep(this);
    if (m_propagate) {
        if (touch->getId() != currTouchId) return;
        m_selectorCancelled(this);
        eventCancelledInternal(touch);
    }
    finishTouch();
}

void KORVA_TouchObject::finishTouch() {
    isPressed = false;
    currTouchId = -1;
    // Lifting after 0.5 s of a 1.3 s delay removes the timer, so no hold arrives after the
    // release.
    stopActionByTag(kHoldActionTag);
}

// ---- hold

void KORVA_TouchObject::holdEventManagment() {
    // The tag identifies the running timer; a second call leaves it alone instead of restarting
    // the wait.
    if (getActionByTag(kHoldActionTag)) return;
    engine::Sequence* wait =
        engine::Sequence::create(engine::DelayTime::create(m_holdDelay),
                                 engine::CallFunc::create(this, &KORVA_TouchObject::holdEventOccur));
    wait->setTag(kHoldActionTag);
    runAction(wait);
}

void KORVA_TouchObject::holdEventOccur() {
    // The timer isn't stopped when the finger slides off, so the pressed state has to be checked
    // again when it fires.
    if (m_selectorHold.isSet() && isPressed) m_selectorHold(this);
}
