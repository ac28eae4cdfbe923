/** @file PaintPageLayer.cpp Building the colouring page, the pens, the tool bar, saving and lifecycle. */
#include "game/PaintPageLayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/paint/KORVA_KeptPainting.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "KORVA/ui/KORVA_PopButtons.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "game/GameManager.h"
#include "game/PaintLayout.h"
#include "game/ScrollableMenu.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/family/FamilyPictures.h"

namespace keys = settings_keys;

namespace {
constexpr const char* kTag = "paint";
constexpr const char* kScreenName = "Paint Page";
constexpr const char* kBackground = "bg_paint.jpg";
constexpr const char* kBarWithMagic = "barra_dx2.png";
constexpr const char* kBarWithoutMagic = "barra_dx1.png";
constexpr const char* kMagicImage = "magic-icon-pressed.png";
constexpr const char* kMagicOverlayImage = "magic-icon.png";
constexpr const char* kEraseImage = "Eraser-icon.png";
constexpr const char* kSaveImage = "save.png";
constexpr const char* kUndoImage = "btn_undo.png";
constexpr const char* kRedoImage = "btn_redo.png";
constexpr const char* kPrintImage = "btn_print.png";
constexpr const char* kPensMoreImage = "pens_more.png";  ///< a chevron pointing up
constexpr const char* kPenSound = "tap2_fase1.mp3";
constexpr const char* kMagicSound = "sole.mp3";
constexpr const char* kBoxImage = "popupmessage.png";

constexpr float kFallbackPaintScale = 1.0f;  ///< for a picture whose layout file gives none
constexpr int kSlotsWithMagic = 6;           ///< brushes, magic, erase all, undo, redo, save
constexpr int kSlotsWithoutMagic = 5;
constexpr float kBarMargin = 0.1f;  ///< of the bar's height, under the buttons
constexpr float kBrushMenuSlotDivisor = 1.6f;
constexpr float kPensEntranceEaseRate = 2.0f;
constexpr float kArrowAtEndOpacity = 110.0f;  ///< an arrow with no more pens its way
constexpr float kBoxWidthLandscape = 40.0f;   ///< percent of the window width
constexpr float kBoxWidthPortrait = 60.0f;
constexpr float kBoxTextPercent = 50.0f;
constexpr float kSavingBoxSeconds = 3.0f;
constexpr int kSavingBoxTag = 0;
constexpr int kPendingSaveTag = 5501;  ///< the save waiting for its box
/// of the result box's height: the picture saved, above the text
constexpr float kResultPictureHeight = 0.3f;
constexpr float kResultPictureRise = 0.27f;  ///< its centre above the box's middle, of the box's height
constexpr float kResultTextDrop = 0.12f;     ///< the text below the middle, of the box's height
constexpr float kPrintButtonGap = 0.3f;      ///< beside the back button, of the back button's width
const engine::Color4F kPrintPaper(1.0f, 1.0f, 1.0f, 1.0f);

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

std::string PaintPageLayer::keptPaintingFile(int picture) {
    return picture_files::keptPainting(picture);
}

bool PaintPageLayer::hasKeptPainting(int picture) {
    return KORVA_KeptPainting(keptPaintingFile(picture)).exists();
}

engine::Rect PaintPageLayer::frameOfTheOldWindowSizedFiles(const engine::Size& window,
                                                           const engine::Size& outline, float paintScale,
                                                           int paintOffsetY) {
    // The rule the colouring page laid the picture out by when paintings were kept window-sized. It
    // stays as it was, whatever the page's layout becomes, for the files that rule placed.
    if (window.width <= 0.0f || window.height <= 0.0f || outline.width <= 0.0f || outline.height <= 0.0f)
        return engine::Rect();
    const float scale = outline.width / outline.height > window.width / window.height
                            ? window.width / outline.width * paintScale
                            : window.height / outline.height * paintScale;
    engine::Vec2 corner(window.width / 2.0f - outline.width * scale / 2.0f,
                        window.height / 2.0f - outline.height * scale / 2.0f);
    if (paintOffsetY != 0) corner.y += window.height * static_cast<float>(paintOffsetY) / 100.0f;
    return engine::Rect(corner.x, corner.y, outline.width * scale, outline.height * scale);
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
    m_keptFile = std::make_unique<KORVA_KeptPainting>(keptPaintingFile(m_picture));
    layout = FamilyPictures::isFamilyKey(m_picture) ? KORVA_PositionsObj::standard({})
                                                    : std::make_unique<KORVA_PositionsObj>(m_picture);
    if (!buildBackground() || !measurePicture() || !buildCanvas()) return false;
    if (!adoptKeptHistory()) restoreKeptPainting();
    buildBackButton();
    buildPrintButton();
    buildToolBar();
    buildPens();
    buildPenArrows();
    scheduleUpdate();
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
    // A family's line drawing has the outline the game made of it when it was added.
    outlineFile = FamilyPictures::isFamilyKey(m_picture) ? FamilyPictures::outlineFile(m_picture)
                                                         : picture_files::outlineImage(m_picture);
    // Measured through a sprite, so the texture the canvas shows is already in the cache.
    engine::Sprite* outline = engine::Sprite::create(outlineFile);
    if (outline == nullptr || outline->getContentSize().width <= 0.0f ||
        outline->getContentSize().height <= 0.0f) {
        ENGINE_LOG_ERROR(kTag, "no outline \"%s\": the colouring page cannot be built", outlineFile.c_str());
        return false;
    }
    m_outlineSize = outline->getContentSize();
    m_paintScaleOfLayout = layout->getPaintScale();
    if (m_paintScaleOfLayout <= 0.0f) {
        // Without a layout the picture would shrink to nothing; fitted to the screen it can still be
        // coloured.
        ENGINE_LOG_WARN(kTag, "picture %d has no paint scale: the outline fills the screen", m_picture);
        m_paintScaleOfLayout = kFallbackPaintScale;
    }
    layOut();
    pictureScale = m_layout->getPictureScale();
    picturePosition = m_layout->getPicturePosition();
    return true;
}

void PaintPageLayer::layOut() {
    m_stencilUsable = detectStencilSupport();
    PaintLayout::Pictures pictures;
    pictures.outline = m_outlineSize;
    pictures.paintScale = m_paintScaleOfLayout;
    pictures.paintOffsetY = layout->getPaintOffsetY();
    if (const engine::Sprite* pen = engine::Sprite::create(penImage(1))) pictures.pen = pen->getContentSize();
    if (const engine::Sprite* bar =
            engine::Sprite::create(m_stencilUsable ? kBarWithMagic : kBarWithoutMagic))
        pictures.bar = bar->getContentSize();
    // The back button (and the print button beside it) along the top, with its margin.
    pictures.topReserved = backButtonSide() * (kBackButtonMargin + 0.5f);
    pictures.colourPens = kColourPens;
    pictures.barSlots = m_stencilUsable ? kSlotsWithMagic : kSlotsWithoutMagic;
    m_layout = std::make_unique<PaintLayout>(screenSize, pictures);
}

bool PaintPageLayer::detectStencilSupport() const {
    // Magic mode clips inside the canvas's render target, so that is what is tried: a packed
    // depth24/stencil8 target either comes out complete with its stencil or not at all.
    const engine::RenderTexture* probe =
        engine::RenderTexture::create(1, 1, engine::RenderTexture::DepthStencil::Depth24Stencil8);
    return probe != nullptr && probe->hasStencil();
}

bool PaintPageLayer::buildCanvas() {
    canvas = KORVA_MaskedPaintNode::create(m_stencilUsable);
    if (canvas == nullptr) return false;
    if (FamilyPictures::isFamilyKey(m_picture))
        canvas->setOutlineRule(KORVA_MaskedPaintNode::OutlineRule::LineArt);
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

bool PaintPageLayer::adoptKeptHistory() {
    bool inFile = false;
    std::unique_ptr<KORVA_PaintHistory> history =
        GameManager::sharedInstance()->getPaintHistories().take(m_picture, inFile);
    if (!history || !canvas->adoptHistory(std::move(history))) return false;
    // Its painting is what the file holds, unless the file could not be written when the page was
    // left: then it is written again shortly.
    m_keptRevision = inFile ? canvas->getRevision() : canvas->getRevision() - 1;
    return true;
}

void PaintPageLayer::restoreKeptPainting() {
    const engine::Size outline = m_outlineSize;
    const KORVA_PositionsObj& pictureLayout = *layout;
    const KORVA_KeptPainting::Reading kept =
        m_keptFile->read(static_cast<int>(outline.width), static_cast<int>(outline.height),
                         [&outline, &pictureLayout](const engine::Size& window) {
                             // That page read the layout's scale for the window's shape, as this one does for
                             // its own.
                             float paintScale = pictureLayout.getPaintScaleFor(window);
                             if (paintScale <= 0.0f) paintScale = kFallbackPaintScale;
                             return frameOfTheOldWindowSizedFiles(window, outline, paintScale,
                                                                  pictureLayout.getPaintOffsetY());
                         });
    if (kept.painting && !canvas->drawPainting(kept.painting.get(), engine::Vec2::zero(), 1.0f))
        ENGINE_LOG_WARN(kTag, "kept painting of picture %d not shown", m_picture);
    // What the file holds is what the canvas shows: nothing to write until the child paints.
    m_keptRevision = canvas->getRevision();
}

bool PaintPageLayer::keepPainting() {
    if (canvas == nullptr) return false;
    if (canvas->getRevision() == m_keptRevision) return true;
    const uint64_t revision = canvas->getRevision();
    bool kept = false;
    if (canvas->isPaintingBlank()) {
        kept = m_keptFile->remove();
    } else {
        const engine::RefPtr<engine::Image> painting(canvas->readPainting());
        kept = painting && m_keptFile->write(*painting);
    }
    m_unkeptSeconds = 0.0f;
    if (!kept) {
        ENGINE_LOG_WARN(kTag, "painting of picture %d not kept", m_picture);
        // Tried again later, not every frame: each try reads the whole painting back.
        m_unkeptSeconds = -kKeepRetrySeconds;
        tellKeepingFailed();
        return false;
    }
    m_keptRevision = revision;
    m_keepFailureTold = false;
    return true;
}

void PaintPageLayer::tellKeepingFailed() {
    // Once until a write works again: the child is told, not nagged after every stroke.
    if (m_keepFailureTold || !isRunning()) return;
    m_keepFailureTold = true;
    showMessageBox(KORVA_LocalizedString("errorSaveImg", ""), 0.0f, "", false, false, kSavingBoxTag);
}

void PaintPageLayer::keepPaintingSoon(float dt) {
    if (canvas == nullptr || canvas->getRevision() == m_keptRevision) {
        m_unkeptSeconds = 0.0f;
        return;
    }
    m_unkeptSeconds += dt;
    // Written once the finger is up and the change has settled, or at the latest after a while of
    // painting on: a tab closed or a battery gone then loses a moment, never a picture.
    const bool settled = !canvas->isStrokeUnderWay() && m_unkeptSeconds >= kKeepAfterSeconds;
    if (settled || m_unkeptSeconds >= kKeepAtLatestSeconds) keepPainting();
}

void PaintPageLayer::buildBackButton() {
    m_backButton = createBackButton(KORVA_Selector(this, &PaintPageLayer::buttonIndietroCallback));
    if (m_backButton == nullptr) return;
    addChild(m_backButton, kBackButtonZOrder);
}

void PaintPageLayer::buildPrintButton() {
    // Printing leaves the app: only where the device can print, and only past the parental gate.
    if (m_backButton == nullptr || !KORVA_Bridge::sharedBridge()->canPrintPicture()) return;
    m_printButton = KORVA_KidsControlButton2::create(kPrintImage);
    if (m_printButton == nullptr) return;
    const engine::Size back = scaledSize(m_backButton);
    m_printButton->setScale(back.height / m_printButton->getContentSize().height);
    m_printButton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_printButton->setPosition(m_backButton->getPositionX() + back.width * (1.0f + kPrintButtonGap),
                               m_backButton->getPositionY());
    m_printButton->setSelectorRelease(this, &PaintPageLayer::buttonPrintCallback, false);
    addChild(m_printButton, kBackButtonZOrder);
}

void PaintPageLayer::buildToolBar() {
    m_toolBar = engine::Sprite::create(m_stencilUsable ? kBarWithMagic : kBarWithoutMagic);
    if (m_toolBar == nullptr) {
        ENGINE_LOG_WARN(kTag, "no tool bar: brushes, magic, erase and save are not offered");
        return;
    }
    const float t = m_layout->getBarScale();
    m_toolBar->setAnchorPoint(m_layout->getBarAnchor());
    m_toolBar->setScale(t);
    m_toolBar->setPosition(m_layout->getBarPosition());
    addChild(m_toolBar, kToolBarZOrder);
    swallowTouchesOnToolBar();

    // Slot width and margin in the bar's own units, whole units as the bar was drawn.
    const int slots = m_stencilUsable ? kSlotsWithMagic : kSlotsWithoutMagic;
    const engine::Size bar = m_toolBar->getContentSize();
    const float u = std::trunc(bar.width / static_cast<float>(slots));
    const float v = std::trunc(bar.height * kBarMargin);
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
    m_undoButton = addBarButton(KORVA_Button::create(kUndoImage), u, v, &PaintPageLayer::buttonUndoCallback);
    m_redoButton = addBarButton(KORVA_Button::create(kRedoImage), u, v, &PaintPageLayer::buttonRedoCallback);
    updateHistoryButtons();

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
    if (face > 0.0f) m_brushMenu->setScale(m_layout->getBarButtonHeight() / face);
    m_brushMenu->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Right-aligned in the first slot and level with the other buttons, which stand on the bar's margin.
    const float half = m_brushMenu->getContentSize().width * m_brushMenu->getScale() / 2.0f;
    m_brushMenu->setPosition(std::min(slotWidth / kBrushMenuSlotDivisor, slotWidth - half),
                             m_layout->getBarButtonHeight() / 2.0f + margin);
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
    button->setScale(m_layout->getBarButtonHeight() / button->getContentSize().height);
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

    const PaintLayout::Pens& at = m_layout->getPens();
    pensMenu = makePenMenu(colours, at.start, at.clip);
    if (pensMenu == nullptr) return;
    pensMenu->setItemsShown(at.shown);
    // The page with the pen the child starts with.
    pensMenu->showPageOf(kFirstPen - 1);
    addChild(pensMenu, kPenMenuZOrder);
    if (eraser != nullptr) {
        eraserMenu = makePenMenu({eraser}, at.eraserStart, at.eraserClip);
        if (eraserMenu != nullptr) {
            eraserMenu->setScrollable(false);
            addChild(eraserMenu, kPenMenuZOrder);
        }
    }
    startPensEntrance();
}

ScrollableMenu* PaintPageLayer::makePenMenu(const std::vector<engine::MenuItemImage*>& pens,
                                            const engine::Vec2& start, const engine::Rect& clip) {
    const PaintLayout::Pens& at = m_layout->getPens();
    for (engine::MenuItemImage* pen : pens) pen->setRotation(at.rotation);
    ScrollableMenu* menu = ScrollableMenu::createWithArray(pens);
    if (menu == nullptr) return nullptr;
    if (at.row)
        menu->alignHorizontally(at.pitch);
    else
        menu->alignVertically(at.pitch);
    menu->setScale(at.scale);
    menu->setStartPosition(start.x, start.y);
    menu->setScissorRect(clip);
    return menu;
}

void PaintPageLayer::buildPenArrows() {
    if (pensMenu == nullptr) return;
    // Arrows beside the page of pens turn it; each is dimmed once no pen is left its way.
    for (const bool forward : {false, true}) {
        const PaintLayout::Arrow& at = forward ? m_layout->getArrowOn() : m_layout->getArrowBack();
        KORVA_Button* arrow = KORVA_Button::create(kPensMoreImage);
        if (arrow == nullptr) return;
        arrow->setScale(at.side / arrow->getContentSize().height);
        arrow->setRotation(at.rotation);
        arrow->setPosition(at.centre);
        arrow->setSelectorRelease(
            this, forward ? &PaintPageLayer::pensOnCallback : &PaintPageLayer::pensBackCallback);
        addChild(arrow, kPenMenuZOrder + 1);
        (forward ? m_pensOn : m_pensBack) = arrow;
    }
    updatePenArrows();
}

void PaintPageLayer::pensBackCallback(engine::Ref* /*sender*/) {
    // The pens gliding past are what the finger sees and hears nothing of: a choice has its sound.
    if (pensMenu != nullptr) pensMenu->scrollPages(-1);
}

void PaintPageLayer::pensOnCallback(engine::Ref* /*sender*/) {
    if (pensMenu != nullptr) pensMenu->scrollPages(1);
}

void PaintPageLayer::updatePenArrows() {
    if (pensMenu == nullptr) return;
    for (KORVA_Button* arrow : {m_pensBack, m_pensOn}) {
        if (arrow == nullptr) continue;
        const bool more = pensMenu->hasMore(arrow == m_pensOn);
        arrow->setOpacity(more ? 255 : static_cast<uint8_t>(kArrowAtEndOpacity));
    }
}

void PaintPageLayer::update(float dt) {
    updatePenArrows();
    updateHistoryButtons();
    keepPaintingSoon(dt);
    // The histories of all pictures share one budget: the others' oldest steps go first.
    GameManager::sharedInstance()->getPaintHistories().keepWithinBudget(canvas->getHistory());
}

void PaintPageLayer::updateHistoryButtons() {
    if (m_undoButton != nullptr)
        m_undoButton->setOpacity(canvas->canUndoPaint() ? 255 : static_cast<uint8_t>(kDisabledButtonOpacity));
    if (m_redoButton != nullptr)
        m_redoButton->setOpacity(canvas->canRedoPaint() ? 255 : static_cast<uint8_t>(kDisabledButtonOpacity));
}

void PaintPageLayer::startPensEntrance() {
    // The pens glide in along their column or row from beyond the screen's far edge.
    const engine::Vec2 rest = pensMenu->getPosition();
    const engine::Vec2 from = m_layout->getPens().row ? engine::Vec2(screenSize.width, rest.y)
                                                      : engine::Vec2(rest.x, screenSize.height);
    pensMenu->runAction(engine::Sequence::create(
        engine::Place::create(from),
        engine::EaseInOut::create(engine::MoveTo::create(kPenEntranceSeconds, rest), kPensEntranceEaseRate)));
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

void PaintPageLayer::takeOver(const PaintPageLayer& old) {
    if (old.m_picture != m_picture) return;
    if (pensMenu != nullptr && old.currentPen >= 1 && old.currentPen <= kColourPens) {
        pensMenu->stopAllActions();  // the entrance: the pens are where they were
        pensMenu->showPageOf(old.currentPen - 1);
    }
    if (engine::MenuItemImage* pen = getPen(old.currentPen)) selectedPen(pen, false);
    const KORVA_Button* brush = old.m_brushMenu != nullptr ? old.m_brushMenu->getActiveButton() : nullptr;
    if (brush != nullptr && m_brushMenu != nullptr) {
        if (KORVA_Button* same = m_brushMenu->getButton(brush->getTag())) {
            m_brushMenu->setActiveButton(same);
            selectNewBrush(same);
        }
    }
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

    // Out of its column or row towards the picture; the previous one back in line.
    const engine::Vec2 slide = m_layout->getPens().slide;
    const bool row = m_layout->getPens().row;
    item->stopAllActions();
    item->runAction(
        engine::MoveTo::create(kPenSlideSeconds, row ? engine::Vec2(item->getPositionX(), slide.y)
                                                     : engine::Vec2(slide.x, item->getPositionY())));
    if (previous != nullptr) {
        previous->stopAllActions();
        previous->runAction(
            engine::MoveTo::create(kPenSlideSeconds, row ? engine::Vec2(previous->getPositionX(), 0.0f)
                                                         : engine::Vec2(0.0f, previous->getPositionY())));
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
    KORVA_MessageBox* box = KORVA_MessageBox::create(
        KORVA_LocalizedString(textKey, ""), kBoxImage, width, KORVA_MessageBox::kOkImage,
        KORVA_MessageBox::kCancelImage, kBoxTextPercent, kBoxTextPercent);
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
    // A fresh page: the kept painting goes now, not only when the page is left.
    keepPainting();
}

void PaintPageLayer::buttonUndoCallback(engine::Ref* /*sender*/) {
    if (canvas->undoPaint()) audio()->playEffect(kPenSound);
    updateHistoryButtons();
}

void PaintPageLayer::buttonRedoCallback(engine::Ref* /*sender*/) {
    if (canvas->redoPaint()) audio()->playEffect(kPenSound);
    updateHistoryButtons();
}

void PaintPageLayer::buttonPrintCallback(engine::Ref* /*sender*/) {
    const engine::RefPtr<engine::Image> page(getPicturePage());
    if (!page) {
        showPrintOutcome(KORVA_Bridge::PrintOutcome());
        return;
    }
    const std::string title = KORVA_LocalizedString("printTitle", "");
    // The answer may come a moment later, when the page may be gone: it holds the page till then.
    const engine::RefPtr<PaintPageLayer> self(this);
    KORVA_Bridge::sharedBridge()->printPicture(
        page->getData(), page->getWidth(), page->getHeight(), title,
        [self](const KORVA_Bridge::PrintOutcome& outcome) { self->showPrintOutcome(outcome); });
}

void PaintPageLayer::showPrintOutcome(const KORVA_Bridge::PrintOutcome& outcome) {
    m_lastPrintOutcome = outcome;
    if (!isRunning()) return;
    using Result = KORVA_Bridge::PrintOutcome::Result;
    if (outcome.result == Result::Opened) {
        const std::string text = KORVA_LocalizedString("printOpened", "");
        showMessageBox(text.c_str(), kResultBoxSeconds, text.c_str(), false, false, kSavingBoxTag);
        return;
    }
    // A failure, or a folder to find the page in: both wait for the OK, to be read.
    const std::string text =
        outcome.result == Result::Written
            ? std::string(KORVA_LocalizedString("printWaitsIn", "")) + "\n" + outcome.folder
            : std::string(KORVA_LocalizedString("errorPrint", ""));
    showMessageBox(text.c_str(), 0.0f, "", false, false, kSavingBoxTag);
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

engine::Image* PaintPageLayer::renderPicture(bool onPaper) {
    // The picture at its own size, whatever the window: what is saved and printed never changes
    // with the shape the child happened to paint in.
    const int width = static_cast<int>(m_outlineSize.width);
    const int height = static_cast<int>(m_outlineSize.height);
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (target == nullptr) {
        ENGINE_LOG_ERROR(kTag, "no %dx%d target for the picture", width, height);
        return nullptr;
    }
    canvas->settlePaint();
    if (onPaper && background != nullptr) {
        // The paper behind the picture, as much of it as covers the picture, centred.
        engine::Sprite* paper = engine::Sprite::createWithTexture(background->getTexture());
        const engine::Size size = paper->getContentSize();
        paper->setScale(std::max(width / size.width, height / size.height));
        paper->setPosition(width / 2.0f, height / 2.0f);
        target->beginWithClear(kPrintPaper);
        target->visitNode(paper);
    } else {
        target->beginWithClear(kPrintPaper);
    }
    engine::Sprite* painting = engine::Sprite::createWithTexture(canvas->getRenderTexture()->getTexture());
    painting->setFlippedY(true);  // a render target's rows run from the bottom
    painting->setAnchorPoint(engine::Vec2::zero());
    target->visitNode(painting);
    if (const engine::Sprite* shown = canvas->getOutlineSprite()) {
        engine::Sprite* outline = engine::Sprite::createWithTexture(shown->getTexture());
        outline->setAnchorPoint(engine::Vec2::zero());
        target->visitNode(outline);
    }
    target->end();
    return target->readImage();
}

engine::Image* PaintPageLayer::getScreenshot() {
    return renderPicture(true);
}

engine::Image* PaintPageLayer::getPicturePage() {
    return renderPicture(false);
}

void PaintPageLayer::saveScreenshot() {
    const engine::RefPtr<engine::Image> picture(getScreenshot());
    if (!picture) {
        showSaveResult(false, nullptr);
        return;
    }
    const bool saved = KORVA_Bridge::sharedBridge()->savePictureToGallery(
        picture->getMutableData(), static_cast<long>(picture->getDataLen()), picture->getWidth(),
        picture->getHeight());
    showSaveResult(saved, picture.get());
}

void PaintPageLayer::showSaveResult(bool saved, engine::Image* picture) {
    if (!saved) {
        // With an OK button: a failure must be read, not missed.
        showMessageBox(KORVA_LocalizedString("errorSaveImg", ""), 0.0f, "", false, false, kSavingBoxTag);
        return;
    }
    const std::string text = KORVA_LocalizedString("imageSaved", "");
    showMessageBox(text.c_str(), kResultBoxSeconds, text.c_str(), false, false, kSavingBoxTag);
    KORVA_MessageBox* box = mbox;
    engine::Texture2D* texture = picture != nullptr ? engine::Texture2D::createWithImage(picture) : nullptr;
    engine::Sprite* thumbnail = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (box == nullptr || box->getBoxPanel() == nullptr || thumbnail == nullptr) return;
    // The picture just saved, small, above the words: the child sees what went where.
    const engine::Size panel = box->getBoxSize();
    engine::Node* face = box->getBoxPanel();
    thumbnail->setScale(kResultPictureHeight * face->getContentSize().height /
                        thumbnail->getContentSize().height);
    thumbnail->setPosition(face->getContentSize().width / 2.0f,
                           face->getContentSize().height * (0.5f + kResultPictureRise));
    face->addChild(thumbnail);
    if (KORVA_LabelTTF* label = box->getLabel())
        label->setPositionY(label->getPositionY() - kResultTextDrop * panel.height);
}

// ---- lifecycle and navigation

void PaintPageLayer::onEnterBackground(engine::Ref* /*sender*/) {
    // The app may be ended while away (closing the window and the tab come this way too): the
    // picture's own file keeps the painting, in its own pixels, for the next visit or launch. The
    // canvas keeps it too, so nothing needs bringing back on the return.
    keepPainting();
    // A save still waiting for its box would be lost with the app: it is taken now.
    if (getActionByTag(kPendingSaveTag) != nullptr) {
        while (getActionByTag(kPendingSaveTag) != nullptr) stopActionByTag(kPendingSaveTag);
        saveScreenshot();
    }
}

void PaintPageLayer::buttonIndietroCallback(engine::Ref* /*sender*/) {
    keepPainting();
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaintPageLayer::pauseBtnBackClick(engine::Ref* /*sender*/) {
    keepPainting();
    runScene(SceneMainMenu, true, TransitionCurtain);
}

void PaintPageLayer::shelveWork() {
    const bool kept = keepPainting();
    if (!m_historyShelved && canvas != nullptr) {
        m_historyShelved = true;
        GameManager::sharedInstance()->getPaintHistories().put(m_picture, canvas->takeHistory(), kept);
    }
}

void PaintPageLayer::onExit() {
    // However the page is left, the painting stays; written already unless it changed since. Its
    // undo history waits for the picture's next visit in this run.
    shelveWork();
    KORVA_PageLayer::onExit();
}

void PaintPageLayer::onKeyPressed(engine::KeyCode code) {
    // Shortcuts act as their key goes down, whatever is let go first.
    if (code == engine::KeyCode::Undo) buttonUndoCallback(nullptr);
    if (code == engine::KeyCode::Redo) buttonRedoCallback(nullptr);
}

void PaintPageLayer::onKeyReleased(engine::KeyCode code) {
    if (code == engine::KeyCode::Back) showPausePanel();
}
