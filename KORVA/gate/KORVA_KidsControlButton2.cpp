/** @file KORVA_KidsControlButton2.cpp */
#include "KORVA/gate/KORVA_KidsControlButton2.h"

#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"

// Puts a question between a tap and the action it would run. The gated setters keep the action in
// one stored selector, and a lift on the button opens a pop-up on the nearest enclosing layer,
// whose right answer runs it. Setters and release handler share skipGate, so the setter called
// last decides for press and release alike.
KORVA_KidsControlButton2* KORVA_KidsControlButton2::create(const std::string& image) {
    return create(image, "", "");
}

KORVA_KidsControlButton2* KORVA_KidsControlButton2::create(const std::string& normal,
                                                           const std::string& selected,
                                                           const std::string& /*disabled*/) {
    auto* button = new KORVA_KidsControlButton2();
    if (!button->initWithFiles(normal, selected, "")) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

void KORVA_KidsControlButton2::setSelectorRelease(const KORVA_Selector& selector) {
    skipGate = false;
    m_gatedSelector = selector;
    // Drops a plain release action set earlier, which would otherwise stay beside the gated one.
    KORVA_Button::setSelectorRelease(KORVA_Selector());
}

// Shares its slot with the gated release action, so the later call replaces the earlier; the
// action still waits for the lift and the answer.
void KORVA_KidsControlButton2::setSelectorPressed(const KORVA_Selector& selector) {
    skipGate = false;
    m_gatedSelector = selector;
}

void KORVA_KidsControlButton2::setSelectorRelease(const KORVA_Selector& selector, bool skip) {
    if (!skip) {
        setSelectorRelease(selector);
        return;
    }
    skipGate = true;
    KORVA_Button::setSelectorRelease(selector);
}

void KORVA_KidsControlButton2::setSelectorPressed(const KORVA_Selector& selector, bool skip) {
    if (!skip) {
        setSelectorPressed(selector);
        return;
    }
    skipGate = true;
    KORVA_Button::setSelectorPressed(selector);
}

void KORVA_KidsControlButton2::eventReleasedInternal(engine::Touch* touch) {
    KORVA_Button::eventReleasedInternal(touch);
    // A finger that slid off before lifting opens nothing, unless the inside check is disabled.
    const bool tap = disableCheckTouchInside || containsTouchLocation(touch->getLocation());
    if (tap && !skipGate) openGate();
}

void KORVA_KidsControlButton2::openGate() {
    // Runs before the layer search, so it fires even when no gate can be shown.
    m_preOpenSelector(this);
    KORVA_Layer* layer = nullptr;
    for (engine::Node* node = getParent(); node && !layer; node = node->getParent()) {
        layer = dynamic_cast<KORVA_Layer*>(node);
    }
    if (!layer) {
        KORVA_Bridge::sharedBridge()->trackEvent("Error", "KidsControl", "eventReleasedInternal", 0);
        m_gatedSelector(this);
        return;
    }
    // The simplified form is only a request: the pop-up also needs KORVA_AdvManager to have it
    // selected.
    KORVA_KidsControlPopUp* gate = KORVA_KidsControlPopUp::create(enableSemplifiedKidsControl);
    if (!gate) {
        // Never let the action through unguarded: without a gate the tap does nothing.
        ENGINE_LOG_WARN("kids", "parental gate could not be built; the action stays locked");
        return;
    }
    gate->setTag(kGateTag);
    // Lasts only through a passed gate; closing unanswered sets it back to true.
    gate->setEnabledManageKeyBackOnExit(enabledManageKeyBackOnExit);
    gate->setPlayButtonPressedSelector(this, &KORVA_KidsControlButton2::eventUnlocked);
    gate->setClosePanelSelector(this, &KORVA_KidsControlButton2::eventClosePopup);
    layer->addChild(gate, kGateZOrder);
}

void KORVA_KidsControlButton2::eventUnlocked(engine::Ref*) {
    m_gatedSelector(this);
}
void KORVA_KidsControlButton2::eventClosePopup(engine::Ref*) {
    m_closePopupSelector(this);
}
