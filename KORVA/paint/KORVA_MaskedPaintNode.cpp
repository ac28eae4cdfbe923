/** @file KORVA_MaskedPaintNode.cpp The colouring surface: painting, outline, magic-mode stencil. */
#include "KORVA/paint/KORVA_MaskedPaintNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "KORVA/paint/KORVA_LineArtRegions.h"
#include "engine/action/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"

namespace {

const char* const kLogTag = "paint";
/// One pixel in from the lower-left corner: always on the board around the drawing.
const engine::Vec2 kBoardPoint(1.0f, 1.0f);
const engine::Color4B kOpaque(0, 0, 0, 255);
const engine::Color4B kClear(0, 0, 0, 0);
const engine::Color4F kTransparent(0.0f, 0.0f, 0.0f, 0.0f);
/// The outline files are RGBA.
constexpr int32_t kOutlineBytesPerPixel = 4;
/// Area id the board receives, being found before any other region.
constexpr int kBoardAreaId = 1;
/// Regions whose mask covers at least this many pixels get it drawn during the preparation: a
/// smaller one is built at its first touch well within a frame.
constexpr int64_t kPreparedMaskPixels = 512 * 512;
/// The masks drawn beforehand take at most this many bytes per pixel of the picture (one byte a
/// mask pixel): four full-size masks, the memory the pixels of the picture itself would take.
constexpr int64_t kPreparedMaskBudgetPerPixel = 4;
const char* const kUploadKey = "uploadPreparedMasks";
/// Pixels added around a stroke's stamps: linear filtering of the stamp reaches one pixel further.
constexpr float kStrokeBoundsMargin = 2.0f;
constexpr size_t kBytesPerPixel = 4;
/// History tiles compressed per frame: about a millisecond's work, so a whole canvas is packed
/// within a second of the stroke.
constexpr size_t kTilesPackedPerFrame = 24;

engine::Renderer& renderer() {
    return engine::Stage::sharedInstance().getRenderer();
}

}  // namespace

/// What the background worker makes of an outline file: its regions and the masks of the large ones.
struct PreparedOutline {
    struct Mask {
        int32_t label;
        bool inverted;
        std::vector<uint8_t> coverage;
    };
    std::unique_ptr<KORVA_OutlineRegions> regions;
    std::vector<Mask> masks;
};

namespace {

/// Runs on the background worker: reads and decodes the picture, labels it, draws the large masks.
void prepareOutline(const std::string& path, bool withBoard, bool lineArt, PreparedOutline& out) {
    engine::Image* image = new engine::Image();
    if (image->initWithImageFile(path)) {
        out.regions = lineArt ? KORVA_LineArtRegions::find(image->getWidth(), image->getHeight(),
                                                           kOutlineBytesPerPixel, image->getData())
                              : KORVA_OutlineRegions::find(image->getWidth(), image->getHeight(),
                                                           kOutlineBytesPerPixel, image->getData());
    }
    image->release();
    if (!out.regions) return;
    const KORVA_OutlineRegions& regions = *out.regions;
    int64_t budget = static_cast<int64_t>(regions.width()) * regions.height() * kPreparedMaskBudgetPerPixel;
    // The board is asked for at once, and the reverse of the others: paint may go everywhere but it.
    const int32_t board = regions.labelAt(static_cast<int32_t>(kBoardPoint.x),
                                          regions.height() - static_cast<int32_t>(kBoardPoint.y));
    if (withBoard && board != 0 && regions.region(board).pixels >= 2) {
        out.masks.push_back({board, true, regions.coverage(board, true)});
        budget -= regions.region(board).boxPixels();
    }
    std::vector<int32_t> large;
    for (int32_t label = 1; label <= regions.regionCount(); ++label) {
        const KORVA_OutlineRegions::Region& r = regions.region(label);
        if (label != board && r.pixels >= 2 && r.boxPixels() >= kPreparedMaskPixels) large.push_back(label);
    }
    std::sort(large.begin(), large.end(), [&regions](int32_t a, int32_t b) {
        return regions.region(a).boxPixels() > regions.region(b).boxPixels();
    });
    for (const int32_t label : large) {
        const int64_t size = regions.region(label).boxPixels();
        if (size > budget) continue;
        out.masks.push_back({label, false, regions.coverage(label, false)});
        budget -= size;
    }
}

}  // namespace

KORVA_MaskedPaintNode* KORVA_MaskedPaintNode::create(bool stencil) {
    auto* canvas = new (std::nothrow) KORVA_MaskedPaintNode();
    if (canvas == nullptr) return nullptr;
    if (!canvas->init(stencil)) {
        canvas->release();
        return nullptr;
    }
    canvas->autorelease();
    return canvas;
}

bool KORVA_MaskedPaintNode::init(bool stencil) {
    stencilEnabled = stencil;
    // Until an outline names the picture's size, the canvas is the window's.
    const engine::Size window = engine::Stage::sharedInstance().getWinSize();
    if (!makeCanvasTexture(static_cast<int>(window.width), static_cast<int>(window.height))) return false;

    emptyStencil = engine::Node::create();

    engine::ClippingNode* clip = engine::ClippingNode::create();
    clip->setAnchorPoint(engine::Vec2::zero());
    clip->setPosition(engine::Vec2::zero());
    clip->setAlphaThreshold(kMaskAlphaThreshold);
    clipNode = clip;

    brushNode = KORVA_PaintNode::create();
    if (brushNode == nullptr) return false;
    brushNode->setAnchorPoint(engine::Vec2::zero());
    brushNode->setPosition(engine::Vec2::zero());
    brushNode->setDisableDispatcher(true);
    // Stamps are measured in the picture's pixels, which the canvas's own scale brings to the screen.
    brushNode->setBrushScale(1.0f);
    clip->addChild(brushNode);

    engine::OneByOneTouchListener* listener = engine::OneByOneTouchListener::create();
    listener->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
    m_listener = listener;

    setPaintModality(paintFree);
    return true;
}

bool KORVA_MaskedPaintNode::makeCanvasTexture(int width, int height) {
    engine::RenderTexture* texture =
        engine::RenderTexture::create(width, height,
                                      stencilEnabled ? engine::RenderTexture::DepthStencil::Depth24Stencil8
                                                     : engine::RenderTexture::DepthStencil::None);
    if (texture == nullptr) {
        ENGINE_LOG_ERROR(kLogTag, "no canvas texture of %dx%d", width, height);
        return false;
    }
    if (canvasTexture) removeChild(canvasTexture.get(), true);
    canvasTexture = texture;
    // Shown exactly where the outline is: the same corner, the same scale.
    texture->setAnchorPoint(engine::Vec2::zero());
    texture->setPosition(imagePosition);
    texture->setScale(m_imageScale);
    addChild(texture, kCanvasZOrder);
    m_history = std::make_unique<KORVA_PaintHistory>(
        width, height, m_history ? m_history->getBudgetBytes() : KORVA_PaintHistory::kDefaultBudgetBytes);
    m_strokeHasBounds = false;
    ++m_revision;
    return true;
}

KORVA_MaskedPaintNode::~KORVA_MaskedPaintNode() {
    engine::BackgroundWorker::sharedInstance().cancel(m_preparation);
    if (m_listening) engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_listener.get());
}

void KORVA_MaskedPaintNode::onEnter() {
    engine::Node::onEnter();
    if (disableDispatcher || m_listening) return;
    m_listening = engine::Stage::sharedInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        m_listener.get(), this);
}

void KORVA_MaskedPaintNode::onExit() {
    if (m_listening) engine::Stage::sharedInstance().getEventDispatcher().removeListener(m_listener.get());
    m_listening = false;
    engine::Node::onExit();
}

// ---- picture

void KORVA_MaskedPaintNode::setImageToPaint(const std::string& file) {
    removeChildByTag(kOutlineTag);
    outlineSprite = engine::Sprite::create(file);
    if (outlineSprite != nullptr) {
        outlineSprite->setAnchorPoint(engine::Vec2::zero());
        outlineSprite->setPosition(imagePosition);
        outlineSprite->setScale(m_imageScale);
        addChild(outlineSprite, kOutlineZOrder, kOutlineTag);
        // The painting lives in the picture's own pixels, whatever the window.
        const engine::Texture2D* picture = outlineSprite->getTexture();
        const int width = picture->getPixelsWide();
        const int height = picture->getPixelsHigh();
        if (width != canvasTexture->getPixelsWide() || height != canvasTexture->getPixelsHigh())
            makeCanvasTexture(width, height);
    } else {
        ENGINE_LOG_WARN(kLogTag, "outline '%s' missing: free painting only", file.c_str());
    }

    // A new picture, a new fill: its masks go with the old one, whatever a late preparation brings.
    engine::BackgroundWorker::sharedInstance().cancel(m_preparation);
    m_preparation = engine::BackgroundWorker::kNoTicket;
    unschedule(kUploadKey);
    regionFill = std::make_unique<KORVA_FloodFill>();
    m_boardFound = false;
    m_regionsAdopted = false;
    m_masksUploaded = false;
    // The regions are found from a private decoded copy, never from what is shown.
    outlineImage = nullptr;
    m_outlinePath = engine::FileUtils::sharedInstance().fullPathForFilename(file);
}

void KORVA_MaskedPaintNode::prepareRegions() {
    if (m_outlinePath.empty() || m_regionsAdopted || m_preparation != engine::BackgroundWorker::kNoTicket)
        return;
    auto prepared = std::make_shared<PreparedOutline>();
    const std::string path = m_outlinePath;
    const bool withBoard = stencilEnabled;
    const bool lineArt = m_outlineRule == OutlineRule::LineArt;
    m_preparation = engine::BackgroundWorker::sharedInstance().post(
        [path, withBoard, lineArt, prepared] { prepareOutline(path, withBoard, lineArt, *prepared); },
        [this, prepared] { adoptPreparedRegions(prepared); });
}

bool KORVA_MaskedPaintNode::isReadyToTouch() const {
    return m_outlinePath.empty() || (m_regionsAdopted && m_masksUploaded);
}

void KORVA_MaskedPaintNode::finishPreparing() {
    if (m_regionsAdopted) return;
    prepareRegions();
    engine::BackgroundWorker::sharedInstance().finishNow(m_preparation);
}

void KORVA_MaskedPaintNode::adoptPreparedRegions(std::shared_ptr<PreparedOutline> prepared) {
    m_preparation = engine::BackgroundWorker::kNoTicket;
    m_regionsAdopted = true;
    if (!prepared->regions) {
        ENGINE_LOG_WARN(kLogTag, "outline '%s' unreadable: free painting only", m_outlinePath.c_str());
        m_masksUploaded = true;
        return;
    }
    regionFill->setup(std::move(prepared->regions));
    for (PreparedOutline::Mask& mask : prepared->masks)
        regionFill->adoptCoverage(mask.label, mask.inverted, std::move(mask.coverage));
    if (stencilEnabled) {
        // Found first, the board always takes area id 1; its mask is the reverse of the others'.
        m_boardFound = regionFill->startFilling(kBoardPoint, kClear, kOpaque) != nullptr;
        if (!m_boardFound) ENGINE_LOG_INFO(kLogTag, "'%s' has no board region", m_outlinePath.c_str());
    }
    // The others one a frame, from the next: each is a copy of up to the picture's size.
    schedule([this](float) { uploadPreparedMasks(); }, kUploadKey);
}

void KORVA_MaskedPaintNode::uploadPreparedMasks() {
    if (regionFill->uploadNextCoverage()) return;
    m_masksUploaded = true;
    unschedule(kUploadKey);
}

void KORVA_MaskedPaintNode::setImageScale(float scale) {
    if (scale <= 0.0f) return;
    m_imageScale = scale;
    if (outlineSprite != nullptr) outlineSprite->setScale(scale);
    canvasTexture->setScale(scale);
}

void KORVA_MaskedPaintNode::setImagePosition(const engine::Vec2& point) {
    imagePosition = point;
    if (outlineSprite != nullptr) outlineSprite->setPosition(point);
    canvasTexture->setPosition(point);
}

engine::Vec2 KORVA_MaskedPaintNode::pictureOfScreen(const engine::Vec2& screen) const {
    return (convertToNodeSpace(screen) - imagePosition) * (1.0f / m_imageScale);
}

engine::Vec2 KORVA_MaskedPaintNode::screenOfPicture(const engine::Vec2& picture) const {
    return convertToWorldSpace(imagePosition + picture * m_imageScale);
}

bool KORVA_MaskedPaintNode::isOnPicture(const engine::Vec2& picture) const {
    return picture.x >= 0.0f && picture.y >= 0.0f &&
           picture.x < static_cast<float>(canvasTexture->getPixelsWide()) &&
           picture.y < static_cast<float>(canvasTexture->getPixelsHigh());
}

void KORVA_MaskedPaintNode::setPaintModality(enPaintModality mode) {
    clipNode->setInverted(false);
    paintModality = mode;
    // The empty stencil inverted lets every stroke through. Masked mode keeps whatever stencil is
    // in force: every touch there picks its region's mask before the brush starts.
    if (mode == paintFree) {
        clipNode->setInverted(true);
        clipNode->setStencil(emptyStencil.get());
    }
}

void KORVA_MaskedPaintNode::clearPaint() {
    settlePaint();
    // The whole canvas becomes transparent: the step needs no read-back to know it.
    m_history->record({0, 0, m_history->getWidth(), m_history->getHeight()}, nullptr);
    canvasTexture->clear(kTransparent);
    ++m_revision;
}

// ---- history

void KORVA_MaskedPaintNode::growStrokeBounds() {
    const std::vector<engine::Vec2>& points = brushNode->getPoints();
    if (points.empty()) return;
    // The clipping node has no parent: its brush node's world space is the canvas's pixel space.
    const engine::AffineTransform toCanvas = brushNode->getNodeToWorldTransform();
    const float reach = brushNode->getStampPixels() / 2.0f + kStrokeBoundsMargin;
    for (const engine::Vec2& point : points) {
        const engine::Vec2 at = toCanvas.apply(point);
        const engine::Rect stamp(at.x - reach, at.y - reach, 2.0f * reach, 2.0f * reach);
        m_strokeBounds = m_strokeHasBounds ? m_strokeBounds.unionWithRect(stamp) : stamp;
        m_strokeHasBounds = true;
    }
}

void KORVA_MaskedPaintNode::commitStroke() {
    if (!m_strokeHasBounds) return;
    m_strokeHasBounds = false;
    ++m_revision;
    const int left = static_cast<int>(std::floor(m_strokeBounds.getMinX()));
    const int bottom = static_cast<int>(std::floor(m_strokeBounds.getMinY()));
    const int right = static_cast<int>(std::ceil(m_strokeBounds.getMaxX()));
    const int top = static_cast<int>(std::ceil(m_strokeBounds.getMaxY()));
    const KORVA_PaintHistory::Region region =
        m_history->tileAligned({left, bottom, right - left, top - bottom});
    if (region.isEmpty()) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(region.width) * region.height * kBytesPerPixel);
    if (!canvasTexture->readRawRegion(region.x, region.y, region.width, region.height, pixels.data())) {
        ENGINE_LOG_WARN(kLogTag, "stroke not read back: it cannot be undone");
        return;
    }
    m_history->record(region, pixels.data());
}

void KORVA_MaskedPaintNode::settlePaint() {
    if (!m_stepEnding) return;
    draw(renderer(), getNodeToWorldTransform());
    renderer().render();
}

bool KORVA_MaskedPaintNode::isPaintingBlank() {
    settlePaint();
    return m_history->isBlank();
}

std::unique_ptr<KORVA_PaintHistory> KORVA_MaskedPaintNode::takeHistory() {
    settlePaint();
    std::unique_ptr<KORVA_PaintHistory> taken = std::move(m_history);
    m_history =
        std::make_unique<KORVA_PaintHistory>(taken->getWidth(), taken->getHeight(), taken->getBudgetBytes());
    m_history->reset(taken->getPixels());
    return taken;
}

bool KORVA_MaskedPaintNode::adoptHistory(std::unique_ptr<KORVA_PaintHistory> history) {
    if (!history || history->getWidth() != m_history->getWidth() ||
        history->getHeight() != m_history->getHeight())
        return false;
    settlePaint();
    if (!history->unpackMirror()) ENGINE_LOG_WARN(kLogTag, "a kept history did not unpack: it starts blank");
    history->setBudgetBytes(m_history->getBudgetBytes());
    m_history = std::move(history);
    // The painting is the history's mirror, exactly as it was left; queued drawing (the new
    // texture's first clear) runs first, or it would wipe the upload.
    renderer().render();
    uploadRows({0, 0, m_history->getWidth(), m_history->getHeight()});
    ++m_revision;
    return true;
}

engine::Image* KORVA_MaskedPaintNode::readPainting() {
    settlePaint();
    engine::Image* painting = canvasTexture->readImage();
    if (painting == nullptr) ENGINE_LOG_WARN(kLogTag, "the painting could not be read back");
    return painting;
}

void KORVA_MaskedPaintNode::uploadRows(const KORVA_PaintHistory::Region& rows) {
    const uint8_t* first = m_history->getPixels() + static_cast<size_t>(rows.y) * rows.width * kBytesPerPixel;
    if (!canvasTexture->writeRawRegion(0, rows.y, rows.width, rows.height, first))
        ENGINE_LOG_WARN(kLogTag, "canvas rows %d-%d not restored", rows.y, rows.y + rows.height);
}

bool KORVA_MaskedPaintNode::undoPaint() {
    // A finger still painting would lay its next stamps over the restored pixels.
    if (m_strokeTouches > 0) return false;
    settlePaint();
    const KORVA_PaintHistory::Region rows = m_history->undo();
    if (rows.isEmpty()) return false;
    uploadRows(rows);
    ++m_revision;
    return true;
}

bool KORVA_MaskedPaintNode::redoPaint() {
    if (m_strokeTouches > 0) return false;
    settlePaint();
    const KORVA_PaintHistory::Region rows = m_history->redo();
    if (rows.isEmpty()) return false;
    uploadRows(rows);
    ++m_revision;
    return true;
}

void KORVA_MaskedPaintNode::resyncHistory(bool dropSteps) {
    renderer().render();
    std::vector<uint8_t> pixels(static_cast<size_t>(m_history->getWidth()) * m_history->getHeight() *
                                kBytesPerPixel);
    if (!canvasTexture->readRawRegion(0, 0, m_history->getWidth(), m_history->getHeight(), pixels.data())) {
        // Without the canvas's pixels the old steps would paint stale tiles back: start afresh.
        ENGINE_LOG_WARN(kLogTag, "canvas not read back: its history starts again");
        m_history->reset(nullptr);
        return;
    }
    if (dropSteps) {
        m_history->reset(pixels.data());
    } else {
        m_history->resync(pixels.data());
    }
}

bool KORVA_MaskedPaintNode::drawPainting(engine::Image* picture, const engine::Vec2& origin, float scale) {
    engine::Texture2D* texture = picture != nullptr ? engine::Texture2D::createWithImage(picture) : nullptr;
    engine::Sprite* sprite = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (sprite == nullptr || scale <= 0.0f) return false;
    settlePaint();
    sprite->setAnchorPoint(engine::Vec2::zero());
    sprite->setPosition(origin);
    sprite->setScale(scale);
    canvasTexture->beginWithClear(kTransparent);
    canvasTexture->visitNode(sprite);
    canvasTexture->end();
    resyncHistory(true);
    ++m_revision;
    return true;
}

engine::Node* KORVA_MaskedPaintNode::getCurrentStencil() const {
    return clipNode->getStencil();
}
bool KORVA_MaskedPaintNode::isStencilInverted() const {
    return clipNode->isInverted();
}

// ---- brush, forwarded

bool KORVA_MaskedPaintNode::setBrushTexture(const std::string& file) {
    return brushNode->setBrushTexture(file);
}
void KORVA_MaskedPaintNode::setBrushDimension(float dimension) {
    brushNode->setBrushDimension(dimension);
}
void KORVA_MaskedPaintNode::setBrushColor(const engine::Color4B& color) {
    brushNode->setBrushColor(color);
}
engine::Color4B KORVA_MaskedPaintNode::getBrushColor() const {
    return brushNode->getBrushColor();
}
void KORVA_MaskedPaintNode::setBrushRubber(bool on) {
    brushNode->setBrushRubber(on);
}
void KORVA_MaskedPaintNode::setBrushModality(KORVA_Brush_Modality modality) {
    brushNode->setBrushModality(modality);
}
void KORVA_MaskedPaintNode::setBrushPredefinedType(int type) {
    brushNode->setBrushPredefinedType(type);
}
void KORVA_MaskedPaintNode::setEnablePaint(bool enable) {
    brushNode->setEnablePaint(enable);
}
void KORVA_MaskedPaintNode::setEnable3DTouch(bool enable) {
    brushNode->setEnable3DTouch(enable);
}

// ---- touches

bool KORVA_MaskedPaintNode::isBoardMask(const engine::Sprite* mask) const {
    // Without a board fill the first region touched takes id 1: it is not the board.
    return stencilEnabled && m_boardFound && mask->getTag() == kBoardAreaId;
}

void KORVA_MaskedPaintNode::beginMaskedStroke(const engine::Vec2& picture) {
    engine::Sprite* mask = nullptr;
    if (outlineSprite != nullptr && isOnPicture(picture)) {
        mask = regionFill->startFilling(picture, kOpaque, kClear);
    } else if (stencilEnabled) {
        // The board's mask is cached since setImageToPaint: this is a lookup.
        mask = regionFill->startFilling(kBoardPoint, kOpaque, kClear);
    }
    // No mask (a line, a one-pixel region): the stroke is clipped like the previous one.
    if (mask == nullptr) return;
    clipNode->setStencil(mask);
    clipNode->setInverted(isBoardMask(mask));
}

void KORVA_MaskedPaintNode::beginAreaFill(const engine::Vec2& picture) {
    brushNode->setEnablePaint(false);
    fillSprite = nullptr;
    if (outlineSprite == nullptr) return;
    // The mask sits in the outline's pixels, which are the canvas's.
    engine::Sprite* fill = regionFill->startFilling(picture, brushNode->getBrushColor(), kClear);
    if (fill == nullptr || isBoardMask(fill)) return;
    fillSprite = fill;
    ++m_revision;
}

engine::Touch* KORVA_MaskedPaintNode::inPicture(const engine::Touch* touch) const {
    return engine::Touch::create(touch->getId(), pictureOfScreen(touch->getLocation()));
}

bool KORVA_MaskedPaintNode::onTouchBegan(engine::Touch* touch) {
    if (touch == nullptr) return false;
    if (paintModality != paintFree) finishPreparing();
    engine::Touch* picture = inPicture(touch);
    if (paintModality == paintMaskedRegion) {
        beginMaskedStroke(picture->getLocation());
    } else if (paintModality == paintAreaFill) {
        beginAreaFill(picture->getLocation());
    }
    const bool claimed = brushNode->onTouchBegan(picture);
    if (claimed) {
        ++m_strokeTouches;
    } else if (brushNode->getPointCount() > 0 && m_strokeTouches == 0) {
        m_stepEnding = true;  // a single stamp, the whole step at once
    }
    return claimed;
}

void KORVA_MaskedPaintNode::onTouchMoved(engine::Touch* touch) {
    if (touch != nullptr) brushNode->onTouchMoved(inPicture(touch));
}
void KORVA_MaskedPaintNode::onTouchEnded(engine::Touch* touch) {
    if (touch != nullptr) brushNode->onTouchEnded(inPicture(touch));
    endStrokeTouch();
}
void KORVA_MaskedPaintNode::onTouchCancelled(engine::Touch* touch) {
    if (touch != nullptr) brushNode->onTouchCancelled(inPicture(touch));
    endStrokeTouch();
}

void KORVA_MaskedPaintNode::endStrokeTouch() {
    if (m_strokeTouches == 0) return;
    // Two fingers down together make one step, ended by the last one lifted.
    if (--m_strokeTouches == 0) m_stepEnding = true;
}

// ---- drawing

void KORVA_MaskedPaintNode::draw(engine::Renderer& target, const engine::AffineTransform& /*transform*/) {
    // Only this frame's stamps are drawn; the texture keeps everything drawn before. The clipping
    // node has no parent: its space is the texture's, the picture's own pixels.
    if (m_history->hasRawTiles()) m_history->packTiles(kTilesPackedPerFrame);
    growStrokeBounds();
    const engine::AffineTransform inPicture = engine::AffineTransform::identity();
    canvasTexture->begin();
    uint64_t drawCounter = 0;
    clipNode->visit(target, inPicture, drawCounter);
    // The next frame's stencil starts empty whatever this one's mask left.
    canvasTexture->clearStencil(0);
    if (fillSprite) fillSprite->visit(target, inPicture, drawCounter);
    if (m_stepEnding) {
        // Read back once the stroke's last stamps have run, still inside this frame's queue.
        m_stepEnding = false;
        engine::RefPtr<KORVA_MaskedPaintNode> self(this);
        target.addCustom(inPicture,
                         [self](const engine::Mat4&, const engine::Mat4&) { self->commitStroke(); });
    }
    canvasTexture->end();
}

// ---- background and foreground

std::string KORVA_MaskedPaintNode::savedPaintingPath() {
    return engine::FileUtils::sharedInstance().getWritableFilePath(kSavedPaintingFile);
}

bool KORVA_MaskedPaintNode::saveRenderTexture() {
    const std::string path = savedPaintingPath();
    if (path.empty()) {
        ENGINE_LOG_WARN(kLogTag, "no writable folder: the painting stays on the canvas");
        return false;
    }
    engine::Stage::sharedInstance().getTextureCache().removeTextureForKey(path);
    if (!canvasTexture->saveToFile(kSavedPaintingFile)) {
        // Clearing now would lose the painting; an older file would come back in its place.
        ENGINE_LOG_WARN(kLogTag, "painting not saved to %s; kept on the canvas", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    canvasTexture->clear(kTransparent);
    ++m_revision;
    // The app is about to be suspended: the save and the clear must be done before that.
    renderer().render();
    return true;
}

void KORVA_MaskedPaintNode::loadRenderTexture() {
    runAction(engine::CallFunc::create([this]() { restoreSavedPainting(); }));
}

void KORVA_MaskedPaintNode::restoreSavedPainting() {
    const std::string path = savedPaintingPath();
    if (path.empty() || !engine::FileUtils::sharedInstance().isFileExist(path)) {
        resyncHistory(false);
        return;
    }
    // Read past the texture cache: the file changes with every trip to the background.
    engine::Image* image = engine::Image::createWithImageFile(path);
    engine::Texture2D* texture = image != nullptr ? engine::Texture2D::createWithImage(image) : nullptr;
    engine::Sprite* picture = texture != nullptr ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (picture == nullptr) {
        ENGINE_LOG_WARN(kLogTag, "saved painting %s unreadable: the canvas stays empty", path.c_str());
        resyncHistory(false);
        return;
    }
    picture->setFlippedY(false);
    picture->setPosition(canvasTexture->getPixelsWide() / 2.0f, canvasTexture->getPixelsHigh() / 2.0f);
    canvasTexture->beginWithClear(kTransparent);
    canvasTexture->visitNode(picture);
    canvasTexture->end();
    resyncHistory(false);
    ++m_revision;
}
