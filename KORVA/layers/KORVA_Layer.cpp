/** @file KORVA_Layer.cpp Listeners, the back key and message-box hosting. */
#include "KORVA/layers/KORVA_Layer.h"

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PauseBox.h"
#include "engine/base/Log.h"
#include "engine/event/AllAtOnceTouchListener.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
// Gives a layer its input and its pop-ups. Construction records the window size, init() turns the
// back key on, and touches stay off until enableSingleTouch() or enableMultiTouches() registers a
// listener that forwards events to the layer's virtual handlers. A message box is added as a child
// and remembered in mbox, which is cleared when the box starts closing or is removed.
constexpr const char* kTag = "layer";
/// Ahead of every listener registered in drawing order.
constexpr int kFixedTouchPriority = -1;
constexpr const char* kMessageBoxImage = "popupmessage.png";
/// Percent of the window width: a narrower box on a wide screen keeps the text lines short.
constexpr float kMessageBoxWidthPortrait = 60.0f;
constexpr float kMessageBoxWidthLandscape = 40.0f;

engine::EventDispatcher& dispatcher() {
    return engine::Stage::sharedInstance().getEventDispatcher();
}
}  // namespace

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

// The serial is the count after incrementing, so the first layer gets 1. The window size is read
// once here; a later resize does not reach screenSize or screenMiddle by itself.
KORVA_Layer::KORVA_Layer() : layerSerial(++addedLayer) {
    screenSize = engine::Stage::sharedInstance().getWinSize();
    screenMiddle = engine::Vec2(screenSize.width / 2.0f, screenSize.height / 2.0f);
}

// The listeners' callbacks hold a bare this, so both must leave the dispatcher before the layer is
// gone.
KORVA_Layer::~KORVA_Layer() {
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
    if (enabled == m_keyBackEnabled) return;
    m_keyBackEnabled = enabled;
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
    if (m_touchListener) return;
    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch) { onTouchCancelled(touch); };
    listener->setSwallowTouches(notPassThrough);
    registerTouchListener(listener, mode);
}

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

void KORVA_Layer::registerTouchListener(engine::EventListener* listener, DispatchPriorityMode mode) {
    const bool added = mode == PriorityFixed
                           ? dispatcher().addListenerWithFixedPriority(listener, kFixedTouchPriority)
                           : dispatcher().addListenerWithSceneGraphPriority(listener, this);
    // Kept only if the dispatcher took it: after a refusal m_touchListener stays null, so a later
    // enable call can try again.
    if (added) m_touchListener = listener;
}

void KORVA_Layer::setnotPassThrough(bool value) {
    notPassThrough = value;
    // The kind is checked before the cast because only a one-by-one listener has this setting.
    // With no listener yet, the stored value is picked up later by enableSingleTouch().
    if (m_touchListener && m_touchListener->getKind() == engine::EventListener::Kind::OneByOneTouch) {
        static_cast<engine::OneByOneTouchListener*>(m_touchListener.get())->setSwallowTouches(value);
    }
}

void KORVA_Layer::showMessageBox(const char* text, float autoCloseSeconds, const char* timeoutText,
                                 bool closePanelNeeded, bool okWithTimeout, int tag) {
    // The old box goes before the new one is built, so if building fails the layer ends up with no
    // box at all.
    removeMessageBox();
    // A 600 by 800 window gives 60 percent and an 800 by 600 one gives 40; a square window counts
    // as portrait.
    const float widthPercent =
        screenSize.height >= screenSize.width ? kMessageBoxWidthPortrait : kMessageBoxWidthLandscape;
    const std::string message = text != nullptr ? text : "";
    // A delay of 5 gives a box that starts without buttons and runs on its timer; 0.5 gives an OK
    // button and no timer.
    const bool closesItself = autoCloseSeconds >= 1.0f;
    KORVA_MessageBox* box = closesItself ? KORVA_MessageBox::create(message, kMessageBoxImage, widthPercent)
                                         : KORVA_MessageBox::create(message, kMessageBoxImage, widthPercent,
                                                                    KORVA_MessageBox::kOkImage, "");
    if (box == nullptr) {
        ENGINE_LOG_WARN(kTag, "message box not shown: %s", message.c_str());
        return;
    }
    if (closesItself) {
        box->setAutoCloseDelay(autoCloseSeconds, timeoutText != nullptr ? timeoutText : "", okWithTimeout);
        box->setTimeoutSelector(this, &KORVA_Layer::eventTimeoutMessageBox);
    }
    box->setClosePanelNeeded(closePanelNeeded);
    box->setClosePanelSelector(this, &KORVA_Layer::eventCloseMessageBox);
    box->setTag(tag);
    // Once on stage, the box's onEnter() switches off this layer's back key, and its onExit()
    // switches it on again.
    addChild(box, kMessageBoxZOrder);
    mbox = box;
}

void KORVA_Layer::removeMessageBox() {
    if (mbox == nullptr) return;
    // Takes the box away at once, without its exit animation. Its close selector is not called on
    // this path, so mbox has to be cleared by hand.
    mbox->removeFromParentAndCleanup(true);
    mbox = nullptr;
}

void KORVA_Layer::showPausePanel() {
    KORVA_PauseBox* pause = KORVA_PauseBox::create();
    if (pause == nullptr) {
        ENGINE_LOG_WARN(kTag, "pause panel not shown");
        return;
    }
    pause->setPlayButtonPressedSelector(this, &KORVA_Layer::pauseBtnPlayClick);
    pause->setBackButtonPressedSelector(this, &KORVA_Layer::pauseBtnBackClick);
    pause->setReplayButtonPressedSelector(this, &KORVA_Layer::pauseBtnReplayClick);
    addChild(pause, kPanelZOrder, kPausePanelTag);
}

// Runs as the box starts its exit, not once it has gone. The box removes itself when its animation
// ends, so clearing mbox here keeps removeMessageBox() from reaching for it afterwards.
void KORVA_Layer::eventCloseMessageBox(engine::Ref* sender) {
    auto* box = dynamic_cast<KORVA_MessageBox*>(sender);
    if (box != nullptr && box->getClosePanelNeeded()) removeFromParentAndCleanup(false);
    mbox = nullptr;
}

void KORVA_Layer::coverScreen(engine::Sprite* sprite, const engine::Size& screen) {
    if (sprite == nullptr) return;
    const engine::Size size = sprite->getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Each axis is scaled on its own, so proportions are not kept: a 100 by 50 picture on an 800
    // by 600 screen is scaled by 8 and 12.
    sprite->setScale(screen.width / size.width, screen.height / size.height);
    sprite->setPosition(screen.width * 0.5f, screen.height * 0.5f);
}
