/** @file PaperToysScene.cpp */
#include "game/PaperToysScene.h"

#include <algorithm>
#include <string>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/SceneTypes.h"

namespace {
constexpr const char* kTag = "papertoys";
constexpr const char* kBackground = "bg_papertoys.jpg";
constexpr const char* kTitle = "title_papertoys.png";
constexpr int kBackgroundZOrder = 0;
constexpr int kTitleZOrder = 0;
constexpr int kToyZOrder = 1;
constexpr int kBackZOrder = 2;
constexpr float kTitleTop = 0.98f;  ///< of the window height
// Window shapes (longer / shorter side) where the next divisor begins, and the divisors
constexpr float kShapeBands[] = {1.45f, 1.69f, 1.92f};
constexpr float kHeightDivisors[] = {5.6f, 5.0f, 4.8f, 4.4f};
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

float PaperToysScene::heightDivisorFor(const engine::Size& window) {
    const float shorter = std::min(window.width, window.height);
    const float longer = std::max(window.width, window.height);
    const float ratio = shorter > 0.0f ? longer / shorter : 1.0f;
    size_t band = 0;
    while (band < std::size(kShapeBands) && ratio >= kShapeBands[band]) ++band;
    return kHeightDivisors[band];
}

bool PaperToysScene::init() {
    if (!KORVA_PageLayer::init()) return false;
    m_background = engine::Sprite::create(kBackground);
    if (m_background == nullptr) return false;
    const engine::Size image = m_background->getContentSize();
    const float verticalScale = screenSize.height / image.height;
    m_background->setScale(screenSize.width / image.width, verticalScale);
    m_background->setPosition(screenMiddle);
    addChild(m_background, kBackgroundZOrder);

    if (engine::Sprite* title = engine::Sprite::create(kTitle)) {
        title->setScale(verticalScale);
        title->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        title->setPosition(screenSize.width * 0.5f, screenSize.height * kTitleTop);
        addChild(title, kTitleZOrder);
    }
    m_backButton = createBackButton(KORVA_Selector(this, &PaperToysScene::buttonIndietroCallback));
    if (m_backButton != nullptr) addChild(m_backButton, kBackZOrder);
    loadButtonPositions();
    stesuraBottoni(false);
    KORVA_Bridge::sharedBridge()->trackScreen("PaperToys Page");
    return true;
}

void PaperToysScene::loadButtonPositions() {
    MenuButtonPosObj::loadFromFile(kButtonPositionsFile, m_positions);
}

void PaperToysScene::stesuraBottoni(bool /*flag*/) {
    for (KORVA_Button* button : m_buttons) removeChild(button, true);
    m_buttons.clear();
    m_lastTapped = nullptr;
    const float divisor = heightDivisorFor(screenSize);
    const engine::Size backgroundSize = m_background->getContentSize();
    for (const auto& entry : m_positions) {
        const std::string image = "btn_papertoys_" + std::to_string(entry->getKey()) + ".png";
        KORVA_Button* button = KORVA_Button::create(image);
        if (button == nullptr) {
            ENGINE_LOG_WARN(kTag, "no toy button \"%s\": skipped", image.c_str());
            continue;
        }
        button->setScale(screenSize.height / button->getContentSize().height / divisor *
                         entry->getScalatura());
        const engine::Vec2& at = entry->getPosition();
        button->setPosition(screenSize.width * at.x / backgroundSize.width,
                            screenSize.height - screenSize.height * at.y / backgroundSize.height);
        button->setSelectorRelease(this, &PaperToysScene::menuButtonRelease);
        button->setTag(entry->getKey());
        addChild(button, kToyZOrder);
        m_buttons.push_back(button);
    }
}

void PaperToysScene::menuButtonRelease(engine::Ref* sender) {
    m_lastTapped = dynamic_cast<KORVA_Button*>(sender);
    showPdf();
}

void PaperToysScene::showPdf() {
    if (m_lastTapped == nullptr) return;
    const int toy = m_lastTapped->getTag();
    KORVA_Bridge::sharedBridge()->trackEvent("PaperToys", "Play", std::to_string(toy).c_str(), 0);
    KORVA_Bridge::sharedBridge()->getPaperToy(toy);
}

void PaperToysScene::buttonIndietroCallback(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaperToysScene::pauseBtnBackClick() {
    runScene(SceneMainMenu, true, TransitionCurtain);
}
