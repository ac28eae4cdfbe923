/** @file puzzlePageLayer.cpp Building, the pieces and their drag, completion and navigation. The
 * scenery and the celebration are in puzzlePageLayerScenery.cpp. */
#include "puzzlePageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GameManager.h"
#include "KORVA/KORVA_PictureFiles.h"
#include "KORVA_AudioEngine.h"
#include "KORVA_Bridge.h"
#include "KORVA_Button.h"
#include "KORVA_FactoryAnimation.h"
#include "KORVA_TouchObjectShadow.h"
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {
constexpr const char* kTag = "puzzle";
constexpr const char* kBackground = "bg_puzzle.jpg";
constexpr const char* kBackImage = "btn_back.png";
constexpr const char* kPaintImage = "btn_paint.png";
constexpr const char* kDropSound = "piecetap.mp3";
constexpr const char* kSnapSound = "servicebell.mp3";
constexpr const char* kWowSound = "wow.mp3";
constexpr const char* kApplauseSound = "applausi.mp3";
constexpr const char* kHintKey = "showHint";
constexpr float kFallbackPuzzleScale = 1.0f;  ///< for a picture whose layout file gives none
constexpr float kOpeningEaseRate = 5.0f;
constexpr float kDimSeconds = 0.2f;          ///< other loose pieces fade while one is dragged
constexpr float kBackButtonHeight = 0.166f;  ///< of the screen height
constexpr float kBackButtonMargin = 0.55f;   ///< of its own size, from the corner
constexpr float kPaintButtonHeight = 0.2f;
constexpr float kPictureSoundDelay = 1.0f;  ///< after completion
/// The base image is the whole picture in full colour; shaded, it guides the child to the empty
/// places without looking like pieces already laid. The placed pieces cover it completely.
constexpr engine::Color3B kGuideShade(96, 96, 128);

engine::Rect boxOf(const engine::Vec2& centre, const engine::Size& size) {
    return engine::Rect(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width, size.height);
}

engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * std::fabs(node->getScaleX()),
                        node->getContentSize().height * std::fabs(node->getScaleY()));
}

KORVA_AudioEngine* audio() {
    return KORVA_AudioEngine::sharedInstance();
}
}  // namespace

puzzlePageLayer* puzzlePageLayer::create() {
    auto* page = new puzzlePageLayer();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

puzzlePageLayer::~puzzlePageLayer() {
    // Leaving during the happy tune: silence it and give the music back, without the applause.
    if (happyMusicId != -1) {
        audio()->stopEffect(happyMusicId);
        audio()->setBackgroundMusicVolume(0.2f);
    }
    // A picture and its pieces are some megabytes of texture that no other page of this picture
    // draws again from the cache; kept, every picture played would add its share for good. Nodes
    // still holding them keep theirs until they go.
    engine::TextureCache& cache = engine::Stage::sharedInstance().getTextureCache();
    for (const std::string& file : m_pictureFiles) cache.removeTextureForKey(file);
}

bool puzzlePageLayer::init() {
    if (!KORVA_PageLayer::init()) return false;
    enableSingleTouch(PriorityFixed);
    m_picture = GameManager::sharedInstance()->getKey();
    layout = std::make_unique<KORVA_PositionsObj>(m_picture);
    if (!buildBackground() || !buildBaseImage()) return false;
    buildButtons();
    buildPieces();
    runAction(engine::Sequence::create(engine::DelayTime::create(kOpeningSeconds),
                                       engine::CallFunc::create(this, &puzzlePageLayer::endOfDelayTime)));
    startOpeningFlight();
    buildScenery();
    if (m_backButton != nullptr) addChild(m_backButton, kButtonZOrder);
    if (paintButton != nullptr) addChild(paintButton, kButtonZOrder);
    schedule([this](float elapsed) { showHint(elapsed); }, kHintKey, hintInterval);
    KORVA_Bridge::sharedBridge()->trackScreen("Puzzle Page");
    return true;
}

bool puzzlePageLayer::buildBackground() {
    m_background = engine::Sprite::create(kBackground);
    if (m_background == nullptr) return false;
    const engine::Size image = m_background->getContentSize();
    m_background->setScale(screenSize.width / image.width, screenSize.height / image.height);
    m_background->setPosition(screenMiddle);
    addChild(m_background, kBackgroundZOrder);
    return true;
}

bool puzzlePageLayer::buildBaseImage() {
    const std::string image = picture_files::baseImage(m_picture);
    m_baseImage = KORVA_TouchObject::create(image);
    if (m_baseImage == nullptr) {
        ENGINE_LOG_ERROR(kTag, "no picture \"%s\": the puzzle cannot be built", image.c_str());
        return false;
    }
    m_pictureFiles.push_back(image);
    m_baseImage->setSelectorRelease(this, &puzzlePageLayer::buttonEffectCallback);
    m_baseImage->setNotPassThrough(false);
    m_baseImage->setDiscardTouchOnAlphaChannel(true);
    m_baseImage->setColor(kGuideShade);
    const engine::Size size = m_baseImage->getContentSize();
    const bool wider = size.width / size.height > screenSize.width / screenSize.height;
    const float fit = wider ? screenSize.width / size.width : screenSize.height / size.height;
    float puzzleScale = layout->getPuzzleScale();
    if (puzzleScale <= 0.0f) {
        // Without a layout the picture would shrink to nothing; fitted to the screen it still shows.
        ENGINE_LOG_WARN(kTag, "picture %d has no puzzle scale: the picture fills the screen", m_picture);
        puzzleScale = kFallbackPuzzleScale;
    }
    m_pictureScale = fit * puzzleScale;
    m_baseImage->setScale(m_pictureScale);
    m_baseImage->setPosition(
        screenMiddle.x,
        screenMiddle.y + screenSize.height * static_cast<float>(layout->getPuzzleOffsetY()) / 100.0f);
    addChild(m_baseImage, kBaseImageZOrder);
    return true;
}

void puzzlePageLayer::buildButtons() {
    m_backButton = KORVA_Button::create(kBackImage);
    paintButton = KORVA_Button::create(kPaintImage);
    if (m_backButton != nullptr) {
        m_backButton->setScale(screenSize.height / m_backButton->getContentSize().height * kBackButtonHeight);
        const engine::Size size = scaledSize(m_backButton);
        m_backButton->setPosition(kBackButtonMargin * size.width,
                                  screenSize.height - kBackButtonMargin * size.height);
        m_backButton->setSelectorRelease(this, &puzzlePageLayer::buttonIndietroCallback);
    }
    if (paintButton != nullptr) {
        paintButton->setScale(screenSize.height / paintButton->getContentSize().height * kPaintButtonHeight);
        const engine::Size size = scaledSize(paintButton);
        paintButton->setPosition(screenSize.width - size.width * 0.5f,
                                 screenSize.height - size.height * 0.5f);
        paintButton->setSelectorRelease(this, &puzzlePageLayer::buttonPaintCallback);
    }
}

std::vector<engine::Rect> puzzlePageLayer::buttonAreas() const {
    std::vector<engine::Rect> areas;
    for (const KORVA_Button* button : {m_backButton, paintButton}) {
        if (button != nullptr) areas.push_back(boxOf(button->getPosition(), scaledSize(button)));
    }
    return areas;
}

void puzzlePageLayer::buildPieces() {
    const engine::Size picture = m_baseImage->getContentSize();
    const engine::Vec2 base = m_baseImage->getPosition();
    const engine::Vec2 origin = layout->getFinalPosition();
    const std::vector<engine::Vec2> origins = layout->getPositions();
    for (size_t i = 0; i < origins.size(); ++i) {
        const std::string image = picture_files::pieceImage(m_picture, i + 1);
        KORVA_TouchObjectShadow* piece = KORVA_TouchObjectShadow::create(image);
        if (piece == nullptr) {
            ENGINE_LOG_WARN(kTag, "no piece \"%s\": left out", image.c_str());
            continue;
        }
        m_pictureFiles.push_back(image);
        piece->setDisableDispatcher(true);
        const engine::Size size = piece->getContentSize();
        // The layout's y grows downwards, the screen's upwards; the centre keeps its offset.
        piece->setFinalPosition(engine::Vec2(
            base.x + m_pictureScale * ((origins[i].x + size.width / 2) - (origin.x + picture.width / 2)),
            base.y + m_pictureScale * ((origin.y + picture.height / 2) - (origins[i].y + size.height / 2))));
        piece->setScale(m_pictureScale);
        scatter(piece);
        pieces.push_back(piece);
        addChild(piece, kLoosePieceZOrder);
    }
}

void puzzlePageLayer::scatter(KORVA_TouchObjectShadow* piece) {
    // A piece over a button would take that button's touches (the page hears touches first), so
    // places over the buttons are refused as well; the last resort is any place clear of them.
    const std::vector<engine::Rect> buttons = buttonAreas();
    auto clearOfButtons = [&buttons](const engine::Rect& box) {
        return std::none_of(buttons.begin(), buttons.end(),
                            [&box](const engine::Rect& b) { return b.intersectsRect(box); });
    };
    int fallback = 0;
    for (int attempt = 1; attempt <= kScatterAttempts; ++attempt) {
        SetRandomPosition(piece, attempt);
        const engine::Rect box = piece->getBoundingBox();
        if (!clearOfButtons(box)) continue;
        if (IsValidPosition(box)) return;
        if (fallback == 0) fallback = attempt;
    }
    if (fallback != 0) SetRandomPosition(piece, fallback);
}

void puzzlePageLayer::SetRandomPosition(KORVA_TouchObjectShadow* piece, int attempt) {
    const auto now =
        static_cast<uint32_t>(static_cast<int64_t>(engine::Clock::sharedInstance().secondsSinceEpoch()));
    std::srand(now * static_cast<uint32_t>(attempt));
    const engine::Size size = scaledSize(piece);
    const int spanX = static_cast<int>(screenSize.width - size.width);
    const int spanY = static_cast<int>(screenSize.height - size.height);
    const int offsetX = spanX > 0 ? std::rand() % spanX : 0;
    const int offsetY = spanY > 0 ? std::rand() % spanY : 0;
    const engine::Vec2 at(std::trunc(size.width / 2 + static_cast<float>(offsetX)),
                          std::trunc(size.height / 2 + static_cast<float>(offsetY)));
    piece->setPosition(at);
    piece->setInitialPosition(at);
}

bool puzzlePageLayer::IsValidPosition(const engine::Rect& rect) const {
    return std::none_of(pieces.begin(), pieces.end(), [&rect](const KORVA_TouchObjectShadow* p) {
        return p->getBoundingBox().intersectsRect(rect);
    });
}

void puzzlePageLayer::startOpeningFlight() {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        piece->setPosition(screenMiddle);
        piece->runAction(engine::EaseInOut::create(
            engine::MoveTo::create(kOpeningSeconds, piece->getInitialPosition()), kOpeningEaseRate));
    }
}

void puzzlePageLayer::endOfDelayTime() {
    inputReady = true;
}

KORVA_TouchObjectShadow* puzzlePageLayer::getPezzo(engine::Touch* touch) const {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (!piece->getLocked() && piece->containsTouchLocation(touch->getLocation())) return piece;
    }
    return nullptr;
}

KORVA_TouchObjectShadow* puzzlePageLayer::getGreaterZorder() const {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocalZOrder() == kDraggedPieceZOrder) return piece;
    }
    return nullptr;
}

bool puzzlePageLayer::onTouchBegan(engine::Touch* touch) {
    if (draggedPiece != nullptr) return false;
    KORVA_TouchObjectShadow* touched = getPezzo(touch);
    if (touched == nullptr) return false;
    touched->stopAllActions();
    touched->setRotation(0.0f);
    if (!inputReady) return false;
    inputReady = false;

    KORVA_TouchObjectShadow* chosen = touched;
    KORVA_TouchObjectShadow* top = getGreaterZorder();
    if (top != nullptr && !top->getLocked() && top->containsTouchLocation(touch->getLocation())) chosen = top;
    if (chosen != touched) {
        chosen->stopAllActions();
        chosen->setRotation(0.0f);
    }
    draggedPiece = chosen;
    draggedPiece->setCurrTouchId(touch->getId());
    draggedPiece->showShadow();
    lastTouchLocation = touch->getLocation();
    reorderChild(draggedPiece, kDraggedPieceZOrder);

    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocked() || piece == draggedPiece) continue;
        reorderChild(piece, kLoosePieceZOrder);
        piece->runAction(engine::FadeOut::create(kDimSeconds));
        piece->hideShadow();
    }
    return true;
}

void puzzlePageLayer::onTouchMoved(engine::Touch* touch) {
    if (draggedPiece == nullptr || touch->getId() != draggedPiece->getCurrTouchId()) return;
    const engine::Vec2 delta = touch->getLocation() - lastTouchLocation;
    lastTouchLocation = touch->getLocation();
    engine::Vec2 at = draggedPiece->getPosition() + delta;
    at.x = std::clamp(at.x, 0.0f, screenSize.width);
    at.y = std::clamp(at.y, 0.0f, screenSize.height);
    draggedPiece->setPosition(at);

    const float tolerance = screenSize.height * kSnapShare;
    const engine::Vec2& place = draggedPiece->getFinalPosition();
    if (std::fabs(at.x - place.x) < tolerance && std::fabs(at.y - place.y) < tolerance) {
        draggedPiece->setPosition(place);
        draggedPiece->setLocked(true);
        draggedPiece->hideShadow();
        reorderChild(draggedPiece, kPlacedPieceZOrder);
        draggedPiece = nullptr;
        audio()->playEffect(kSnapSound);
    }
}

void puzzlePageLayer::onTouchEnded(engine::Touch* /*touch*/) {
    finishDrag();
}

void puzzlePageLayer::onTouchCancelled(engine::Touch* /*touch*/) {
    finishDrag();
}

void puzzlePageLayer::finishDrag() {
    inputReady = true;
    if (draggedPiece != nullptr && !draggedPiece->getLocked()) {
        draggedPiece->hideShadow();
        audio()->playEffect(kDropSound);
    }
    for (KORVA_TouchObjectShadow* piece : pieces) {
        piece->stopAllActions();
        piece->setOpacity(255);
        piece->hideShadow();
    }
    checkCompletion();
    draggedPiece = nullptr;
}

void puzzlePageLayer::checkCompletion() {
    if (completed || pieces.empty()) return;
    const bool allPlaced = std::all_of(pieces.begin(), pieces.end(),
                                       [](const KORVA_TouchObjectShadow* p) { return p->getLocked(); });
    if (!allPlaced) return;
    audio()->playEffect(kWowSound);
    audio()->playEffect(kApplauseSound);
    completed = true;
    m_baseImage->setColor(engine::Color3B(255, 255, 255));
    showBalloons();
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kPictureSoundDelay),
                                 engine::CallFunc::create(this, &puzzlePageLayer::buttonEffectCallback)));
}

void puzzlePageLayer::buttonEffectCallback(engine::Ref* /*sender*/) {
    if (!completed) return;
    audio()->stopEffect(pictureSoundId);
    pictureSoundId = audio()->playEffect(picture_files::sound(m_picture));
}

void puzzlePageLayer::showHint(float /*elapsed*/) {
    if (draggedPiece != nullptr) return;
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocked()) continue;
        KORVA_FactoryAnimation::sharedInstance()->runRotationLeftRight(piece, 0.0f, false);
        return;
    }
}

void puzzlePageLayer::buttonIndietroCallback(engine::Ref* /*sender*/) {
    if (draggedPiece == nullptr) runScene(SceneMainMenu, true, TransitionCurtain);
}

void puzzlePageLayer::buttonPaintCallback(engine::Ref* /*sender*/) {
    if (draggedPiece == nullptr) runScene(ScenePaint, true, TransitionCurtain);
}

void puzzlePageLayer::pauseBtnBackClick(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void puzzlePageLayer::onKeyReleased(engine::KeyCode code) {
    if (code == engine::KeyCode::Back) showPausePanel();
}
