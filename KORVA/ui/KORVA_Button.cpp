/** @file KORVA_Button.cpp Sounds, press feedback, switch and radio logic, and the label. */
#include "KORVA/ui/KORVA_Button.h"

#include <algorithm>

#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/action/EaseActions.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/TintBy.h"
#include "engine/stage/Stage.h"

namespace {
// Gives a button its sounds, its pressed and released looks, its on/off and radio behaviour and
// its caption. Touch events arrive in the three event...Internal methods, which play the sound,
// update m_switchState and call showPressedLook or showReleasedLook. Those two swap in the pressed
// image if there is one and otherwise run a scale or tint action. Scaling works from the scale
// stored in onEnter, so the button needs its final scale before it enters the stage. All feedback
// actions carry one tag, so that a new one replaces the one running.
constexpr float kSmallShrink = 0.95f;
/// Large buttons shrink less: 5 % of a quarter of the screen already looks like a jump.
constexpr float kLargeShrink = 0.985f;
constexpr float kLargeButtonOfScreenWidth = 0.25f;
constexpr float kPressSeconds = 0.05f;
constexpr float kReleaseSeconds = 0.1f;
constexpr float kElasticSeconds = 0.1f;
constexpr float kElasticPeriod = 0.3f;
constexpr int16_t kTintShift = 100;
constexpr float kLabelWidthOfButton = 0.94f;
constexpr float kLeftLabelDivisor = 1.8f;
constexpr float kRightLabelDivisor = 2.2f;
constexpr engine::Color4B kLabelShadowColor{0, 0, 0, 100};
const engine::Size kLabelShadowOffset{-2.0f, -2.0f};
}  // namespace

KORVA_Button* KORVA_Button::create(const std::string& image) {
    return create(image, "", "");
}

KORVA_Button* KORVA_Button::create(const std::string& image, const std::string& pressedImage,
                                   const std::string& sound) {
    auto* button = new KORVA_Button();
    if (!button->initWithFiles(image, pressedImage, sound)) {
        // Gives up the reference that new created. On success autorelease hands it to the pool
        // instead, so a caller who keeps the button must add it to a parent or retain it.
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool KORVA_Button::initWithFiles(const std::string& image, const std::string& pressedImage,
                                 const std::string& sound) {
    if (!initWithFile(image)) return false;
    // Set before the early returns below, so the sound also holds for a button without a pressed
    // image.
    soundTap = sound;
    if (pressedImage.empty()) return true;
    m_pressedImage = engine::Sprite::create(pressedImage);
    if (!m_pressedImage) return true;  // logged by the texture cache; the button shrinks instead
    m_pressedImage->setAnchorPoint(engine::Vec2::zero());
    m_pressedImage->setPosition(engine::Vec2::zero());
    m_pressedImage->setVisible(false);
    addChild(m_pressedImage);
    return true;
}

void KORVA_Button::onEnter() {
    // Read again at each entry. A scale set later is not noticed: the next release in a scaling
    // effect goes back to the value stored here.
    m_baseScaleX = getScaleX();
    m_baseScaleY = getScaleY();
    KORVA_TouchObject::onEnter();
}

// ---- feedback

void KORVA_Button::animPressed() {
    // Ends feedback still running, so two actions do not pull at the same scale or colour.
    stopActionByTag(kFeedbackActionTag);
    engine::IntervalAction* action = nullptr;
    if (effect == effectScale || effect == effectElastic) {
        const float side = std::max(getContentSize().width, getContentSize().height);
        const float scale = std::max(m_baseScaleX, m_baseScaleY);
        const float screenWidth = engine::Stage::sharedInstance().getWinSize().width;
        // Compares the longer side as scaled with a quarter of the screen width. On a screen 1024
        // wide the limit is 256: a side of 300 shrinks to 98.5 %, one of 200 to 95 %.
        percScale = side * scale > kLargeButtonOfScreenWidth * screenWidth ? kLargeShrink : kSmallShrink;
        const float x = m_baseScaleX * percScale;
        const float y = m_baseScaleY * percScale;
        // The cast gives both branches of the conditional a common pointer type.
        action = effect == effectScale
                     ? static_cast<engine::IntervalAction*>(engine::ScaleTo::create(kPressSeconds, x, y))
                     : engine::EaseElasticOut::create(engine::ScaleTo::create(kElasticSeconds, x, y),
                                                      kElasticPeriod);
    } else if (effect == effectTint) {
        // The tint is relative, so animReleased must add back the same kTintShift that is taken
        // off here.
        action = engine::TintBy::create(kPressSeconds, -kTintShift, -kTintShift, -kTintShift);
    }
    if (!action) return;
    action->setTag(kFeedbackActionTag);
    runAction(action);
}

void KORVA_Button::animReleased() {
    stopActionByTag(kFeedbackActionTag);
    engine::IntervalAction* action = nullptr;
    if (effect == effectElastic) {
        action = engine::EaseElasticOut::create(
            engine::ScaleTo::create(kElasticSeconds, m_baseScaleX, m_baseScaleY), kElasticPeriod);
    } else if (effect == effectScale) {
        // Goes to the stored scale and not by a factor, so a press cut short still ends at the
        // right size.
        action = engine::ScaleTo::create(kReleaseSeconds, m_baseScaleX, m_baseScaleY);
    } else if (effect == effectTint) {
        action = engine::TintBy::create(kPressSeconds, kTintShift, kTintShift, kTintShift);
    }
    if (!action) return;
    action->setTag(kFeedbackActionTag);
    runAction(action);
}

void KORVA_Button::showPressedLook() {
    if (m_pressedImage) {
        m_pressedImage->setVisible(true);
        // The button's own picture goes transparent while the child image shows, and no scale or
        // tint runs for such a button.
        setOpacity(0);
    } else {
        animPressed();
    }
}

void KORVA_Button::showReleasedLook() {
    if (m_pressedImage) {
        m_pressedImage->setVisible(false);
        setOpacity(255);
    } else {
        animReleased();
    }
}

// ---- touch hooks

void KORVA_Button::eventPressedInternal(engine::Touch*) {
    // A press during running feedback is dropped whole: no sound, no new look, no change of switch
    // state. Buttons with a pressed image run no such action and are not held back.
    if (getActionByTag(kFeedbackActionTag)) return;
    // A button with its own tap sound plays it here and stays silent on release; the default is a
    // pair, kSoundPress now and kSoundRelease later.
    if (!noSound) KORVA_AudioEngine::sharedInstance()->playEffect(soundTap.empty() ? kSoundPress : soundTap);
    if (!switchModality) {
        showPressedLook();
        return;
    }
    // A switch outside a group flips on every press. State true goes with the pressed look, so the
    // first press from false shows pressed and stores true.
    if (radioButtons.empty()) {
        if (m_switchState) {
            showReleasedLook();
        } else {
            showPressedLook();
        }
        m_switchState = !m_switchState;
        return;
    }
    // In a radio group the chosen member is the one whose state is off.
    if (!m_switchState) return;
    // The chosen member takes the released look and state false, and the others are pushed to
    // true, which is the pressed look. Pressing the chosen one again returned above, after its
    // sound.
    showReleasedLook();
    m_switchState = false;
    for (KORVA_Button* other : radioButtons) {
        // The list may hold this button or null entries; without the test for this, the choice
        // just made would be undone.
        if (other && other != this) other->setSwitchState(true);
    }
}

void KORVA_Button::eventReleasedInternal(engine::Touch*) {
    if (!noSound && soundTap.empty()) KORVA_AudioEngine::sharedInstance()->playEffect(kSoundRelease);
    // A switch changed its look at the press and must keep it when the finger lifts.
    if (!switchModality) showReleasedLook();
}

// Like a release but without a sound. A switch is not turned back: the state set at the press
// stays.
void KORVA_Button::eventCancelledInternal(engine::Touch*) {
    if (!switchModality) showReleasedLook();
}

void KORVA_Button::setSwitchState(bool state) {
    // An unchanged state returns early, so the feedback is not played a second time. No sound is
    // played for a state set from code.
    if (state == m_switchState) return;
    if (switchModality) {
        if (state) {
            showPressedLook();
        } else {
            showReleasedLook();
        }
    }
    // Stored even when the button is not a switch; only the look is left alone then.
    m_switchState = state;
}

// ---- label

void KORVA_Button::setText(KORVA_LabelTTF* label, engine::TextHAlignment alignment) {
    // Done before the null check, so passing a null label removes the caption.
    removeChildByTag(kLabelTag);
    if (!label) return;
    const engine::Size size = getContentSize();
    // An alignment other than the three below keeps the label's own x.
    float x = label->getPositionX();
    if (alignment == engine::TextHAlignment::Left) {
        // The divisors move the label slightly off centre: on a button 198 wide, Left gives 110
        // and Right gives 90, with the centre at 99.
        x = size.width / kLeftLabelDivisor;
    } else if (alignment == engine::TextHAlignment::Center) {
        x = size.width * 0.5f;
    } else if (alignment == engine::TextHAlignment::Right) {
        x = size.width / kRightLabelDivisor;
    }
    label->setPosition(x, size.height * 0.5f + label->getVerticalOffset());
    // getLabel and the next setText find the label by this tag.
    label->setTag(kLabelTag);
    label->toUpper();
    label->enableShadow(kLabelShadowColor, kLabelShadowOffset, 0);
    addChild(label, kLabelZOrder);
}

void KORVA_Button::setText(const std::string& text, const _csFont& font, float size,
                           engine::TextHAlignment alignment) {
    // The text box is 94 % of the button's width, 188 on a button 200 wide.
    KORVA_LabelTTF* label = KORVA_LabelTTF::create(
        text, font, size, true, engine::Size(kLabelWidthOfButton * getContentSize().width, 0.0f), alignment);
    // If creation fails, the old caption stays, because only the other setText removes it.
    if (!label) return;
    label->setColor(labelColor);
    setText(label, alignment);
}

KORVA_LabelTTF* KORVA_Button::getLabel() const {
    // Gives null when there is no child with the tag or it is of another type.
    return dynamic_cast<KORVA_LabelTTF*>(getChildByTag(kLabelTag));
}

void KORVA_Button::setLabelColor(const engine::Color3B& color) {
    // Remembered for captions made later from text. A label handed in ready-made keeps its own
    // colour until this is called.
    labelColor = color;
    if (KORVA_LabelTTF* label = getLabel()) label->setColor(color);
}
