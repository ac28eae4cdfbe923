/** @file KORVA_Layer.h The base layer of pages, panels and message boxes: its own touch listener in
 * one of two modes, the back key on and off, one message box at a time, the pause panel, and the
 * window size remembered at construction.
 *
 * Reference counted as every engine node; create() returns an autoreleased layer that has run its
 * building step. The layer owns its listeners and unregisters them when it is destroyed. Main thread.
 */
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine
class KORVA_MessageBox;

/// How a layer's touch listener is registered.
enum DispatchPriorityMode : int {
    PriorityDrawOrder = 0,  ///< drawing order: a layer drawn on top hears touches first
    PriorityFixed = 1,      ///< fixed priority -1, ahead of every drawing-order listener
};

class KORVA_Layer : public engine::Layer {
public:
    static constexpr int kMessageBoxZOrder = 103;
    static constexpr int kPanelZOrder = 93;
    static constexpr int kPausePanelTag = 3221;

    static KORVA_Layer* create();  ///< nullptr when building fails; autoreleased

    /// Layers constructed and destroyed since the process started (leak checks, serial numbers).
    static int addedLayer;
    static int removedLayer;

    /// Turns the back key on or off; the same value again does nothing.
    void setKeyBackButtonEnabled(bool enabled);
    bool isKeyBackButtonEnabled() const { return m_keyBackEnabled; }
    /// A one-by-one listener feeding the single-touch handlers, swallowing as notPassThrough says.
    /// A second call (of either kind) does nothing.
    void enableSingleTouch(DispatchPriorityMode mode);
    /// An all-at-once listener feeding the multi-touch handlers; it does not swallow.
    void enableMultiTouches(DispatchPriorityMode mode);

    /// Shows one message box at z-order 103, replacing the one shown: "popupmessage.png", 60 % of a
    /// portrait window's width or 40 % of a landscape one; an OK button unless autoCloseSeconds ≥ 1,
    /// when it closes itself (timeoutText may be null). Nothing is shown if the box cannot be built.
    void showMessageBox(const char* text, float autoCloseSeconds, const char* timeoutText,
                        bool closePanelNeeded, bool okWithTimeout, int tag);
    void removeMessageBox();  ///< removes the box shown, with cleanup
    /// Opens the pause panel (z-order 93, tag 3221) wired to the three pauseBtn operations below.
    void showPausePanel();
    int getLayerSerial() const { return layerSerial; }

    // Operations subclasses override, in slot order
    virtual void onEnterBackground(engine::Ref* sender) {}
    virtual void onEnterForeground(engine::Ref* sender) {}
    virtual void pauseBtnPlayClick(engine::Ref* sender) {}
    virtual void pauseBtnBackClick(engine::Ref* sender) {}
    virtual void pauseBtnReplayClick(engine::Ref* sender) {}
    virtual void eventCloseMessageBox(engine::Ref* sender);  ///< the close selector of every box shown here
    virtual void eventTimeoutMessageBox(engine::Ref* sender) {}
    virtual bool getClippingEnable() const { return clippingEnable; }
    virtual void setClippingEnable(bool enable) { clippingEnable = enable; }
    virtual const engine::Rect& getClippingArea() const { return clippingArea; }
    virtual void setClippingArea(const engine::Rect& area) { clippingArea = area; }
    virtual const engine::Size& getScreenSize() const { return screenSize; }
    virtual void setScreenSize(const engine::Size& size) { screenSize = size; }
    virtual const engine::Vec2& getscreenMiddle() const { return screenMiddle; }
    virtual void setscreenMiddle(const engine::Vec2& middle) { screenMiddle = middle; }
    virtual bool getnotPassThrough() const { return notPassThrough; }
    virtual void setnotPassThrough(bool value);
    virtual KORVA_MessageBox* getmbox() const { return mbox; }
    virtual void setmbox(KORVA_MessageBox* box) { mbox = box; }

    // Input handlers the listeners call; subclasses override what they need
    virtual bool onTouchBegan(engine::Touch* touch) { return false; }  ///< true claims the touch
    virtual void onTouchMoved(engine::Touch* touch) {}
    virtual void onTouchEnded(engine::Touch* touch) {}
    virtual void onTouchCancelled(engine::Touch* touch) {}
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches) {}
    virtual void onKeyPressed(engine::KeyCode code) {}
    virtual void onKeyReleased(engine::KeyCode code) {}

protected:
    /// Stretches `sprite`, a child of this layer, over the whole of `screen`, as a veil must be.
    static void coverScreen(engine::Sprite* sprite, const engine::Size& screen);
    KORVA_Layer();
    ~KORVA_Layer() override;
    bool init() override;  ///< notPassThrough on, back key on, no message box
    void registerTouchListener(engine::EventListener* listener, DispatchPriorityMode mode);

    int layerSerial;
    bool clippingEnable = false;
    engine::Rect clippingArea;
    engine::Size screenSize;
    engine::Vec2 screenMiddle;
    bool notPassThrough = false;
    KORVA_MessageBox* mbox = nullptr;  // a child of this layer while shown

private:
    bool m_keyBackEnabled = false;
    engine::RefPtr<engine::EventListener> m_keyboardListener;
    engine::RefPtr<engine::EventListener> m_touchListener;
};
