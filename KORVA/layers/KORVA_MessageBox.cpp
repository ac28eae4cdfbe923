/** @file KORVA_MessageBox.cpp Layout of text and buttons, the entrance and exit, and the automatic close. */
#include "KORVA/layers/KORVA_MessageBox.h"

#include <algorithm>

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseActions.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/event/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
/// Text size for every 600 points of the box picture's width: the text keeps its share of the box
/// whatever resolution the picture is drawn at (36 on a 600-wide picture).
constexpr float kFontSizePer600 = 36.0f;
constexpr float kFontDesignWidth = 600.0f;
constexpr float kLabelWidthOfBox = 0.9f;
/// Space between the text and the buttons, in points of the unscaled box.
constexpr float kButtonsBelowLabel = 36.0f;
/// Room above and below the content, as a share of the picture's height: the frame's border and
/// an even margin inside it, so the text and buttons sit in the middle of the box.
constexpr float kMarginOfPicture = 0.2f;
/// A box is never flatter than this share of its picture, so a one-line notice still reads as a box.
constexpr float kLeastHeightOfPicture = 0.55f;
constexpr float kEnterSeconds = 1.0f;
constexpr float kEnterElasticPeriod = 0.4f;
constexpr float kExitSeconds = 0.3f;
constexpr float kExitElasticPeriod = 10.0f;
constexpr float kDipPoints = 48.0f;
constexpr float kDipSeconds = 0.1f;
constexpr float kSpringBackSeconds = 0.8f;
constexpr float kCloseAfterTimeoutText = 4.0f;
constexpr const char* kVeilImage = "ui_bckgrayalpha.png";
/// A button's drawn circle is this share of its picture: the rest is its soft shadow.
constexpr float kButtonDrawnShare = 0.88f;
/// The most of the screen a box grown for its buttons or its words may take.
constexpr float kMostOfScreen = 0.94f;

KORVA_Layer* parentLayerOf(engine::Node* node) {
    return dynamic_cast<KORVA_Layer*>(node->getParent());
}
}  // namespace

KORVA_MessageBox* KORVA_MessageBox::create(const std::string& text, const std::string& panelImage,
                                           float widthPercent, const std::string& yesImage,
                                           const std::string& noImage, float textXPercent,
                                           float textYPercent) {
    auto* box = new KORVA_MessageBox();
    if (!box->initWithText(text, panelImage, widthPercent, yesImage, noImage, textXPercent, textYPercent)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

KORVA_MessageBox* KORVA_MessageBox::create(const std::string& text, const std::string& panelImage,
                                           float widthPercent, const std::string& yesImage,
                                           const std::string& noImage) {
    return create(text, panelImage, widthPercent, yesImage, noImage, 50.0f, 50.0f);
}

KORVA_MessageBox* KORVA_MessageBox::create(const std::string& text, const std::string& panelImage,
                                           float widthPercent) {
    return create(text, panelImage, widthPercent, "", "", 50.0f, 50.0f);
}

KORVA_MessageBox* KORVA_MessageBox::create(const std::string& text, const std::string& panelImage,
                                           float widthPercent, float textXPercent, float textYPercent) {
    return create(text, panelImage, widthPercent, "", "", textXPercent, textYPercent);
}

bool KORVA_MessageBox::initWithText(const std::string& message, const std::string& panel, float width,
                                    const std::string& yes, const std::string& no, float textX, float textY) {
    if (!KORVA_Layer::init()) return false;
    m_picture = engine::Sprite::create(panel);
    if (!m_picture) return false;  // logged by the texture cache
    enableSingleTouch(PriorityDrawOrder);
    setTag(kTag);
    manageKeyBack = false;
    closePanelNeeded = false;
    timeoutText.clear();
    setContentSize(screenSize);
    text = message;
    panelImage = panel;
    widthPercent = width;
    yesImage = yes;
    noImage = no;
    textXPercent = textX;
    textYPercent = textY;

    if (engine::Sprite* veil = engine::Sprite::create(kVeilImage)) {
        addChild(veil);
        coverScreen(veil, screenSize);
    }

    boxPanel = engine::Node::create();
    boxPanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    boxPanel->setCascadeOpacityEnabled(true);
    boxSize = m_picture->getContentSize();
    m_picture->setAnchorPoint(engine::Vec2::zero());
    boxPanel->addChild(m_picture, -1);

    const float fontSize = kFontSizePer600 * std::max(1.0f, boxSize.width / kFontDesignWidth);
    label = KORVA_LabelTTF::create(text, csFontTitle, fontSize, true,
                                   engine::Size(kLabelWidthOfBox * boxSize.width, 0.0f),
                                   engine::TextHAlignment::Center);
    if (!label) return false;  // the title font is missing
    label->setColor(engine::Color3B::white());
    boxPanel->addChild(label, 1);

    addButtons();
    layoutContent();

    boxIn = screenMiddle;
    boxOut = engine::Vec2(screenMiddle.x, -screenSize.height);
    boxPanel->setScale(scaleOnScreen());
    boxPanel->setPosition(boxIn);
    addChild(boxPanel);
    return true;
}

// ---- layout

float KORVA_MessageBox::scaleOnScreen() const {
    float scale = widthPercent / 100.0f * (screenSize.width / boxSize.width);
    // Wider than asked where the buttons would be too small for a finger or the words too small to
    // read, as far as the screen allows.
    if (m_yesButton)
        scale = std::max(scale, KORVA_FingerSize::comfortable() /
                                    (kButtonDrawnShare * m_yesButton->getContentSize().height));
    if (label && label->getFontSize() > 0.0f)
        scale = std::max(scale, KORVA_FingerSize::smallestText() / label->getFontSize());
    return std::min(scale, std::min(kMostOfScreen * screenSize.width / boxSize.width,
                                    kMostOfScreen * screenSize.height / boxSize.height));
}

void KORVA_MessageBox::stretchBox() {
    boxPanel->setContentSize(boxSize);
    const engine::Size picture = m_picture->getContentSize();
    m_picture->setScale(boxSize.width / picture.width, boxSize.height / picture.height);
}

void KORVA_MessageBox::layoutContent() {
    // The text and the buttons under it form one block, centred at textXPercent / textYPercent of
    // a box just tall enough for it: no empty half below the buttons.
    const engine::Size picture = m_picture->getContentSize();
    const float labelHeight = label->getContentSize().height;
    const float buttonHeight = m_yesButton ? m_yesButton->getContentSize().height : 0.0f;
    const float block = labelHeight + (m_yesButton ? kButtonsBelowLabel + buttonHeight : 0.0f);
    const float height =
        std::max(kLeastHeightOfPicture * picture.height, block + 2.0f * kMarginOfPicture * picture.height);
    boxSize = engine::Size(picture.width, height);
    const float top = textYPercent / 100.0f * height + block / 2.0f;
    label->setPosition(textXPercent / 100.0f * boxSize.width,
                       top - labelHeight / 2.0f + label->getVerticalOffset());
    const float buttonY = top - labelHeight - kButtonsBelowLabel - buttonHeight / 2.0f;
    if (m_yesButton) m_yesButton->setPositionY(buttonY);
    if (m_noButton) m_noButton->setPositionY(buttonY);
    stretchBox();
}

void KORVA_MessageBox::addButtons() {
    if (yesImage.empty() || m_yesButton) return;
    m_yesButton = KORVA_Button::create(yesImage);
    if (!m_yesButton) return;  // logged by the texture cache; the box keeps its text
    m_yesButton->setSelectorRelease(this, &KORVA_MessageBox::onBtnYesClick);
    m_yesButton->setPositionX(boxSize.width / 2.0f);
    boxPanel->addChild(m_yesButton, 1);
    if (noImage.empty()) return;
    m_noButton = KORVA_Button::create(noImage);
    if (!m_noButton) return;
    m_noButton->setSelectorRelease(this, &KORVA_MessageBox::onBtnNoClick);
    m_noButton->setPositionX(kNoButtonOfWidth * boxSize.width);
    m_yesButton->setPositionX(kYesButtonOfWidth * boxSize.width);
    boxPanel->addChild(m_noButton, 1);
}

void KORVA_MessageBox::setMessage(const std::string& message) {
    text = message;
    label->setString(message);
}

bool KORVA_MessageBox::isBoxMoving() const {
    return boxPanel->getNumberOfRunningActions() > 0;
}

// ---- on stage

void KORVA_MessageBox::onEnter() {
    KORVA_Layer::onEnter();
    runAnimationOnEnter();
    setKeyBackButtonEnabled(true);
    if (KORVA_Layer* parent = parentLayerOf(this)) parent->setKeyBackButtonEnabled(false);
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kDisablePropagateEvent);
}

void KORVA_MessageBox::onExit() {
    setKeyBackButtonEnabled(false);
    if (KORVA_Layer* parent = parentLayerOf(this)) parent->setKeyBackButtonEnabled(true);
    KORVA_Layer::onExit();
}

void KORVA_MessageBox::runAnimationOnEnter() {
    boxPanel->setPosition(boxOut);
    playMoveSound();
    boxPanel->runAction(
        engine::EaseElasticOut::create(engine::MoveTo::create(kEnterSeconds, boxIn), kEnterElasticPeriod));
}

void KORVA_MessageBox::playMoveSound() {
    KORVA_AudioEngine::sharedInstance()->playEffect(kSoundMove);
}

// ---- buttons, keys, closing

void KORVA_MessageBox::onBtnYesClick(engine::Ref*) {
    m_yesSelector(this);
    runCloseAnimationAndRemove();
}

void KORVA_MessageBox::onBtnNoClick(engine::Ref*) {
    m_noSelector(this);
    runCloseAnimationAndRemove();
}

void KORVA_MessageBox::onKeyReleased(engine::KeyCode code) {
    if (code == engine::KeyCode::Back && manageKeyBack && !isBoxMoving()) onBtnNoClick(nullptr);
}

void KORVA_MessageBox::runCloseAnimationAndRemove() {
    if (m_closing) return;  // the timer and a button can both ask; the box goes once
    m_closing = true;
    for (engine::Node* child : boxPanel->getChildren()) {
        if (auto* touchable = dynamic_cast<KORVA_TouchObject*>(child)) touchable->setEnabled(false);
    }
    playMoveSound();
    boxPanel->runAction(engine::Sequence::create(
        engine::EaseElasticIn::create(engine::MoveTo::create(kExitSeconds, boxOut), kExitElasticPeriod),
        engine::CallFunc::create([this]() { removeFromParentAndCleanup(true); })));
    // The owner hears of the close as it starts, so it can act while the box is still leaving.
    const engine::RefPtr<KORVA_MessageBox> keep(this);
    m_closeSelector(this);
}

void KORVA_MessageBox::setAutoCloseDelay(float seconds, const std::string& followUp, bool ok) {
    timeoutText = followUp;
    okWithTimeout = ok;
    if (okWithTimeout) yesImage = kOkImage;
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(this, &KORVA_MessageBox::closeTimeout)));
}

void KORVA_MessageBox::closeTimeout() {
    if (m_closing) return;
    if (timeoutText.empty()) {
        runCloseAnimationAndRemove();
        return;
    }
    m_timeoutSelector(this);
    playMoveSound();
    boxPanel->runAction(engine::Sequence::create(
        engine::MoveBy::create(kDipSeconds, engine::Vec2(0.0f, -kDipPoints)),
        engine::EaseElasticOut::create(engine::MoveTo::create(kSpringBackSeconds, boxIn),
                                       kEnterElasticPeriod)));
    setMessage(timeoutText);
    if (!okWithTimeout) {
        layoutContent();
        setAutoCloseDelay(kCloseAfterTimeoutText, "", false);
        return;
    }
    noImage.clear();
    addButtons();
    layoutContent();
}
