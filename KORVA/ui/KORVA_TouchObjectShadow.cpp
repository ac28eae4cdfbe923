/** @file KORVA_TouchObjectShadow.cpp */
#include "KORVA/ui/KORVA_TouchObjectShadow.h"

#include "engine/action/EaseActions.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintTo.h"

namespace {
constexpr float kFadeSeconds = 0.1f;
constexpr uint8_t kShownOpacity = 60;
/// Hidden is almost, not fully, transparent; the sprite stays a child for the next show.
constexpr uint8_t kHiddenOpacity = 1;
/// The fade out ends with the sprite made invisible, so a piece at rest draws no shadow at all.
constexpr int kHideActionTag = 0x5ad0;
constexpr float kEaseRate = 2.0f;
constexpr float kOffsetOfHeight = 0.02f;  ///< right and down, as a fraction of the image height
constexpr int kShadowZOrder = -1;
constexpr engine::Color3B kShadowColor{20, 20, 20};
}  // namespace

KORVA_TouchObjectShadow* KORVA_TouchObjectShadow::create(const std::string& file) {
    auto* object = new KORVA_TouchObjectShadow();
    if (!object->initWithFile(file)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

void KORVA_TouchObjectShadow::showShadow() {
    m_shadowShown = true;
    if (!m_shadow) {
        makeShadow();
        return;
    }
    m_shadow->stopActionByTag(kHideActionTag);
    m_shadow->setVisible(true);
    m_shadow->runAction(
        engine::EaseInOut::create(engine::FadeTo::create(kFadeSeconds, kShownOpacity), kEaseRate));
}

void KORVA_TouchObjectShadow::makeShadow() {
    engine::Sprite* shadow = engine::Sprite::create(filename);
    if (!shadow) return;
    const float height = getContentSize().height;
    m_shadowOffset = engine::Vec2(kOffsetOfHeight * height, -kOffsetOfHeight * height);
    shadow->setAnchorPoint(engine::Vec2::zero());
    shadow->setPosition(m_shadowOffset);
    shadow->setOpacity(0);
    addChild(shadow, kShadowZOrder);
    shadow->runAction(engine::Spawn::create(
        engine::TintTo::create(kFadeSeconds, kShadowColor.r, kShadowColor.g, kShadowColor.b),
        engine::FadeTo::create(kFadeSeconds, kShownOpacity)));
    m_shadow = shadow;
}

void KORVA_TouchObjectShadow::hideShadow() {
    if (!m_shadowShown) return;
    if (m_shadow) {
        engine::Action* fade = engine::Sequence::create(
            engine::EaseInOut::create(engine::FadeTo::create(kFadeSeconds, kHiddenOpacity), kEaseRate),
            engine::Hide::create());
        fade->setTag(kHideActionTag);
        m_shadow->runAction(fade);
    }
    m_shadowShown = false;
}
