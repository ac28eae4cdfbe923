/** @file PaperToysScene.cpp */
#include "PaperToysScene.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace {
constexpr const char* kBackground = "bg_papertoys.jpg";
constexpr int kBackgroundZOrder = -1;
}  // namespace

PaperToysScene* PaperToysScene::create() {
    auto* page = new PaperToysScene();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool PaperToysScene::init() {
    if (!KORVA_PageLayer::init()) return false;
    engine::Sprite* background = engine::Sprite::create(kBackground);
    if (background == nullptr) return false;
    // Cover the whole window whatever its shape; the overflow of one axis is cut off evenly.
    const engine::Size picture = background->getContentSize();
    background->setScale(std::max(screenSize.width / picture.width, screenSize.height / picture.height));
    background->setPosition(screenMiddle);
    addChild(background, kBackgroundZOrder);
    return true;
}
