/** @file KORVA_TouchObject.h The touchable sprite every interactive picture of the game is made of.
 *
 * A sprite with its own one-by-one touch listener that turns the raw touches of one finger into
 * four selectors for its owner (pressed, hold, release, cancelled) and three hooks for subclasses.
 * It decides itself whether a touch hits it — optionally ignoring fully transparent pixels, read
 * back from a 1×1 render of itself — and whether a touch it refuses goes on to what lies below.
 *
 * A modal box that opens while a finger is down posts "NOTIFY_DisablePropagateEvent"; the touch
 * under way then ends without any selector or hook. Ownership as for any node: `create` returns an
 * autoreleased object, the parent keeps it. Main thread only.
 */
#pragma once

#include <string>

#include "KORVA/ui/KORVA_Selector.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace engine {
class Action;
class OneByOneTouchListener;
class Texture2D;
class Touch;
}  // namespace engine

class KORVA_TouchObject : public engine::Sprite {
public:
    static constexpr float kDefaultHoldDelay = 1.3f;  ///< seconds a finger stays down before "hold"
    static constexpr int kHoldActionTag = 1034;       ///< the hold timer's action

    // Factories: autoreleased, nullptr when the image cannot be loaded (logged by the texture cache)
    static KORVA_TouchObject* create(const std::string& filename);  ///< also stores `filename`
    static KORVA_TouchObject* createWithTexture(engine::Texture2D* texture);

    // Hooks for subclasses, called after the matching selector (empty here)
    virtual void eventPressedInternal(engine::Touch* touch) {}
    virtual void eventReleasedInternal(engine::Touch* touch) {}
    virtual void eventCancelledInternal(engine::Touch* touch) {}

    // Touch handlers of the object's listener; began returns whether the touch is claimed
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);

    // Selectors of the owner; the template forms take (target, member taking the sender)
    virtual void setSelectorPressed(const KORVA_Selector& selector) { m_selectorPressed = selector; }
    virtual void setSelectorHold(const KORVA_Selector& selector, float delay);
    virtual void setSelectorHold(const KORVA_Selector& selector) {
        setSelectorHold(selector, kDefaultHoldDelay);
    }
    virtual void setSelectorRelease(const KORVA_Selector& selector) { m_selectorRelease = selector; }
    virtual void setSelectorCancelled(const KORVA_Selector& selector) { m_selectorCancelled = selector; }
    template <typename T, typename M>
    void setSelectorPressed(T* target, M method) {
        setSelectorPressed(KORVA_Selector(target, method));
    }
    template <typename T, typename M>
    void setSelectorHold(T* target, M method, float delay) {
        setSelectorHold(KORVA_Selector(target, method), delay);
    }
    template <typename T, typename M>
    void setSelectorHold(T* target, M method) {
        setSelectorHold(KORVA_Selector(target, method));
    }
    template <typename T, typename M>
    void setSelectorRelease(T* target, M method) {
        setSelectorRelease(KORVA_Selector(target, method));
    }
    template <typename T, typename M>
    void setSelectorCancelled(T* target, M method) {
        setSelectorCancelled(KORVA_Selector(target, method));
    }

    // Properties
    virtual int getIdObject() const { return idObject; }
    virtual void setIdObject(int value) { idObject = value; }
    virtual int getPriorityTouch() const { return priorityTouch; }
    virtual void setPriorityTouch(int value) { priorityTouch = value; }  ///< read on entering the stage
    virtual bool getEnabled() const { return enabled; }
    virtual void setEnabled(bool value) { enabled = value; }
    virtual bool getDiscardTouchOnAlphaChannel() const { return discardTouchOnAlphaChannel; }
    virtual void setDiscardTouchOnAlphaChannel(bool value) { discardTouchOnAlphaChannel = value; }
    virtual bool getNotPassThrough() const { return notPassThrough; }
    virtual void setNotPassThrough(bool value);  ///< also the registered listener's swallowing
    virtual bool getDisableDispatcher() const { return disableDispatcher; }
    virtual void setDisableDispatcher(bool value) { disableDispatcher = value; }
    virtual bool getDisableCheckTouchInside() const { return disableCheckTouchInside; }
    virtual void setDisableCheckTouchInside(bool value) { disableCheckTouchInside = value; }
    virtual bool getNoStopAction() const { return noStopAction; }
    virtual void setNoStopAction(bool value) { noStopAction = value; }
    virtual const std::string& getfilename() const { return filename; }
    virtual void setfilename(const std::string& value) { filename = value; }
    virtual bool getFromSpriteFrame() const { return fromSpriteFrame; }
    virtual void setFromSpriteFrame(bool value) { fromSpriteFrame = value; }
    virtual bool getLocked() const { return locked; }
    virtual void setLocked(bool value) { locked = value; }
    virtual engine::Action* getTouchObjAction() const { return touchObjAction; }
    virtual void setTouchObjAction(engine::Action* action);  ///< retains the new, releases the old
    virtual bool getIsPressed() const { return isPressed; }
    virtual void setIsPressed(bool value) { isPressed = value; }
    virtual bool getIsLastTouchOnAlphaChannel() const { return isLastTouchOnAlphaChannel; }
    virtual const engine::Vec2& getInitialPosition() const { return initialPosition; }
    virtual void setInitialPosition(const engine::Vec2& value) { initialPosition = value; }
    virtual const engine::Vec2& getFinalPosition() const { return finalPosition; }
    virtual void setFinalPosition(const engine::Vec2& value) { finalPosition = value; }
    virtual int getCurrTouchId() const { return currTouchId; }
    virtual void setCurrTouchId(int value) { currTouchId = value; }

    /// Whether a world point hits the object's content rectangle; sets isLastTouchOnAlphaChannel
    /// when it falls on a pixel of exactly (0,0,0,0) and discardTouchOnAlphaChannel is on.
    bool containsTouchLocation(const engine::Vec2& worldPoint);
    /// The object's rendered colour (with its children) at a point of its own space; (1,1,1,1) when
    /// it cannot be read back, which never counts as transparent.
    engine::Color4B getColorForPoint(const engine::Vec2& localPoint);

    void holdEventManagment();  ///< starts the hold timer unless it already runs
    void holdEventOccur();      ///< the hold selector, if the finger is still pressing
    /// Observer of "NOTIFY_DisablePropagateEvent": the touch under way completes nothing.
    void disablePropagateEvent(engine::Ref* sender);

    void removeFromDispatcher();  ///< sets disableDispatcher and drops every listener of this object
    void addToDispatcher();       ///< clears disableDispatcher; registers in drawing order
    void updatePriorityTouch(int priority);  ///< stores it and moves the registered listener there

    void onEnter() override;
    void onExit() override;

protected:
    KORVA_TouchObject();
    ~KORVA_TouchObject() override;
    bool initWithFile(const std::string& file);
    bool initWithTextureObject(engine::Texture2D* texture);
    engine::OneByOneTouchListener* getTouchListener() const { return m_touchListener; }
    bool getPropagation() const { return m_propagate; }

private:
    void registerListener(bool drawingOrder);
    void finishTouch();

    float m_holdDelay = kDefaultHoldDelay;
    bool m_propagate = true;
    engine::OneByOneTouchListener* m_touchListener = nullptr;  // retained
    KORVA_Selector m_selectorPressed;
    KORVA_Selector m_selectorHold;
    KORVA_Selector m_selectorRelease;
    KORVA_Selector m_selectorCancelled;

protected:
    int idObject = -1;
    int priorityTouch = 0;
    bool enabled = true;
    bool discardTouchOnAlphaChannel = false;
    bool notPassThrough = true;
    bool disableDispatcher = false;
    bool disableCheckTouchInside = false;
    bool noStopAction = false;
    std::string filename;
    bool fromSpriteFrame = false;
    bool locked = false;
    engine::Action* touchObjAction = nullptr;  // retained
    bool isPressed = false;
    bool isLastTouchOnAlphaChannel = false;
    engine::Vec2 initialPosition;
    engine::Vec2 finalPosition;
    int currTouchId = -1;

    const KORVA_Selector& selectorPressed() const { return m_selectorPressed; }
    const KORVA_Selector& selectorRelease() const { return m_selectorRelease; }
};
