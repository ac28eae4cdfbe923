/** @file KORVA_Layer.cpp Listeners, the back key and message-box hosting. */
#include "KORVA_Layer.h"

#include "engine/base/Log.h"
#include "engine/event/AllAtOnceTouchListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/stage/Stage.h"

namespace {
constexpr const char* kTag = "layer";
/// Ahead of every listener registered in drawing order.
constexpr int kFixedTouchPriority = -1;

engine::EventDispatcher& dispatcher() {
    return engine::Stage::instance().getEventDispatcher();
}
}  // namespace

// Raised by the constructor and the destructor, derived layers included, so the difference between
// the two counters is the number of layers alive.
int KORVA_Layer::addedLayer = 0;
int KORVA_Layer::removedLayer = 0;

KORVA_Layer* KORVA_Layer::create() {
    auto* layer = new KORVA_Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The counter is raised before it is copied, so the first layer gets serial 1. The screen size is
// read once here, and the middle is derived from it.
KORVA_Layer::KORVA_Layer() : layerSerial(++addedLayer) {
    screenSize = engine::Stage::instance().getWinSize();
    screenMiddle = engine::Vec2(screenSize.width / 2.0f, screenSize.height / 2.0f);
}

KORVA_Layer::~KORVA_Layer() {
    // The listeners' callbacks hold a bare pointer to this layer, so they must leave the
    // dispatcher before the layer is gone.
    if (m_touchListener) dispatcher().removeListener(m_touchListener.get());
    if (m_keyboardListener) dispatcher().removeListener(m_keyboardListener.get());
    ++removedLayer;
}

bool KORVA_Layer::init() {
    notPassThrough = true;
    setKeyBackButtonEnabled(true);
    mbox = nullptr;
    return true;
}

void KORVA_Layer::setKeyBackButtonEnabled(bool enabled) {
    // Without this check, enabling twice would needlessly replace a listener that is already
    // working.
    if (enabled == m_keyBackEnabled) return;
    m_keyBackEnabled = enabled;
    // The old listener is taken out before a new one is made, so the layer has at most one
    // keyboard listener.
    if (m_keyboardListener) {
        dispatcher().removeListener(m_keyboardListener.get());
        m_keyboardListener.reset();
    }
    if (!enabled) return;
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onKeyPressed = [this](engine::KeyCode code) { onKeyPressed(code); };
    listener->onKeyReleased = [this](engine::KeyCode code) { onKeyReleased(code); };
    dispatcher().addListenerWithSceneGraphPriority(listener, this);
    m_keyboardListener = listener;
}

void KORVA_Layer::enableSingleTouch(DispatchPriorityMode mode) {
    // A layer has one touch listener of either kind and the first registered one stays: calling
    // this after enableMultiTouches() has registered its listener changes nothing.
    if (m_touchListener) return;
    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
    // The listener gets its own copy of the flag, so later changes have to go through
    // setnotPassThrough() to reach it.
    listener->setSwallowTouches(notPassThrough);
    registerTouchListener(listener, mode);
}

// Delivers all touches of an event together. Unlike enableSingleTouch(), it does not use
// notPassThrough, so that flag has no effect on this listener.
void KORVA_Layer::enableMultiTouches(DispatchPriorityMode mode) {
    if (m_touchListener) return;
    engine::AllAtOnceTouchListener* listener = engine::AllAtOnceTouchListener::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesBegan(touches);
    };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesMoved(touches);
    };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesEnded(touches);
    };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches) {
        onTouchesCancelled(touches);
    };
    registerTouchListener(listener, mode);
}

// PriorityFixed puts the layer ahead of listeners in drawing order, wherever it sits in the scene;
// the other mode follows the layer's own place in it.
void KORVA_Layer::registerTouchListener(engine::EventListener* listener, DispatchPriorityMode mode) {
    const bool added = mode == PriorityFixed
                           ? dispatcher().addListenerWithFixedPriority(listener, kFixedTouchPriority)
                           : dispatcher().addListenerWithSceneGraphPriority(listener, this);
    // Kept only if the dispatcher accepted it. Otherwise the member stays empty, and a later
    // enable call can try again.
    if (added) m_touchListener = listener;
}

// Works before or after touches are enabled: the stored value is picked up by enableSingleTouch(),
// and a single-touch listener already in place is updated at once.
void KORVA_Layer::setnotPassThrough(bool value) {
    notPassThrough = value;
    // The kind check is what makes the static_cast below valid, since the member may also hold a
    // multi-touch listener, which has no swallow setting here.
    if (m_touchListener && m_touchListener->getKind() == engine::EventListener::Kind::OneByOneTouch) {
        static_cast<engine::OneByOneTouchListener*>(m_touchListener.get())->setSwallowTouches(value);
    }
}

void KORVA_Layer::showMessageBox(const char* text, float /*autoCloseSeconds*/, const char* /*timeoutText*/,
                                 bool /*closePanelNeeded*/, bool /*okWithTimeout*/, int /*tag*/) {
    // Takes down a box still on screen first, so that mbox does not lose track of it.
    removeMessageBox();
    // TODO(interaction kit): build the KORVA_MessageBox ("popupmessage.png", 60 or 40 % wide, "btnok.png"
    // unless it closes itself), point its close selector at eventCloseMessageBox and add it at
    // kMessageBoxZOrder.
    ENGINE_LOG_WARN(kTag, "message box not shown (no box class yet): %s", text != nullptr ? text : "");
}

// Does nothing without a box, so it can be called at any time. The pointer is cleared after the
// removal because that may destroy the box, and a second call would then use a dead pointer.
void KORVA_Layer::removeMessageBox() {
    if (mbox == nullptr) return;
    mbox->removeFromParentAndCleanup(true);
    mbox = nullptr;
}

void KORVA_Layer::showPausePanel() {
    // TODO(interaction kit): create the KORVA_PauseBox, point its buttons at pauseBtnPlayClick,
    // pauseBtnBackClick and pauseBtnReplayClick, add it at kPanelZOrder with kPausePanelTag.
    ENGINE_LOG_WARN(kTag, "pause panel not shown (no panel class yet)");
}

// Only forgets the box and does not detach it from its parent; a removeMessageBox() call after
// this finds nothing to remove.
void KORVA_Layer::eventCloseMessageBox(engine::Ref* /*sender*/) {
    // TODO(interaction kit): when the box's close-panel-needed flag is set, this layer also removes
    // itself from its parent (without cleanup).
    mbox = nullptr;
}
