/** @file puzzlePageLayer.cpp Building, the pieces and their drag, completion and navigation. The
 * scenery and the celebration are in puzzlePageLayerScenery.cpp. */
#include "game/puzzlePageLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PanelLayer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FactoryAnimation.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "game/GameManager.h"
#include "game/PuzzleProgress.h"
#include "game/RuntimeJigsaw.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/family/FamilyPictures.h"

namespace {
constexpr const char* kTag = "puzzle";
constexpr const char* kBackgroundStem = "bg_puzzle";
constexpr const char* kBackground = "bg_puzzle.jpg";
constexpr const char* kPaintImage = "btn_paint.png";
constexpr const char* kDropSound = "piecetap.mp3";
constexpr const char* kSnapSound = "servicebell.mp3";
constexpr const char* kWowSound = "wow.mp3";
constexpr const char* kApplauseSound = "applausi.mp3";
constexpr const char* kHintKey = "showHint";
constexpr float kFallbackPuzzleScale = 1.0f;  ///< for a picture whose layout file gives none
constexpr float kOpeningEaseRate = 5.0f;
constexpr float kDimSeconds = 0.2f;  ///< other loose pieces fade while one is dragged
constexpr float kPaintButtonHeight = 0.2f;
// A narrow screen's board and buttons, as fractions of its width (the height limits a square one)
constexpr float kTallBoardWidth = 0.96f;
constexpr float kTallBoardHeight = 0.6f;
constexpr float kTallPaintButtonGrowth = 1.2f;  ///< the way on stands out beside the way back
constexpr float kPictureSoundDelay = 1.0f;      ///< after completion
/// A piece dropped on a button or partly off the screen glides clear in this time: short enough
/// to follow the finger's drop, long enough to show where it went.
constexpr float kDropGlideSeconds = 0.25f;
constexpr float kDropGlideRate = 2.0f;
constexpr float kDropClearance = 0.01f;  ///< room kept between a dropped piece and a button, of the height
/// The base image is the whole picture in full colour; shaded, it guides the child to the empty
/// places without looking like pieces already laid. The placed pieces cover it completely.
constexpr engine::Color3B kGuideShade(96, 96, 128);
// What the scatter weighs, beyond the hard limits: lying on the picture hides the places the
// child is looking for, so the room around it is used first; overlapping other pieces comes next.
constexpr float kCoveredWeight = 2.0f;   ///< per share of an earlier piece newly hidden
constexpr float kOverlapWeight = 0.25f;  ///< touching another piece's box at all
/// A piece over a button would take that button's touches (the page hears touches first): only
/// when nothing else fits.
constexpr float kOverButtonWeight = 10.0f;
constexpr float kFallbackSteps = 4.0f;  ///< grid steps per piece size when no try fits
/// A place that hides a piece beyond the limit ranks below every place that does not.
constexpr float kHidesTooMuchWeight = 100.0f;

// Each side is clamped at zero, so two negative sides can't multiply into a positive area.
float areaOf(const engine::Rect& r) {
    return std::max(0.0f, r.size.width) * std::max(0.0f, r.size.height);
}

// Boxes that only share an edge count as apart and give the default rect. For example, x ranges 0
// to 10 and 6 to 20 overlap from 6 to 10, a width of 4.
engine::Rect overlapOf(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return x1 > x0 && y1 > y0 ? engine::Rect(x0, y0, x1 - x0, y1 - y0) : engine::Rect();
}

/// A point of a piece's own picture on the screen (pieces are neither rotated nor flipped here).
engine::Vec2 toScreen(const engine::Node* piece, const engine::Vec2& local) {
    const engine::Size size = piece->getContentSize();
    return piece->getPosition() + engine::Vec2((local.x - size.width * 0.5f) * piece->getScaleX(),
                                               (local.y - size.height * 0.5f) * piece->getScaleY());
}

// The inverse of toScreen: it undoes the move and then the scale, measuring from the centre of the
// picture. It divides by the scale, so the piece must already have a non-zero one; makePiece sets
// it before scattering.
engine::Vec2 toLocal(const engine::Node* piece, const engine::Vec2& screen) {
    const engine::Size size = piece->getContentSize();
    const engine::Vec2 d = screen - piece->getPosition();
    return engine::Vec2(d.x / piece->getScaleX() + size.width * 0.5f,
                        d.y / piece->getScaleY() + size.height * 0.5f);
}

engine::Rect boxOf(const engine::Vec2& centre, const engine::Size& size) {
    return engine::Rect(centre.x - size.width * 0.5f, centre.y - size.height * 0.5f, size.width, size.height);
}

// The size on the screen. The absolute value keeps it positive for a mirrored node, whose scale is
// negative.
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

// An id of -1 means no happy tune is running, and then the music volume is left alone.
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
    readLayout();
    if (!buildBackground() || !buildBaseImage()) return false;
    buildButtons();
    buildPieces();
    placeKeptPieces();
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
    // Its own picture on an upright window, sky above and ground below; the landscape one elsewhere.
    if (screen_shapes::isUpright(screenSize.width, screenSize.height)) {
        m_background = engine::Sprite::create(
            screen_shapes::backdropFile(kBackgroundStem, "jpg", screenSize.width, screenSize.height));
        m_spots = &puzzle_scenery::kUpright;
    }
    if (m_background == nullptr) {
        m_background = engine::Sprite::create(kBackground);
        m_spots = &puzzle_scenery::kLandscape;
    }
    if (m_background == nullptr) return false;
    const engine::Size image = m_background->getContentSize();
    m_background->setScale(screenSize.width / image.width, screenSize.height / image.height);
    m_background->setPosition(screenMiddle);
    addChild(m_background, kBackgroundZOrder);
    return true;
}

bool puzzlePageLayer::buildBaseImage() {
    if (FamilyPictures::isFamilyKey(m_picture) && !m_jigsaw) return false;
    const std::string image = m_jigsaw ? m_jigsaw->getBaseTexture() : picture_files::baseImage(m_picture);
    m_baseImage = KORVA_TouchObject::create(image);
    if (m_baseImage == nullptr) {
        ENGINE_LOG_ERROR(kTag, "no picture \"%s\": the puzzle cannot be built", image.c_str());
        return false;
    }
    if (!m_jigsaw) m_pictureFiles.push_back(image);
    m_baseImage->setSelectorRelease(this, &puzzlePageLayer::buttonEffectCallback);
    m_baseImage->setNotPassThrough(false);
    m_baseImage->setDiscardTouchOnAlphaChannel(true);
    m_baseImage->setColor(kGuideShade);
    const engine::Size size = m_baseImage->getContentSize();
    if (screen_shapes::isTall(screenSize.width, screenSize.height)) {
        // A narrow screen: the board across its width, the pieces in the room above and below it.
        m_pictureScale = std::min(kTallBoardWidth * screenSize.width / size.width,
                                  kTallBoardHeight * screenSize.height / size.height);
        m_baseImage->setScale(m_pictureScale);
        m_baseImage->setPosition(screenMiddle);
        addChild(m_baseImage, kBaseImageZOrder);
        return true;
    }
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
    m_backButton = createBackButton(KORVA_Selector(this, &puzzlePageLayer::buttonIndietroCallback));
    // A family's photograph has no colouring page; its line drawing has.
    const bool paintable =
        !FamilyPictures::isFamilyKey(m_picture) || !FamilyPictures::outlineFile(m_picture).empty();
    paintButton = paintable ? KORVA_Button::create(kPaintImage) : nullptr;
    // On a narrow screen the way on is sized beside the way back; everywhere at least a finger.
    const bool tall = screen_shapes::isTall(screenSize.width, screenSize.height);
    const float paint = tall && m_backButton != nullptr
                            ? kTallPaintButtonGrowth * scaledSize(m_backButton).height
                            : KORVA_FingerSize::atLeastComfortable(kPaintButtonHeight * screenSize.height);
    if (paintButton != nullptr) {
        paintButton->setScale(paint / paintButton->getContentSize().height);
        const engine::Size size = scaledSize(paintButton);
        paintButton->setPosition(screenSize.width - size.width * 0.5f,
                                 screenSize.height - size.height * 0.5f);
        paintButton->setSelectorRelease(this, &puzzlePageLayer::buttonPaintCallback);
    }
}

// The areas are worked out from position and scale alone, so they are already right while the
// buttons have not yet been added to the page. A button whose image failed to load takes no room.
std::vector<engine::Rect> puzzlePageLayer::buttonAreas() const {
    std::vector<engine::Rect> areas;
    for (const KORVA_Button* button : {m_backButton, paintButton}) {
        if (button != nullptr) areas.push_back(boxOf(button->getPosition(), scaledSize(button)));
    }
    return areas;
}

void puzzlePageLayer::readLayout() {
    m_size = PuzzleProgress::chosenSize();
    if (FamilyPictures::isFamilyKey(m_picture)) {
        cutFamilyPicture();
        return;
    }
    layout = std::make_unique<KORVA_PositionsObj>(picture_files::layoutFile(m_picture, m_size));
    if (!layout->getPositions().empty() || m_size == KORVA_PuzzleSize::Normal) return;
    // Content made before a picture had every size: the usual cut still makes a puzzle of it.
    ENGINE_LOG_WARN(kTag, "picture %d has no %s cut: the usual one is played", m_picture,
                    puzzle_sizes::nameOf(m_size));
    m_size = KORVA_PuzzleSize::Normal;
    layout = std::make_unique<KORVA_PositionsObj>(picture_files::layoutFile(m_picture, m_size));
}

void puzzlePageLayer::cutFamilyPicture() {
    // A family's picture is cut now, with the shapes of the built-in cuts, and laid out as they are.
    const std::string path =
        FamilyPictures::contains(m_picture) ? FamilyPictures::pictureFile(m_picture) : "";
    engine::RefPtr<engine::Image> picture(path.empty() ? nullptr : engine::Image::createWithImageFile(path));
    if (picture) {
        m_jigsaw = RuntimeJigsaw::cut(
            *picture, m_size, FamilyPictures::cutSeed(m_picture),
            "family" + std::to_string(m_picture) + "-" + puzzle_sizes::nameOf(m_size) + "-");
    }
    if (!m_jigsaw) ENGINE_LOG_ERROR(kTag, "family picture %d cannot be read: no puzzle", m_picture);
    layout = KORVA_PositionsObj::standard(m_jigsaw ? m_jigsaw->getOrigins() : std::vector<engine::Vec2>());
    if (!m_jigsaw) return;
    for (const std::string& name : m_jigsaw->textureNames()) m_pictureFiles.push_back(name);
}

// Gives nullptr for a missing piece as well as for a piece without a halo, so callers need only
// one check.
engine::Node* puzzlePageLayer::getHalo(const KORVA_TouchObjectShadow* piece) {
    return piece != nullptr ? piece->getChildByTag(PieceShape::kHaloTag) : nullptr;
}

KORVA_TouchObjectShadow* puzzlePageLayer::makePiece(const std::string& image) {
    // Decoded here once for both the texture and the piece's shape.
    const std::string path = engine::FileUtils::sharedInstance().fullPathForFilename(image);
    engine::Image* pixels = path.empty() ? nullptr : engine::Image::createWithImageFile(path);
    if (pixels == nullptr ||
        engine::Stage::sharedInstance().getTextureCache().addImage(pixels, path) == nullptr) {
        ENGINE_LOG_WARN(kTag, "no piece \"%s\": left out", image.c_str());
        return nullptr;
    }
    m_pictureFiles.push_back(image);
    return makePiece(image, *pixels);
}

KORVA_TouchObjectShadow* puzzlePageLayer::makePiece(const std::string& texture, const engine::Image& pixels) {
    KORVA_TouchObjectShadow* piece = KORVA_TouchObjectShadow::create(texture);
    if (piece == nullptr) return nullptr;
    const PieceShape shape(pixels);
    if (engine::Sprite* halo = shape.makeHalo()) {
        piece->addChild(halo, PieceShape::kHaloZOrder, PieceShape::kHaloTag);
        // The halo dims with its piece while another one is dragged.
        piece->setCascadeOpacityEnabled(true);
    }
    piece->setScale(m_pictureScale);
    scatter(piece, shape);
    return piece;
}

void puzzlePageLayer::buildPieces() {
    const engine::Size picture = m_baseImage->getContentSize();
    const engine::Vec2 base = m_baseImage->getPosition();
    const engine::Vec2 origin = layout->getFinalPosition();
    const std::vector<engine::Vec2> origins = layout->getPositions();
    for (size_t i = 0; i < origins.size(); ++i) {
        KORVA_TouchObjectShadow* piece =
            m_jigsaw ? makePiece(m_jigsaw->getPieces()[i].texture, *m_jigsaw->getPieces()[i].pixels)
                     : makePiece(picture_files::pieceImage(m_picture, m_size, static_cast<int>(i) + 1));
        if (piece == nullptr) continue;
        piece->setDisableDispatcher(true);
        const engine::Size size = piece->getContentSize();
        // The layout's y grows downwards, the screen's upwards; the centre keeps its offset.
        piece->setFinalPosition(engine::Vec2(
            base.x + m_pictureScale * ((origins[i].x + size.width / 2) - (origin.x + picture.width / 2)),
            base.y + m_pictureScale * ((origin.y + picture.height / 2) - (origins[i].y + size.height / 2))));
        pieces.push_back(piece);
        addChild(piece, kLoosePieceZOrder);
    }
    m_scattered.clear();
}

// Random tries come first; the grid walk runs only when none of them fits. The chosen place is
// written to the initial position too, since SetRandomPosition has left the last try there.
void puzzlePageLayer::scatter(KORVA_TouchObjectShadow* piece, const PieceShape& shape) {
    // Each try keeps the time-seeded place of SetRandomPosition; the best one that hides no piece
    // beyond the limit wins, and one clear of the picture, the pieces and the buttons ends the search.
    float best = std::numeric_limits<float>::infinity();
    engine::Vec2 bestAt = piece->getPosition();
    for (int attempt = 1; attempt <= kScatterAttempts; ++attempt) {
        SetRandomPosition(piece, attempt);
        bool fits = false;
        const float cost = scatterCost(piece, shape, fits);
        if (!fits || cost >= best) continue;
        best = cost;
        bestAt = piece->getPosition();
        // No part of the cost is negative, so zero cannot be beaten.
        if (cost <= 0.0f) break;
    }
    if (best == std::numeric_limits<float>::infinity()) {
        // A crowded screen: walk it in steps of a quarter piece for the place that fits best,
        // or failing that, the one that hides the least.
        const engine::Size size = scaledSize(piece);
        // At least one point per step, so that the walk ends even for a tiny piece. A 120x200
        // piece moves in steps of 30.
        const float step = std::max(1.0f, std::min(size.width, size.height) / kFallbackSteps);
        float leastBad = std::numeric_limits<float>::infinity();
        // Both loops keep the whole box on the screen. A piece larger than the screen gets no grid
        // place at all and stays where it was before the first try.
        for (float y = std::ceil(size.height / 2); y + size.height / 2 <= screenSize.height; y += step) {
            for (float x = std::ceil(size.width / 2); x + size.width / 2 <= screenSize.width; x += step) {
                piece->setPosition(x, y);
                bool fits = false;
                // A place that fits costs at most 23.25: 20 for two buttons, 0.25 for touching a
                // piece, 2 for hiding and 1 for lying on the picture. The added 100 therefore puts
                // every unfit place behind every fit one, while unfit places still rank among
                // themselves.
                const float cost = scatterCost(piece, shape, fits) + (fits ? 0.0f : kHidesTooMuchWeight);
                if (cost < leastBad) {
                    leastBad = cost;
                    bestAt = piece->getPosition();
                }
            }
        }
    }
    piece->setPosition(bestAt);
    piece->setInitialPosition(bestAt);
    // Must follow the final setPosition, because settle records the sample points where the piece
    // stands now.
    settle(piece, shape);
}

// Rates the place where the piece stands now, so callers move it first. Lower is better, and zero
// means clear of buttons, pieces and picture. The flag fits turns false when more than
// kMostCoveredShare of this piece's samples lie under buttons, or of an earlier piece's samples
// are hidden in total.
float puzzlePageLayer::scatterCost(const KORVA_TouchObjectShadow* piece, const PieceShape& shape,
                                   bool& fits) const {
    const engine::Rect box = piece->getBoundingBox();
    const std::vector<engine::Rect> buttons = buttonAreas();
    const std::vector<engine::Vec2>& samples = shape.getSamples();
    const float limit = kMostCoveredShare * static_cast<float>(samples.size());
    float cost = 0.0f;
    fits = true;

    // The buttons lie above every piece.
    int underButtons = 0;
    for (const engine::Rect& button : buttons) {
        if (!button.intersectsRect(box)) continue;
        cost += kOverButtonWeight;
        for (const engine::Vec2& local : samples)
            underButtons += button.containsPoint(toScreen(piece, local)) ? 1 : 0;
    }
    if (static_cast<float>(underButtons) > limit) fits = false;

    // This piece lies above every piece scattered before it.
    float worst = 0.0f;
    for (size_t j = 0; j < m_scattered.size(); ++j) {
        const KORVA_TouchObjectShadow* below = pieces[j];
        if (!below->getBoundingBox().intersectsRect(box)) continue;
        const Scattered& other = m_scattered[j];
        // Counting starts from what is already hidden, so several pieces cannot bury one bit by
        // bit. With 3 of 20 samples hidden before and 2 more now, the share tested against the
        // limit is 5 / 20 = 0.25.
        int hidden = other.hiddenCount;
        for (size_t k = 0; k < other.samples.size(); ++k) {
            if (!other.hidden[k] && shape.isOpaqueAt(toLocal(piece, other.samples[k]))) ++hidden;
        }
        const float share = other.samples.empty() ? 0.0f : static_cast<float>(hidden) / other.samples.size();
        if (share > kMostCoveredShare) fits = false;
        // Only the newly hidden part is weighed, 2 / 20 = 0.1 in that example, which adds 0.2 to
        // the cost. The worst hit piece counts, not the sum over all of them.
        worst = std::max(
            worst, share - static_cast<float>(other.hiddenCount) / std::max<size_t>(1, other.samples.size()));
    }
    // The piece being scattered is not in pieces yet, so it is not compared with itself.
    if (!IsValidPosition(box)) cost += kOverlapWeight;
    cost += kCoveredWeight * worst;
    const float area = areaOf(box);
    // The share of the piece's box lying on the picture: 1 when wholly on it, 0.5 when half. An
    // empty box is left out, as it would divide by zero.
    if (area > 0.0f) cost += areaOf(overlapOf(box, m_baseImage->getBoundingBox())) / area;
    return cost;
}

// Makes the chosen place count for the pieces still to come: it first marks the earlier pieces'
// samples that this one hides, then adds a record of its own.
void puzzlePageLayer::settle(KORVA_TouchObjectShadow* piece, const PieceShape& shape) {
    for (size_t j = 0; j < m_scattered.size(); ++j) {
        Scattered& other = m_scattered[j];
        if (!pieces[j]->getBoundingBox().intersectsRect(piece->getBoundingBox())) continue;
        for (size_t k = 0; k < other.samples.size(); ++k) {
            // A sample already hidden is skipped, which keeps hiddenCount equal to the number of
            // set flags.
            if (other.hidden[k] || !shape.isOpaqueAt(toLocal(piece, other.samples[k]))) continue;
            other.hidden[k] = true;
            ++other.hiddenCount;
        }
    }
    Scattered placed;
    const std::vector<engine::Rect> buttons = buttonAreas();
    for (const engine::Vec2& local : shape.getSamples()) {
        const engine::Vec2 at = toScreen(piece, local);
        const bool underButton = std::any_of(buttons.begin(), buttons.end(),
                                             [&at](const engine::Rect& b) { return b.containsPoint(at); });
        // Stored as a screen point, so that a later piece can test it through its own toLocal.
        placed.samples.push_back(at);
        placed.hidden.push_back(underButton);
        placed.hiddenCount += underButton ? 1 : 0;
    }
    m_scattered.push_back(std::move(placed));
}

// Sets a random place wholly on the screen as both the current and the initial position.
void puzzlePageLayer::SetRandomPosition(KORVA_TouchObjectShadow* piece, int attempt) {
    const auto now =
        static_cast<uint32_t>(static_cast<int64_t>(engine::Clock::sharedInstance().secondsSinceEpoch()));
    // The clock gives whole seconds, so tries within one second differ only through the attempt
    // number: second 1000 seeds 1000, 2000, 3000 and so on. The product is unsigned and simply
    // wraps when it grows too large.
    std::srand(now * static_cast<uint32_t>(attempt));
    const engine::Size size = scaledSize(piece);
    // Whole points that keep every edge on the screen: half a size rounded up, so a truncated
    // centre can never leave an edge half a point outside.
    const float halfW = std::ceil(size.width / 2), halfH = std::ceil(size.height / 2);
    // On a 1920 wide screen a piece 101 wide has halfW 51, so the span is 1920 - 102 + 1 = 1819.
    // The offsets run from 0 to 1818 and the centres from 51 to 1869.
    const int spanX = static_cast<int>(screenSize.width - 2 * halfW) + 1;
    const int spanY = static_cast<int>(screenSize.height - 2 * halfH) + 1;
    // A piece wider than the screen has no positive span; testing it first avoids a remainder by
    // zero and leaves the offset at 0.
    const int offsetX = spanX > 0 ? std::rand() % spanX : 0;
    const int offsetY = spanY > 0 ? std::rand() % spanY : 0;
    const engine::Vec2 at(halfW + static_cast<float>(offsetX), halfH + static_cast<float>(offsetY));
    piece->setPosition(at);
    piece->setInitialPosition(at);
}

// Compares bounding boxes, not shapes, so two pieces whose transparent corners overlap already
// count as touching. With no pieces, every place is valid.
bool puzzlePageLayer::IsValidPosition(const engine::Rect& rect) const {
    return std::none_of(pieces.begin(), pieces.end(), [&rect](const KORVA_TouchObjectShadow* p) {
        return p->getBoundingBox().intersectsRect(rect);
    });
}

void puzzlePageLayer::placeKeptPieces() {
    // A puzzle left half-done: its placed pieces wait in their places, the others fly out as usual.
    const std::vector<bool> placed = PuzzleProgress::placedPieces(m_picture, m_size, pieces.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        if (placed[i]) lockInPlace(pieces[i]);
    }
}

void puzzlePageLayer::lockInPlace(KORVA_TouchObjectShadow* piece) {
    piece->setPosition(piece->getFinalPosition());
    piece->setLocked(true);
    piece->hideShadow();
    if (engine::Node* halo = getHalo(piece)) halo->setVisible(false);
    reorderChild(piece, kPlacedPieceZOrder);
}

void puzzlePageLayer::keepPlacedPieces() const {
    std::vector<bool> placed;
    for (const KORVA_TouchObjectShadow* piece : pieces) placed.push_back(piece->getLocked());
    PuzzleProgress::keepPlaced(m_picture, m_size, placed);
}

void puzzlePageLayer::startOpeningFlight() {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocked()) continue;  // placed on an earlier visit
        piece->setPosition(screenMiddle);
        piece->runAction(engine::EaseInOut::create(
            engine::MoveTo::create(kOpeningSeconds, piece->getInitialPosition()), kOpeningEaseRate));
    }
}

void puzzlePageLayer::takeOver(const puzzlePageLayer& old) {
    if (old.m_picture != m_picture || old.m_size != m_size || old.pieces.size() != pieces.size()) return;
    const engine::Size oldScreen = old.screenSize;
    // Turned between upright and landscape, the board moved: the loose pieces keep the places this
    // page scattered them to, around its own board. A window only resized keeps the child's order.
    const bool turned = screen_shapes::isTall(oldScreen.width, oldScreen.height) !=
                        screen_shapes::isTall(screenSize.width, screenSize.height);
    for (size_t i = 0; i < pieces.size(); ++i) {
        KORVA_TouchObjectShadow* piece = pieces[i];
        const KORVA_TouchObjectShadow* was = old.pieces[i];
        piece->stopAllActions();  // the opening flight
        piece->setRotation(0.0f);
        piece->setOpacity(255);
        if (was->getLocked()) {
            piece->setPosition(piece->getFinalPosition());
            piece->setLocked(true);
            if (engine::Node* halo = getHalo(piece)) halo->setVisible(false);
            reorderChild(piece, kPlacedPieceZOrder);
            continue;
        }
        if (turned) {
            piece->setPosition(piece->getInitialPosition());
            continue;
        }
        // Where it lay on the old screen, in the same share of this one, whole on it.
        const engine::Size half(scaledSize(piece).width * 0.5f, scaledSize(piece).height * 0.5f);
        const engine::Vec2 share(was->getPositionX() / oldScreen.width,
                                 was->getPositionY() / oldScreen.height);
        const engine::Vec2 at(
            std::clamp(share.x * screenSize.width, half.width, screenSize.width - half.width),
            std::clamp(share.y * screenSize.height, half.height, screenSize.height - half.height));
        piece->setPosition(at);
        piece->setInitialPosition(at);
    }
    stopAllActions();
    inputReady = true;
    if (!old.completed) return;
    completed = true;
    m_baseImage->setColor(engine::Color3B(255, 255, 255));
    startButtonPaintPulse();
}

void puzzlePageLayer::endOfDelayTime() {
    inputReady = true;
}

bool puzzlePageLayer::isCoveredByPanel() const {
    for (const engine::Node* child : getChildren()) {
        if (dynamic_cast<const KORVA_PanelLayer*>(child) != nullptr ||
            dynamic_cast<const KORVA_MessageBox*>(child) != nullptr)
            return true;
    }
    return false;
}

// Placed pieces are passed over. Where several loose ones overlap, the first in building order is
// returned; onTouchBegan then prefers the piece dragged last if it is under the finger too.
KORVA_TouchObjectShadow* puzzlePageLayer::getPezzo(engine::Touch* touch) const {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (!piece->getLocked() && piece->containsTouchLocation(touch->getLocation())) return piece;
    }
    return nullptr;
}

// A dropped piece keeps the dragged z-order until the next drag starts, so between drags this
// finds the loose piece moved last. onTouchBegan puts all other loose pieces back to the loose
// order, which leaves at most one here.
KORVA_TouchObjectShadow* puzzlePageLayer::getGreaterZorder() const {
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocalZOrder() == kDraggedPieceZOrder) return piece;
    }
    return nullptr;
}

bool puzzlePageLayer::onTouchBegan(engine::Touch* touch) {
    if (draggedPiece != nullptr) return false;
    // The page hears touches before anything on it: with a panel or a box open, a piece under it
    // must not take the panel's touches.
    if (isCoveredByPanel()) return false;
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
        lockInPlace(draggedPiece);
        draggedPiece = nullptr;
        audio()->playEffect(kSnapSound);
        // Kept at once: the page may be left in any way, the window or the tab closed.
        keepPlacedPieces();
    }
}

void puzzlePageLayer::onTouchEnded(engine::Touch* /*touch*/) {
    finishDrag();
}

// A cancelled touch ends like a release: the piece stays where it was dragged to.
void puzzlePageLayer::onTouchCancelled(engine::Touch* /*touch*/) {
    finishDrag();
}

void puzzlePageLayer::finishDrag() {
    inputReady = true;
    KORVA_TouchObjectShadow* dropped = nullptr;
    if (draggedPiece != nullptr && !draggedPiece->getLocked()) {
        draggedPiece->hideShadow();
        audio()->playEffect(kDropSound);
        dropped = draggedPiece;
    }
    for (KORVA_TouchObjectShadow* piece : pieces) {
        piece->stopAllActions();
        piece->setOpacity(255);
        piece->hideShadow();
    }
    if (dropped != nullptr) glideClear(dropped);
    checkCompletion();
    draggedPiece = nullptr;
}

engine::Vec2 puzzlePageLayer::clearPlaceFor(const KORVA_TouchObjectShadow* piece) const {
    // The page hears touches before its buttons: a piece left on one would take its taps. The
    // nearest place where the whole piece is on screen and off every button, found among the
    // places that put one of its edges against a button's or the screen's.
    const engine::Size size = scaledSize(piece);
    const float gap = screenSize.height * kDropClearance;
    const std::vector<engine::Rect> buttons = buttonAreas();
    const auto onScreen = [](float at, float half, float screen) {
        return half * 2.0f >= screen ? screen * 0.5f : std::clamp(at, half, screen - half);
    };
    const engine::Vec2 from = piece->getPosition();
    std::vector<float> xs{onScreen(from.x, size.width * 0.5f, screenSize.width)};
    std::vector<float> ys{onScreen(from.y, size.height * 0.5f, screenSize.height)};
    for (const engine::Rect& b : buttons) {
        for (const float x : {b.getMinX() - gap - size.width * 0.5f, b.getMaxX() + gap + size.width * 0.5f})
            xs.push_back(onScreen(x, size.width * 0.5f, screenSize.width));
        for (const float y : {b.getMinY() - gap - size.height * 0.5f, b.getMaxY() + gap + size.height * 0.5f})
            ys.push_back(onScreen(y, size.height * 0.5f, screenSize.height));
    }
    engine::Vec2 best(xs.front(), ys.front());
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const float x : xs) {
        for (const float y : ys) {
            const engine::Rect box = boxOf(engine::Vec2(x, y), size);
            const bool clear = std::none_of(buttons.begin(), buttons.end(),
                                            [&box](const engine::Rect& b) { return b.intersectsRect(box); });
            const float distance = (engine::Vec2(x, y) - from).length();
            if (clear && distance < bestDistance) {
                bestDistance = distance;
                best = engine::Vec2(x, y);
            }
        }
    }
    return best;
}

void puzzlePageLayer::glideClear(KORVA_TouchObjectShadow* piece) {
    const engine::Vec2 to = clearPlaceFor(piece);
    if (to == piece->getPosition()) return;
    // A finger that catches it on the way stops it there (touch began stops a piece's actions).
    piece->runAction(engine::EaseOut::create(engine::MoveTo::create(kDropGlideSeconds, to), kDropGlideRate));
}

void puzzlePageLayer::checkCompletion() {
    if (completed || pieces.empty()) return;
    const bool allPlaced = std::all_of(pieces.begin(), pieces.end(),
                                       [](const KORVA_TouchObjectShadow* p) { return p->getLocked(); });
    if (!allPlaced) return;
    audio()->playEffect(kWowSound);
    audio()->playEffect(kApplauseSound);
    completed = true;
    PuzzleProgress::markCompleted(m_picture, m_size);
    PuzzleProgress::forgetPlaced(m_picture, m_size);
    m_baseImage->setColor(engine::Color3B(255, 255, 255));
    showBalloons();
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kPictureSoundDelay),
                                 engine::CallFunc::create(this, &puzzlePageLayer::buttonEffectCallback)));
}

void puzzlePageLayer::buttonEffectCallback(engine::Ref* /*sender*/) {
    // A family's picture has no sound of its own: the applause is its celebration.
    if (!completed || m_jigsaw) return;
    audio()->stopEffect(pictureSoundId);
    pictureSoundId = audio()->playEffect(picture_files::sound(m_picture));
}

// Rocks the first piece not yet placed, so the same piece is hinted at until it is placed. Nothing
// moves during a drag or once all are placed.
void puzzlePageLayer::showHint(float /*elapsed*/) {
    if (draggedPiece != nullptr) return;
    for (KORVA_TouchObjectShadow* piece : pieces) {
        if (piece->getLocked()) continue;
        KORVA_FactoryAnimation::sharedInstance()->runRotationLeftRight(piece, 0.0f, false);
        return;
    }
}

// Ignored while a piece is held, so a second finger on the button can't end the page in the middle
// of a drag.
void puzzlePageLayer::buttonIndietroCallback(engine::Ref* /*sender*/) {
    if (draggedPiece == nullptr) runScene(SceneMainMenu, true, TransitionCurtain);
}

void puzzlePageLayer::buttonPaintCallback(engine::Ref* /*sender*/) {
    if (draggedPiece == nullptr) runScene(ScenePaint, true, TransitionCurtain);
}

void puzzlePageLayer::pauseBtnBackClick(engine::Ref* /*sender*/) {
    runScene(SceneMainMenu, true, TransitionCurtain);
}

// The back key does not leave at once: it opens the pause panel. Other keys are ignored.
void puzzlePageLayer::onKeyReleased(engine::KeyCode code) {
    if (code == engine::KeyCode::Back) showPausePanel();
}
