/** @file MenuItemImage.cpp */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

// Shows one of two child sprites depending on whether the item is selected, and calls a handler
// when it is activated. The owner drives it through selected, unselected and activate; the first
// two go through showState, which alone decides what is visible.
MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Handler handler) {
    Sprite* normal = Sprite::create(normalImage);
    if (!normal) return nullptr;
    Sprite* selected = nullptr;
    // An empty name means the item has no separate selected image. A name that cannot be loaded
    // fails the whole item.
    if (!selectedImage.empty()) {
        selected = Sprite::create(selectedImage);
        if (!selected) return nullptr;
    }
    return createWithSprites(normal, selected, std::move(handler));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Handler handler) {
    if (!normal) return nullptr;
    auto* item = new MenuItemImage();
    item->initWithSprites(normal, selected, std::move(handler));
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Handler handler) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_normal = normal;
    m_selected = selected;
    m_handler = std::move(handler);
    // The normal image alone sets the size, and so the touch area; a larger selected image does
    // not extend it.
    setContentSize(normal->getContentSize());
    for (Sprite* image : {normal, selected}) {
        if (!image) continue;
        image->setAnchorPoint(Vec2::zero());
        image->setPosition(Vec2::zero());
        addChild(image);
    }
    showState();
    return true;
}

void MenuItemImage::showState() {
    // Without a selected image the normal one stays visible while the item is pressed.
    const bool showSelected = m_isSelected && m_selected;
    m_normal->setVisible(!showSelected);
    if (m_selected) m_selected->setVisible(showSelected);
}

void MenuItemImage::selected() {
    m_isSelected = true;
    showState();
}

void MenuItemImage::unselected() {
    m_isSelected = false;
    showState();
}

void MenuItemImage::activate() {
    if (!m_enabled || !m_handler) return;
    // The handler may remove the item (a page change); keep it alive until the call returns.
    retain();
    m_handler(this);
    release();
}

bool MenuItemImage::containsWorldPoint(const Vec2& worldPoint) const {
    // Testing in the item's own space makes the hit area follow its position, scale and rotation.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::zero(), m_contentSize).containsPoint(local);
}

}  // namespace engine
