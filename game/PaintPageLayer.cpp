/** @file PaintPageLayer.cpp Building the colouring page, the pens, the tool bar, saving and lifecycle. */
#include "PaintPageLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GameManager.h"
#include "KORVA/KORVA_PictureFiles.h"
#include "KORVA_AudioEngine.h"
#include "KORVA_Bridge.h"
#include "KORVA_Button.h"
#include "KORVA_KidsControlButton2.h"
#include "KORVA_LocalizedString.h"
#include "KORVA_MaskedPaintNode.h"
#include "KORVA_MessageBox.h"
#include "KORVA_NotificationNames.h"
#include "KORVA_NotifyResponse.h"
#include "KORVA_PopButtons.h"
#include "KORVA_SettingsKeys.h"
#include "ScrollableMenu.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace keys = settings_keys;

namespace {
constexpr const char* kTag = "paint";
constexpr const char* kScreenName = "Paint Page";
constexpr const char* kBackground = "bg_paint.jpg";
constexpr const char* kBackImage = "btn_back.png";
constexpr const char* kBarWithMagic = "barra_dx2.png";
constexpr const char* kBarWithoutMagic = "barra_dx1.png";
constexpr const char* kMagicImage = "magic-icon-pressed.png";
constexpr const char* kMagicOverlayImage = "magic-icon.png";
constexpr const char* kEraseImage = "Eraser-icon.png";
constexpr const char* kSaveImage = "save.png";
constexpr const char* kPenSound = "tap2_fase1.mp3";
constexpr const char* kMagicSound = "sole.mp3";
constexpr const char* kBoxImage = "popupmessage.png";
constexpr const char* kBoxYesImage = "btnok.png";
constexpr const char* kBoxNoImage = "btncancel.png";

constexpr float kFallbackPaintScale = 1.0f;  ///< for a picture whose layout file gives none
constexpr float kBackButtonHeight = 0.166f;  ///< of the screen height
constexpr float kBackButtonMargin = 0.55f;   ///< of its own size, from the corner
constexpr float kToolBarHeight = 0.1f;       ///< of the screen height
constexpr int kSlotsWithMagic = 4;
constexpr int kSlotsWithoutMagic = 3;
constexpr float kBarMargin = 0.1f;        ///< of the bar's height, under the buttons
constexpr float kBarButtonHeight = 1.2f;  ///< of the bar's height: the buttons stand out of it
constexpr float kBrushMenuSlotDivisor = 1.6f;
constexpr float kBrushMenuMargins = 7.0f;  ///< its height above the bar's foot, in margins
constexpr float kPensPerScreenHeight = 14.0f;
constexpr float kWidestShapeBeforeInset = 1.92f;  ///< wider screens pull the pens in from the edge
constexpr float kPensOutsideShare = 1.0f / 6.0f;  ///< of the column's width, beyond the right edge
constexpr float kPensInsetShare = 1.0f / 4.0f;
constexpr float kPensTopMargin = 1.0f / 20.0f;  ///< of the screen height
constexpr float kPensClipBottom = 0.25f;        ///< of the screen height
constexpr float kPensClipHeight = 0.7f;
constexpr float kSelectedPenSlide = 1.0f / 6.0f;  ///< of its width, towards the picture
constexpr float kPensEntranceRise = 3.5f;         ///< the column ends a 1/3.5 of its height up
constexpr float kPensEntranceEaseRate = 2.0f;
constexpr float kBoxWidthLandscape = 40.0f;  ///< percent of the window width
constexpr float kBoxWidthPortrait = 60.0f;
constexpr float kBoxTextPercent = 50.0f;
constexpr float kSavingBoxSeconds = 3.0f;
constexpr int kSavingBoxTag = 0;
constexpr int kPendingSaveTag = 5501;  ///< the save waiting for its box

/// Pens 1 … 16; the eraser (17) paints white through the eraser blend.
constexpr std::array<engine::Color4B, PaintPageLayer::kColourPens> kPenColours = {{
    {0, 0, 0, 255},
    {136, 136, 135, 255},
    {57, 59, 224, 255},
    {0, 153, 255, 255},
    {0, 246, 255, 255},
    {255, 255, 255, 255},
    {255, 255, 0, 255},
    {255, 227, 69, 255},
    {255, 180, 0, 255},
    {255, 12, 0, 255},
    {214, 76, 150, 255},
    {255, 153, 204, 255},
    {148, 101, 25, 255},
    {219, 172, 109, 255},
    {24, 215, 87, 255},
    {0, 150, 52, 255},
}};
const engine::Color4B kWhite(255, 255, 255, 255);

engine::Size scaledSize(const engine::Node* node) {
    return engine::Size(node->getContentSize().width * std::fabs(node->getScaleX()),
                        node->getContentSize().height * std::fabs(node->getScaleY()));
}

std::string penImage(int tag) {
    return "pen_" + std::to_string(tag) + ".png";
}

KORVA_AudioEngine* audio() {
    return KORVA_AudioEngine::sharedInstance();
}
}  // namespace

PaintPageLayer* PaintPageLayer::create() {
    auto* page = new PaintPageLayer();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

PaintPageLayer::~PaintPageLayer() = default;  // the page base stops every observation of this page

engine::Color4B PaintPageLayer::penColor(int tag) {
    if (tag < 1 || tag > kColourPens) return kWhite;
    return kPenColours[static_cast<size_t>(tag - 1)];
}

// ---- building

bool PaintPageLayer::init() {
    if (!KORVA_PageLayer::init()) return false;
    engine::NotificationCenter::sharedInstance().addObserver(
        this,
        [this](engine::Ref* object) { onResponseNotified(dynamic_cast<KORVA_NotifyResponse*>(object)); },
        notification_names::kResponseMessage);
    currentPen = 0;
    m_picture = GameManager::sharedInstance()->getKey();
    layout = std::make_unique<KORVA_PositionsObj>(m_picture);
    if (!buildBackground() || !measurePicture() || !buildCanvas()) return false;
    buildBackButton();
    buildToolBar();
    buildPens();
    if (engine::MenuItemImage* orange = getPen(kFirstPen)) selectedPen(orange, false);
    KORVA_Bridge::sharedBridge()->trackScreen(kScreenName);
    // Found beside the main thread while the curtains open and the pens come in.
    canvas->prepareRegions();
    return true;
}

bool PaintPageLayer::buildBackground() {
    background = engine::Sprite::create(kBackground);
    if (background == nullptr) return false;
    const engine::Size image = background->getContentSize();
    background->setScale(screenSize.width / image.width, screenSize.height / image.height);
    background->setPosition(screenSize.width / 2.0f, screenSize.height / 2.0f);
    addChild(background, kBackgroundZOrder);
    return true;
}

bool PaintPageLayer::measurePicture() {
    outlineFile = picture_files::outlineImage(m_picture);
    // Measured through a sprite, so the texture the canvas shows is already in the cache.
    engine::Sprite* outline = engine::Sprite::create(outlineFile);
    if (outline == nullptr || outline->getContentSize().width <= 0.0f ||
        outline->getContentSize().height <= 0.0f) {
        ENGINE_LOG_ERROR(kTag, "no outline \"%s\": the colouring page cannot be built", outlineFile.c_str());
        return false;
    }
    m_outlineSize = outline->getContentSize();
    const float ow = m_outlineSize.width;
    const float oh = m_outlineSize.height;
    float paintScale = layout->getPaintScale();
    if (paintScale <= 0.0f) {
        // Without a layout the picture would shrink to nothing; fitted to the screen it can still be
        // coloured.
        ENGINE_LOG_WARN(kTag, "picture %d has no paint scale: the outline fills the screen", m_picture);
        paintScale = kFallbackPaintScale;
    }
    pictureScale = ow / oh > screenSize.width / screenSize.height ? screenSize.width / ow * paintScale
                                                                  : screenSize.height / oh * paintScale;
    picturePosition =
        engine::Vec2(screenMiddle.x - ow * pictureScale / 2.0f, screenMiddle.y - oh * pictureScale / 2.0f);
    if (layout->getPaintOffsetY() != 0) {
        picturePosition.y += screenSize.height * static_cast<float>(layout->getPaintOffsetY()) / 100.0f;
    }
    return true;
}

bool PaintPageLayer::detectStencilSupport() const {
    // Magic mode clips inside the canvas's render target, so that is what is tried: a packed
    // depth24/stencil8 target either comes out complete with its stencil or not at all.
    const engine::RenderTexture* probe =
        engine::RenderTexture::create(1, 1, engine::RenderTexture::DepthStencil::Depth24Stencil8);
    return probe != nullptr && probe->hasStencil();
}

bool PaintPageLayer::buildCanvas() {
    m_stencilUsable = detectStencilSupport();
    canvas = KORVA_MaskedPaintNode::create(m_stencilUsable);
    if (canvas == nullptr) return false;
    canvas->setImageToPaint(outlineFile);
    canvas->setImageScale(pictureScale);
    canvas->setImagePosition(picturePosition);
    canvas->setPaintModality(paintFree);
    if (m_stencilUsable && !keys::readSetting(keys::kMagicBorderDisabled))
        canvas->setPaintModality(paintMaskedRegion);
    canvas->setBrushPredefinedType(brushType1);
    canvas->setBrushDimension(kBrushDimension);
    addChild(canvas, kCanvasZOrder);
    return true;
}

void PaintPageLayer::buildBackButton() {
    m_backButton = KORVA_Button::create(kBackImage);
    if (m_backButton == nullptr) return;
    m_backButton->setScale(kBackButtonHeight * screenSize.height / m_backButton->getContentSize().height);
    m_backButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = scaledSize(m_backButton);
    m_backButton->setPosition(kBackButtonMargin * size.width,
                              screenSize.height - kBackButtonMargin * size.height);
    m_backButton->setSelectorRelease(this, &PaintPageLayer::buttonIndietroCallback);
    addChild(m_backButton, kBackButtonZOrder);
}

void PaintPageLayer::buildToolBar() {
    m_toolBar = engine::Sprite::create(m_stencilUsable ? kBarWithMagic : kBarWithoutMagic);
    if (m_toolBar == nullptr) {
        ENGINE_LOG_WARN(kTag, "no tool bar: brushes, magic, erase and save are not offered");
        return;
    }
    m_toolBar->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    const float t = screenSize.height * kToolBarHeight / m_toolBar->getContentSize().height;
    m_toolBar->setScale(t);
    m_toolBar->setPosition(screenSize.width, 0.0f);
    addChild(m_toolBar, kToolBarZOrder);
    swallowTouchesOnToolBar();

    // Slot width and margin in the bar's own units, whole units as the bar was drawn.
    const int slots = m_stencilUsable ? kSlotsWithMagic : kSlotsWithoutMagic;
    const engine::Size bar = scaledSize(m_toolBar);
    const float u = std::trunc(bar.width / static_cast<float>(slots) / t);
    const float v = std::trunc(bar.height * kBarMargin / t);
    buildBrushMenu(u, v);

    if (m_stencilUsable) {
        m_magicButton =
            addBarButton(KORVA_Button::create(kMagicImage), u, v, &PaintPageLayer::buttonMagicCallback);
        if (m_magicButton != nullptr) {
            magicOverlay = engine::Sprite::create(kMagicOverlayImage);
            if (magicOverlay != nullptr) {
                magicOverlay->setAnchorPoint(engine::Vec2::zero());
                magicOverlay->setPosition(engine::Vec2::zero());
                magicOverlay->setVisible(keys::readSetting(keys::kMagicBorderDisabled));
                m_magicButton->addChild(magicOverlay);
            }
        }
    }
    m_eraseButton =
        addBarButton(KORVA_Button::create(kEraseImage), u, v, &PaintPageLayer::buttonEraseCallback);

    m_saveButton = KORVA_KidsControlButton2::create(kSaveImage);
    if (m_saveButton != nullptr) {
        // Saving stays inside the app, so it needs no parental gate.
        m_saveButton->setSelectorRelease(this, &PaintPageLayer::buttonSaveCallback, true);
        addBarButton(m_saveButton, u, v, nullptr);
    }
    KORVA_Bridge::sharedBridge()->isPhotoLibraryPermissionStatusDetermined(false);
}

void PaintPageLayer::swallowTouchesOnToolBar() {
    // The canvas lies under the whole screen: a finger on the bar between its buttons would
    // otherwise paint where the bar hides it. The buttons stand above the bar and hear it first.
    engine::Sprite* bar = m_toolBar;
    engine::OneByOneTouchListener* guard = engine::OneByOneTouchListener::create();
    guard->setSwallowTouches(true);
    guard->onTouchBegan = [bar](engine::Touch* touch) {
        const engine::Vec2 at = bar->convertToNodeSpace(touch->getLocation());
        const engine::Size size = bar->getContentSize();
        return at.x >= 0.0f && at.y >= 0.0f && at.x < size.width && at.y < size.height;
    };
    engine::Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(guard, bar);
}

void PaintPageLayer::buildBrushMenu(float slotWidth, float margin) {
    m_brushMenu = KORVA_PopButtons::create();
    if (m_brushMenu == nullptr) return;
    m_brushMenu->addButton("btn_1.png", "", "btn_1_pop.png", "", "", kBrushTag1);
    m_brushMenu->addButton("btn_2.png", "", "btn_2_pop.png", "", "", kBrushTag2);
    // As tall as the other bar buttons, whatever size the brush faces were drawn at.
    const float face = m_brushMenu->getContentSize().height;
    if (face > 0.0f) m_brushMenu->setScale(kBarButtonHeight * m_toolBar->getContentSize().height / face);
    m_brushMenu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_brushMenu->setPosition(slotWidth / kBrushMenuSlotDivisor, kBrushMenuMargins * margin);
    m_brushMenu->setSelectorChangeActiveButton(this, &PaintPageLayer::selectNewBrush);
    m_brushMenu->setSelectorMenuDisplayed(this, &PaintPageLayer::menuPopupDisplayed);
    m_brushMenu->setSelectorMenuHidden(this, &PaintPageLayer::menuPopupHidden);
    m_brushMenu->setDirection(directionNorth);
    m_brushMenu->setEnabled(true);
    m_toolBar->addChild(m_brushMenu);
}

KORVA_Button* PaintPageLayer::addBarButton(KORVA_Button* button, float slotWidth, float margin,
                                           void (PaintPageLayer::*handler)(engine::Ref*)) {
    if (button == nullptr) return nullptr;
    button->setScale(kBarButtonHeight * m_toolBar->getContentSize().height / button->getContentSize().height);
    button->setDiscardTouchOnAlphaChannel(false);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (handler != nullptr) button->setSelectorRelease(this, handler);
    // Each button fills the next slot, right-aligned in it; slot 1 holds the brush menu.
    const float slot = static_cast<float>(m_toolBar->getChildren().size() + 1);
    const engine::Size size = scaledSize(button);
    button->setPosition(slot * slotWidth - size.width / 2.0f, size.height / 2.0f + margin);
    m_toolBar->addChild(button);
    return button;
}

engine::MenuItemImage* PaintPageLayer::makePen(int tag) {
    const std::string image = penImage(tag);
    engine::MenuItemImage* pen = engine::MenuItemImage::create(
        image, image, [this](engine::MenuItemImage* item) { paintClickCallback(item); });
    if (pen == nullptr) {
        ENGINE_LOG_WARN(kTag, "no pen \"%s\": left out", image.c_str());
        return nullptr;
    }
    pen->setTag(tag);
    return pen;
}

void PaintPageLayer::buildPens() {
    std::vector<engine::MenuItemImage*> colours;
    for (int tag = 1; tag <= kColourPens; ++tag) {
        if (engine::MenuItemImage* pen = makePen(tag)) colours.push_back(pen);
    }
    engine::MenuItemImage* eraser = makePen(kEraserPen);
    if (colours.empty()) return;

    pensMenu = ScrollableMenu::createWithArray(colours);
    if (pensMenu == nullptr) return;
    pensMenu->alignVertically();
    const float penHeight = colours.front()->getContentSize().height;
    const float scale = screenSize.height / (kPensPerScreenHeight * penHeight);
    pensMenu->setScale(scale);
    const engine::Size size = pensMenu->getSize();
    const float ratio =
        std::max(screenSize.width, screenSize.height) / std::min(screenSize.width, screenSize.height);
    const float x = ratio < kWidestShapeBeforeInset ? screenSize.width + size.width * kPensOutsideShare
                                                    : screenSize.width - size.width * kPensInsetShare;
    const float y = screenSize.height - size.height - screenSize.height * kPensTopMargin;
    pensMenu->setStartPosition(x, y);
    // The column's width is already scaled; scaling it again would cut the pens short of the
    // screen's edge where they stand inset (the widest screens).
    const engine::Rect clip(x - size.width / 2.0f - size.width * kPensOutsideShare,
                            screenSize.height * kPensClipBottom, size.width,
                            kPensClipHeight * screenSize.height);
    pensMenu->setScissorRect(clip);
    addChild(pensMenu, kPenMenuZOrder);

    if (eraser != nullptr) {
        eraserMenu = ScrollableMenu::createWithArray({eraser});
        if (eraserMenu != nullptr) {
            eraserMenu->alignVertically();
            eraserMenu->setScrollable(false);
            eraserMenu->setScale(scale);
            const engine::Size own = eraserMenu->getSize();
            const float ey = clip.getMinY() - own.height / 2.0f;
            eraserMenu->setStartPosition(x, ey);
            eraserMenu->setScissorRect(engine::Rect(x - own.width / 2.0f - own.width * kPensOutsideShare,
                                                    ey - own.height / 2.0f, own.width, own.height));
            addChild(eraserMenu, kPenMenuZOrder);
        }
    }
    startPensEntrance();
}

void PaintPageLayer::startPensEntrance() {
    const float restY = pensMenu->getStartY() + pensMenu->getSize().height / kPensEntranceRise;
    pensMenu->runAction(engine::Sequence::create(
        engine::Place::create(engine::Vec2(pensMenu->getPositionX(), screenSize.height)),
        engine::EaseInOut::create(
            engine::MoveTo::create(kPenEntranceSeconds, engine::Vec2(pensMenu->getPositionX(), restY)),
            kPensEntranceEaseRate)));
}

engine::MenuItemImage* PaintPageLayer::getPen(int tag) const {
    for (const ScrollableMenu* menu : {pensMenu, eraserMenu}) {
        if (menu == nullptr) continue;
        if (auto* pen = dynamic_cast<engine::MenuItemImage*>(menu->getChildByTag(tag))) return pen;
    }
    return nullptr;
}

engine::Vec2 PaintPageLayer::screenPointOfPicturePixel(float x, float row) const {
    return engine::Vec2(picturePosition.x + x * pictureScale,
                        picturePosition.y + (m_outlineSize.height - row) * pictureScale);
}

// ---- pens and brushes

void PaintPageLayer::paintClickCallback(engine::MenuItemImage* item) {
    selectedPen(item, true);
}

void PaintPageLayer::selectedPen(engine::MenuItemImage* item, bool playSound) {
    if (item == nullptr) return;
    const int tag = item->getTag();
    // A touch on the column that became a drag scrolled it; it was not meant as a choice. The
    // eraser's own column never scrolls, so a drag ending on it still counts.
    if (pensMenu != nullptr && !pensMenu->getTapOnly() && tag != kEraserPen) return;
    if (playSound) audio()->playEffect(kPenSound);
    engine::MenuItemImage* previous = currentPen != 0 ? getPen(currentPen) : nullptr;
    if (previous == item) return;

    item->stopAllActions();
    item->runAction(engine::MoveTo::create(
        kPenSlideSeconds,
        engine::Vec2(-item->getContentSize().width * kSelectedPenSlide, item->getPositionY())));
    if (previous != nullptr) {
        previous->stopAllActions();
        previous->runAction(
            engine::MoveTo::create(kPenSlideSeconds, engine::Vec2(0.0f, previous->getPositionY())));
    }
    canvas->setBrushRubber(false);
    if (tag == kEraserPen) {
        canvas->setBrushColor(kWhite);
        canvas->setBrushRubber(true);
    } else {
        canvas->setBrushColor(penColor(tag));
    }
    currentPen = tag;
}

void PaintPageLayer::selectNewBrush(engine::Ref* button) {
    const auto* face = dynamic_cast<engine::Node*>(button);
    if (face == nullptr) return;
    canvas->setBrushPredefinedType(face->getTag() == kBrushTag2 ? brushType2 : brushType1);
    // A new brush starts painting normally again; the eraser pen must keep erasing.
    if (currentPen == kEraserPen) canvas->setBrushRubber(true);
}

void PaintPageLayer::menuPopupDisplayed(engine::Ref* /*sender*/) {
    canvas->setEnablePaint(false);
}

void PaintPageLayer::menuPopupHidden(engine::Ref* /*sender*/) {
    canvas->setEnablePaint(true);
}

// ---- tool bar

void PaintPageLayer::buttonMagicCallback(engine::Ref* /*sender*/) {
    if (magicOverlay == nullptr) return;
    if (canvas->getPaintModality() == paintMaskedRegion) {
        magicOverlay->setVisible(true);
        canvas->setPaintModality(paintFree);
    } else {
        magicOverlay->setVisible(false);
        canvas->setPaintModality(paintMaskedRegion);
        audio()->playEffect(kMagicSound);
    }
    keys::writeSetting(keys::kMagicBorderDisabled, magicOverlay->isVisible());
    KORVA_UserDefault::sharedUserDefault()->flush();
}

void PaintPageLayer::showConfirmation(const char* textKey, void (PaintPageLayer::*onYes)(engine::Ref*)) {
    const float width = screenSize.width > screenSize.height ? kBoxWidthLandscape : kBoxWidthPortrait;
    KORVA_MessageBox* box =
        KORVA_MessageBox::create(KORVA_LocalizedString(textKey, ""), kBoxImage, width, kBoxYesImage,
                                 kBoxNoImage, kBoxTextPercent, kBoxTextPercent);
    if (box == nullptr) {
        ENGINE_LOG_WARN(kTag, "confirmation \"%s\" not shown", textKey);
        return;
    }
    box->setYesButtonPressedSelector(this, onYes);
    addChild(box, KORVA_Layer::kMessageBoxZOrder);
}

void PaintPageLayer::buttonEraseCallback(engine::Ref* /*sender*/) {
    showConfirmation("deleteDraw_title", &PaintPageLayer::messageBox_Erase_result);
}

void PaintPageLayer::messageBox_Erase_result(engine::Ref* /*sender*/) {
    canvas->clearPaint();
}

void PaintPageLayer::buttonSaveCallback(engine::Ref* /*sender*/) {
    KORVA_Bridge* bridge = KORVA_Bridge::sharedBridge();
    // Not asked yet: the device asks now and its answer comes back through onResponseNotified.
    if (!bridge->isPhotoLibraryPermissionStatusDetermined(true)) return;
    if (!bridge->hasPhotoLibraryPermission()) {
        showConfirmation("errorSaveImg_privacy", &PaintPageLayer::messageBox_Privacy_OK_result);
        return;
    }
    showMessageBox(KORVA_LocalizedString("saveImage", ""), kSavingBoxSeconds,
                   KORVA_LocalizedString("imageSaved", ""), false, false, kSavingBoxTag);
    engine::Action* save =
        runAction(engine::Sequence::create(engine::DelayTime::create(kSaveDelaySeconds),
                                           engine::CallFunc::create(this, &PaintPageLayer::saveScreenshot)));
    if (save != nullptr) save->setTag(kPendingSaveTag);
}

void PaintPageLayer::messageBox_Privacy_OK_result(engine::Ref* /*sender*/) {
    KORVA_Bridge::sharedBridge()->openSettings();
}

void PaintPageLayer::onResponseNotified(KORVA_NotifyResponse* response) {
    if (response != nullptr && response->getResponse() == enNotifyPhotoPermissionGranted)
        buttonSaveCallback(nullptr);
}

// ---- the picture

engine::Image* PaintPageLayer::getScreenshot() {
    const int width = static_cast<int>(screenSize.width);
    const int height = static_cast<int>(screenSize.height);
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (target == nullptr) {
        ENGINE_LOG_ERROR(kTag, "no %dx%d target for the saved picture", width, height);
        return nullptr;
    }
    target->setPosition(screenSize.width / 2.0f, screenSize.height / 2.0f);
    target->begin();
    target->visitNode(background);
    target->visitNode(canvas);
    target->end();
    return target->readImage();
}

void PaintPageLayer::saveScreenshot() {
    const engine::RefPtr<engine::Image> picture(getScreenshot());
    if (!picture) return;
    KORVA_Bridge::sharedBridge()->takeScreenshot(picture->getMutableData(),
                                                 static_cast<long>(picture->getDataLen()),
                                                 picture->getWidth(), picture->getHeight());
}

bool PaintPageLayer::paintSaveToFile() {
    return canvas->saveRenderTexture();
}

void PaintPageLayer::reloadOutline() {
    canvas->setImageToPaint(outlineFile);
    canvas->setImageScale(pictureScale);
    canvas->setImagePosition(picturePosition);
    canvas->prepareRegions();
}

// ---- lifecycle and navigation

void PaintPageLayer::onEnterBackground(engine::Ref* /*sender*/) {
    // A second notice before the return would save the now empty canvas over the painting.
    if (m_paintingStored) return;
    // Storing the painting empties the canvas; a save still waiting for its box would then take a
    // picture without it, so it is taken now.
    if (getActionByTag(kPendingSaveTag) != nullptr) {
        while (getActionByTag(kPendingSaveTag) != nullptr) stopActionByTag(kPendingSaveTag);
        saveScreenshot();
    }
    m_paintingStored = paintSaveToFile();
}

void PaintPageLayer::onEnterForeground(engine::Ref* /*sender*/) {
    // Only a painting this page stored comes back: an older file must not replace the canvas.
    if (m_paintingStored) canvas->loadRenderTexture();
    m_paintingStored = false;
    reloadOutline();
}

void PaintPageLayer::buttonIndietroCallback(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaintPageLayer::pauseBtnBackClick(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaintPageLayer::onKeyReleased(engine::KeyCode code) {
    if (code == engine::KeyCode::Back) showPausePanel();
}
