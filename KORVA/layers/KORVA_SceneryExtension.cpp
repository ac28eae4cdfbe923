/** @file KORVA_SceneryExtension.cpp */
#include "KORVA/layers/KORVA_SceneryExtension.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
/// Rounding of stretched sizes: a backdrop a fraction of a point short still covers the window.
constexpr float kCoverSlop = 1.0f;
/// The continued scenery is dimmed, so the eye finds the page between the bands at once.
constexpr engine::Color3B kBandTint{170, 170, 185};

engine::Rect worldBox(const engine::Node* node) {
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(engine::Vec2(), node->getContentSize()));
}

bool covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.getMinX() <= inner.getMinX() + kCoverSlop &&
           outer.getMaxX() >= inner.getMaxX() - kCoverSlop &&
           outer.getMinY() <= inner.getMinY() + kCoverSlop && outer.getMaxY() >= inner.getMaxY() - kCoverSlop;
}

/// A mirrored copy above (`up`) or below the backdrop, in its own space, tall enough to fill `gap`
/// (in the backdrop's own heights): the copy meets the backdrop along the same row of pixels.
void addCopy(engine::Sprite* backdrop, float gap, bool up) {
    engine::Sprite* copy =
        engine::Sprite::createWithTexture(backdrop->getTexture(), backdrop->getTextureRect());
    if (copy == nullptr) return;
    const engine::Size size = backdrop->getContentSize();
    // Taller than the backdrop only on windows far narrower than any phone: stretched, never tiled.
    copy->setScaleY(std::max(1.0f, gap));
    copy->setFlippedX(backdrop->isFlippedX());
    copy->setFlippedY(!backdrop->isFlippedY());
    copy->setAnchorPoint(engine::Vec2(0.5f, up ? 0.0f : 1.0f));
    copy->setPosition(size.width * 0.5f, up ? size.height : 0.0f);
    copy->setColor(kBandTint);
    copy->setTag(KORVA_SceneryExtension::kCopyTag);
    backdrop->addChild(copy);
}
}  // namespace

void KORVA_SceneryExtension::extend(engine::Sprite* backdrop) {
    if (backdrop == nullptr || backdrop->getTexture() == nullptr) return;
    if (backdrop->getChildByTag(kCopyTag) != nullptr) return;
    const engine::Rect visible = engine::Stage::sharedInstance().getVisibleRect();
    const engine::Rect box = worldBox(backdrop);
    if (box.size.height <= 0.0f) return;
    const float above = visible.getMaxY() - box.getMaxY();
    const float below = box.getMinY() - visible.getMinY();
    if (above <= kCoverSlop && below <= kCoverSlop) return;
    backdrop->setCascadeOpacityEnabled(true);
    backdrop->setCascadeColorEnabled(true);
    if (above > kCoverSlop) addCopy(backdrop, above / box.size.height, true);
    if (below > kCoverSlop) addCopy(backdrop, below / box.size.height, false);
}

void KORVA_SceneryExtension::coverScreen(engine::Sprite* sprite) {
    if (sprite == nullptr) return;
    const engine::Size size = sprite->getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;
    engine::Rect visible = engine::Stage::sharedInstance().getVisibleRect();
    if (const engine::Node* parent = sprite->getParent()) {
        visible = parent->getWorldToNodeTransform().applyToRect(visible);
    }
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setScale(visible.size.width / size.width, visible.size.height / size.height);
    sprite->setPosition(visible.getMidX(), visible.getMidY());
}

engine::Sprite* KORVA_SceneryExtension::findBackdrop(engine::Node* layer, const engine::Size& window) {
    if (layer == nullptr) return nullptr;
    const engine::Rect area =
        layer->getNodeToWorldTransform().applyToRect(engine::Rect(engine::Vec2(), window));
    // Children come in drawing order: the first that qualifies is the backmost.
    for (engine::Node* child : layer->getChildren()) {
        // Plain sprites only: buttons and touch objects are sprites too, but never scenery.
        if (typeid(*child) != typeid(engine::Sprite) || !child->isVisible()) continue;
        if (covers(worldBox(child), area)) return static_cast<engine::Sprite*>(child);
    }
    return nullptr;
}
