/** @file KORVA_VotePopup.cpp Building the rating pop-up and its two ways out. */
#include "KORVA/popups/KORVA_VotePopup.h"

#include <algorithm>
#include <initializer_list>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {
// Where the parts sit, as fractions of the picture's width (x) and height (y)
constexpr float kVoteButtonX = 0.5f;
constexpr float kVoteButtonY = 0.18f;
constexpr float kCloseButtonX = 0.98f;
constexpr float kCloseButtonY = 0.94f;
constexpr float kCloseButtonHeight = 0.22f;
constexpr float kMessageX = 0.5f;
constexpr float kMessageY = 0.48f;
/// Inside the card's inner frame (at 0.9 of the width) with a margin: a long line in a wide
/// translation would otherwise run over the frame.
constexpr float kMessageWidth = 0.86f;
/// The band between the vote button and the picture at the top: a longer text is shrunk to fit.
constexpr float kMessageMaxHeight = 0.28f;
constexpr float kVoteTextSize = 30.0f;
constexpr float kMessageTextSize = 23.0f;
const engine::Color4B kMessageColor{255, 255, 255, 255};
/// A button's drawn part is this share of its picture: the rest is its soft shadow.
constexpr float kButtonDrawnShare = 0.88f;
constexpr float kMostOfScreen = 0.94f;
}  // namespace

KORVA_VotePopup* KORVA_VotePopup::create(const std::string& text, const std::string& imageFile,
                                         float widthPercent) {
    auto* popup = new KORVA_VotePopup();
    if (!popup->initWithText(text, imageFile, widthPercent)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool KORVA_VotePopup::initWithText(const std::string& text, const std::string& imageFile, float percent) {
    if (!KORVA_PanelLayer::init()) return false;
    m_imageFile = imageFile;
    m_message = text;
    widthPercent = percent;
    engine::Sprite* picture = engine::Sprite::create(imageFile);
    if (picture == nullptr || picture->getContentSize().width <= 0.0f) return false;  // logged by the cache
    panel = picture;
    const engine::Size size = picture->getContentSize();
    addVoteButton(size);
    addCloseButton(size);
    addMessage(size);
    // Wider than asked where its buttons would be too small for a finger, as far as the screen allows.
    float scale = widthPercent / 100.0f * screenSize.width / size.width;
    for (const KORVA_Button* button :
         std::initializer_list<const KORVA_Button*>{m_voteButton, m_closeButton}) {
        if (button == nullptr) continue;
        const float drawn = kButtonDrawnShare * button->getContentSize().height * button->getScale();
        scale = std::max(scale, KORVA_FingerSize::comfortable() / drawn);
    }
    panel->setScale(std::min(
        scale, kMostOfScreen * std::min(screenSize.width / size.width, screenSize.height / size.height)));
    addChild(panel);
    KORVA_Bridge::sharedBridge()->trackEvent("Vote", "Popup", "Open", 0);
    return true;
}

void KORVA_VotePopup::addVoteButton(const engine::Size& picture) {
    m_voteButton = KORVA_KidsControlButton2::create(kVoteButtonImage);
    if (m_voteButton == nullptr) return;
    m_voteButton->setLabelColor(kVoteCaptionColor);
    m_voteButton->setText(KORVA_LocalizedString("vota_btn", "Vote"), csFontTitle, kVoteTextSize);
    m_voteButton->setPosition(kVoteButtonX * picture.width, kVoteButtonY * picture.height);
    m_voteButton->setSelectorRelease(this, &KORVA_VotePopup::onBtnVoteClick);
    panel->addChild(m_voteButton);
}

void KORVA_VotePopup::addCloseButton(const engine::Size& picture) {
    m_closeButton = KORVA_Button::create(kCloseButtonImage);
    if (m_closeButton == nullptr) return;
    m_closeButton->setAnchorPoint(engine::Vec2(1.0f, 1.0f));
    m_closeButton->setPosition(kCloseButtonX * picture.width, kCloseButtonY * picture.height);
    m_closeButton->setScale(kCloseButtonHeight * picture.height / m_closeButton->getContentSize().height);
    m_closeButton->setSelectorPressed(this, &KORVA_VotePopup::onBtnCloseClick);
    panel->addChild(m_closeButton);
}

void KORVA_VotePopup::addMessage(const engine::Size& picture) {
    m_messageLabel = KORVA_LabelTTF::create(m_message, csFontTitle, kMessageTextSize, true,
                                            engine::Size(kMessageWidth * picture.width, 0.0f),
                                            engine::TextHAlignment::Center);
    if (m_messageLabel == nullptr) return;
    m_messageLabel->setTextColor(kMessageColor);
    const float height = m_messageLabel->getContentSize().height;
    const float room = kMessageMaxHeight * picture.height;
    if (height > room) m_messageLabel->setScale(room / height);
    m_messageLabel->setPosition(kMessageX * picture.width, kMessageY * picture.height);
    panel->addChild(m_messageLabel);
}

void KORVA_VotePopup::onBtnVoteClick(engine::Ref* /*sender*/) {
    const engine::RefPtr<KORVA_VotePopup> keep(this);  // the page may act on its children
    m_voteSelector(this);
    runCloseAnimationAndRemove();
}

void KORVA_VotePopup::onBtnCloseClick(engine::Ref* /*sender*/) {
    runCloseAnimationAndRemove();
}
