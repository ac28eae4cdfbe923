/** @file KORVA_PopButtons.cpp Laying the row out, opening and folding it, and the cross-fade of faces. */
#include "KORVA/ui/KORVA_PopButtons.h"

#include "KORVA/sound/KORVA_AudioEngine.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseActions.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Hide.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"

namespace {
// Each entry owns two buttons: a face, stacked with the other faces at the node's centre, and a
// choice in a row beside it. The lists popButtons, activeFaces and m_disabledImages run in
// parallel, so one index names the same entry in all three. Tapping the current face opens or
// folds the row; tapping a choice cross-fades to its face, reports the change and folds the row.
// Opening, folding and taps on choices are ignored while a choice still runs its tagged animation.
constexpr float kShowStaggerSeconds = 0.1f;  ///< each choice springs out this much after the previous
constexpr float kShowSeconds = 0.3f;
constexpr float kHideSeconds = 0.2f;
constexpr float kElasticPeriod = 0.5f;
constexpr float kFaceFadeSeconds = 0.5f;
constexpr int kFaceFadeActionTag = 1345124;  ///< the faces' cross-fade; never confused with the choices'
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kClear = 0;

engine::Vec2 centreAnchor() {
    return engine::Vec2(0.5f, 0.5f);
}
}  // namespace

KORVA_PopButtons* KORVA_PopButtons::create() {
    auto* node = new KORVA_PopButtons();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool KORVA_PopButtons::init() {
    return engine::Node::init();
}

// Entries added before the node is running are not laid out by addButton, so their positions are
// set here.
void KORVA_PopButtons::onEnter() {
    engine::Node::onEnter();
    setupButtonPosition();
}

// ---- building

void KORVA_PopButtons::addButton(const std::string& faceImage, const std::string& faceSelectedImage,
                                 const std::string& popImage, const std::string& popSelectedImage,
                                 const std::string& disabledImage, int tag) {
    KORVA_Button* choice =
        KORVA_Button::create(popImage, popSelectedImage.empty() ? popImage : popSelectedImage, "");
    KORVA_Button* face = KORVA_Button::create(faceImage, faceSelectedImage, "");
    // Both images must load before either button is stored, otherwise the parallel lists would
    // drift apart. A failed entry leaves the chooser unchanged.
    if (!choice || !face) return;

    choice->setSelectorRelease(this, &KORVA_PopButtons::onBtnPopClick);
    choice->setAnchorPoint(centreAnchor());
    choice->setScale(0.0f);
    choice->setVisible(false);  // folded: a zero scale alone would still be hit-tested
    choice->setTag(tag);
    // The click sounds are silenced because opening and folding play their own effect.
    choice->setNoSound(true);
    // Its base scale is taken while folded, so a shrink would collapse it; darken instead.
    if (!choice->getPressedImage()) choice->setEffect(effectTint);

    face->setSelectorRelease(this, &KORVA_PopButtons::onBtnActiveClick);
    face->setAnchorPoint(centreAnchor());
    face->setOpacity(kClear);
    face->setTag(tag);
    face->setNoSound(true);

    // The first entry becomes the current face, and its size becomes the node's size, from which
    // the layout takes its centre. Later entries start transparent and do not change that size.
    const bool first = activeFaces.empty();
    makeFaceCurrent(face, first);
    if (first) {
        activeButton = face;
        face->setOpacity(kOpaque);
        setContentSize(face->getContentSize());
    }
    popButtons.emplace_back(choice);
    activeFaces.emplace_back(face);
    m_disabledImages.push_back(disabledImage);
    // Must follow the pushes above: showDisabledLook finds the image through the face's index in
    // the lists.
    if (!enabled) showDisabledLook(face, true);
    addChild(face);
    addChild(choice);
    if (isRunning()) setupButtonPosition();
}

void KORVA_PopButtons::addButton(const std::string& image, const std::string& selectedImage,
                                 const std::string& disabledImage, int tag) {
    addButton(image, selectedImage, image, selectedImage, disabledImage, tag);
}

// Removes the first choice and the first face with this tag, together with the disabled image at
// the face's index, so the lists stay aligned. An unknown tag removes nothing. When the current
// face goes, the first remaining one takes over without the change selector being called.
void KORVA_PopButtons::removeButton(int tag) {
    for (auto it = popButtons.begin(); it != popButtons.end(); ++it) {
        if ((*it)->getTag() != tag) continue;
        (*it)->removeFromParent();
        popButtons.erase(it);
        break;
    }
    const int faceIndex = indexOfTag(tag);
    if (faceIndex >= 0) {
        KORVA_Button* face = activeFaces[faceIndex].get();
        // Recorded before the erase, after which the raw pointer may no longer refer to a live
        // button.
        const bool wasCurrent = face == activeButton;
        face->removeFromParent();
        activeFaces.erase(activeFaces.begin() + faceIndex);
        m_disabledImages.erase(m_disabledImages.begin() + faceIndex);
        if (wasCurrent) {
            // The chooser must always show something while it has choices.
            activeButton = activeFaces.empty() ? nullptr : activeFaces.front().get();
            if (activeButton) {
                // A fade still running on this face would go on changing the opacity set on the
                // next line.
                activeButton->stopActionByTag(kFaceFadeActionTag);
                activeButton->setOpacity(kOpaque);
                makeFaceCurrent(activeButton, true);
            }
        }
    }
    // Closes the gap the removed choice left in the row.
    setupButtonPosition();
}

KORVA_Button* KORVA_PopButtons::getButton(int tag) const {
    for (const auto& choice : popButtons) {
        if (choice->getTag() == tag) return choice.get();
    }
    return nullptr;
}

int KORVA_PopButtons::indexOfTag(int tag) const {
    for (size_t i = 0; i < activeFaces.size(); ++i) {
        if (activeFaces[i]->getTag() == tag) return static_cast<int>(i);
    }
    return -1;
}

// ---- layout

void KORVA_PopButtons::setDirection(KORVA_CardinalDirection value) {
    direction = value;
    setupButtonPosition();
}

void KORVA_PopButtons::setPadding(float percent) {
    padding = percent;
    setupButtonPosition();
}

// Centres the faces and places choice n at (n + 1) steps from the centre. A step is the current
// face's extent along the row plus the padding as a percentage of it: a face 100 wide with padding
// 20 gives 120, so eastward choices sit at +120, +240 and so on.
void KORVA_PopButtons::setupButtonPosition() {
    const engine::Vec2 centre(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    for (const auto& face : activeFaces) face->setPosition(centre);
    if (!activeButton) return;

    const engine::Size box = activeButton->getBoundingBox().size;
    const bool alongX = direction == directionWest || direction == directionEast;
    const float extent = alongX ? box.width : box.height;
    const float step = extent + padding / 100.0f * extent;
    for (size_t n = 0; n < popButtons.size(); ++n) {
        const float offset = static_cast<float>(n + 1) * step;
        engine::Vec2 at = centre;
        switch (direction) {
            case directionNorth:
                at.y += offset;
                break;
            case directionSouth:
                at.y -= offset;
                break;
            case directionWest:
                at.x -= offset;
                break;
            case directionEast:
                at.x += offset;
                break;
        }
        popButtons[n]->setPosition(at);
    }
}

// ---- opening and folding

bool KORVA_PopButtons::isAnitionRunning() const {
    for (const auto& choice : popButtons) {
        if (choice->getActionByTag(kAnimationActionTag)) return true;
    }
    return false;
}

void KORVA_PopButtons::playEffect() {
    KORVA_AudioEngine::sharedInstance()->playEffect(kSoundPop);
}

void KORVA_PopButtons::showPopButtons() {
    if (isAnitionRunning()) return;
    // Called before menuVisible changes, so a handler that reads the flag still sees the row as
    // folded.
    m_selectorMenuDisplayed(activeButton);
    menuVisible = true;
    // Choice n waits n × 0.1 s and then springs out in 0.3 s, so a row of three is complete after
    // 0.5 s. Show has to come before the scaling, because a folded choice is invisible. The effect
    // plays once per choice, in step with its appearance.
    for (size_t n = 0; n < popButtons.size(); ++n) {
        engine::Sequence* open = engine::Sequence::create(
            engine::DelayTime::create(kShowStaggerSeconds * static_cast<float>(n)),
            engine::CallFunc::create(this, &KORVA_PopButtons::playEffect), engine::Show::create(),
            engine::EaseElasticOut::create(engine::ScaleTo::create(kShowSeconds, 1.0f), kElasticPeriod));
        open->setTag(kAnimationActionTag);
        popButtons[n]->runAction(open);
    }
}

void KORVA_PopButtons::hidePopButtons() {
    if (isAnitionRunning()) return;
    m_selectorMenuHidden(activeButton);
    menuVisible = false;
    for (const auto& choice : popButtons) {
        // The choices fold together, without a stagger. Hide comes last, so the shrinking stays
        // visible and the folded choice then stops taking touches.
        engine::Sequence* fold = engine::Sequence::create(
            engine::EaseElasticIn::create(engine::ScaleTo::create(kHideSeconds, 0.0f), kElasticPeriod),
            engine::Hide::create());
        fold->setTag(kAnimationActionTag);
        choice->runAction(fold);
    }
    playEffect();
}

// ---- choosing

bool KORVA_PopButtons::setActiveButton(KORVA_Button* choice) {
    size_t index = 0;
    while (index < popButtons.size() && popButtons[index].get() != choice) ++index;
    if (index >= popButtons.size() || index >= activeFaces.size()) return false;
    KORVA_Button* face = activeFaces[index].get();
    KORVA_Button* previous = activeButton;
    if (face == previous) return false;

    // Switching again within the half second of a fade would leave two opposing fades on one face,
    // so the old one is stopped first.
    face->stopActionByTag(kFaceFadeActionTag);
    engine::FadeIn* fadeIn = engine::FadeIn::create(kFaceFadeSeconds);
    fadeIn->setTag(kFaceFadeActionTag);
    face->runAction(fadeIn);
    makeFaceCurrent(face, true);
    if (previous) {
        previous->stopActionByTag(kFaceFadeActionTag);
        engine::FadeOut* fadeOut = engine::FadeOut::create(kFaceFadeSeconds);
        fadeOut->setTag(kFaceFadeActionTag);
        previous->runAction(fadeOut);
        makeFaceCurrent(previous, false);
    }
    activeButton = face;
    return true;
}

void KORVA_PopButtons::onBtnActiveClick(engine::Ref*) {
    if (!enabled) return;
    if (menuVisible) {
        hidePopButtons();
    } else {
        showPopButtons();
    }
}

void KORVA_PopButtons::onBtnPopClick(engine::Ref* sender) {
    if (isAnitionRunning()) return;
    // Choosing the entry that is already current reports no change, but the row still folds.
    if (setActiveButton(dynamic_cast<KORVA_Button*>(sender))) m_selectorChangeActive(activeButton);
    hidePopButtons();
}

// ---- faces

void KORVA_PopButtons::setEnabled(bool value) {
    // Stored before the loop because makeFaceCurrent combines it with whether the face is the
    // current one.
    enabled = value;
    for (const auto& face : activeFaces) {
        showDisabledLook(face.get(), !value);
        makeFaceCurrent(face.get(), face.get() == activeButton);
    }
}

void KORVA_PopButtons::makeFaceCurrent(KORVA_Button* face, bool current) {
    // The faces lie on top of each other: the hidden ones must let the touch reach the current one.
    // A disabled chooser still swallows the tap, so nothing below it reacts instead.
    face->setEnabled(current && enabled);
    face->setNotPassThrough(current);
}

void KORVA_PopButtons::showDisabledLook(KORVA_Button* face, bool disabled) {
    size_t index = 0;
    while (index < activeFaces.size() && activeFaces[index].get() != face) ++index;
    // This also covers a face that is not in the list, whose index ends up past the end. An entry
    // with an empty disabled image keeps its normal look.
    if (index >= m_disabledImages.size() || m_disabledImages[index].empty()) return;
    const std::string& image = disabled ? m_disabledImages[index] : face->getfilename();
    engine::Texture2D* texture = engine::Stage::sharedInstance().getTextureCache().addImage(image);
    if (!texture) return;  // logged by the cache; the face keeps its current look
    face->setTexture(texture);
    // The two images may differ in size, so the rectangle is reset to cover the whole new texture.
    face->setTextureRect(engine::Rect(engine::Vec2::zero(), texture->getContentSize()));
}
