/** @file PaintDemo.cpp `--demo paint`: from the menu to the haunted house's puzzle, on to its colouring
 * page, and colours it as a child would: free strokes, the magic mode across the lines, both
 * brushes, a scroll of the pen column, the eraser pen and the erase-all question.
 *
 * Screenshots: "paint-arrived", "paint-free", "paint-magic", "paint-brush-row", "paint-brushes",
 * "paint-pens-scrolled", "paint-eraser", "paint-erase-question", "paint-kept" (after the question was
 * declined), and "paint-gallery-picture": the picture as the gallery would receive it. Nothing is saved to
 * the real pictures folder.
 */
#include <vector>

#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_PopButtons.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/base/Ref.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemImage.h"
#include "game/PaintLayout.h"
#include "game/PaintPageLayer.h"
#include "game/ScrollableMenu.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

namespace {
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;
/// Curtains open, pens glide in and sounds settle after a page arrives.
constexpr float kSettleSeconds = 3.5f;
constexpr float kStrokeSeconds = 0.8f;
constexpr float kButtonSettleSeconds = 1.0f;  ///< a pen slides out, the brush row pops, a box arrives
constexpr int kHauntedHouse = 2;

using engine::Vec2;

/// One stroke through `points` of the outline picture (pixel column, row from the top): the finger
/// goes down at the first, passes every other at an even pace and is lifted at the last.
bool colour(app::DemoDriver& demo, const PaintPageLayer* page, const std::vector<Vec2>& points) {
    const auto at = [page](const Vec2& pixel) { return page->screenPointOfPicturePixel(pixel.x, pixel.y); };
    demo.touch(0, at(points.front()), engine::TouchPhase::Began);
    if (!demo.step()) return false;
    const int moves = static_cast<int>(kStrokeSeconds * app::DemoDriver::kDragMovesPerSecond);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 from = at(points[i - 1]);
        const Vec2 to = at(points[i]);
        for (int move = 1; move <= moves; ++move) {
            demo.touch(0, from + (to - from) * (static_cast<float>(move) / static_cast<float>(moves)),
                       engine::TouchPhase::Moved);
            if (!demo.step()) return false;
        }
    }
    demo.touch(0, at(points.back()), engine::TouchPhase::Ended);
    return demo.step();
}

bool tapNode(app::DemoDriver& demo, const engine::Node* node);

/// Turns the pages of pens with their arrows until pen `tag` shows, as a child does.
bool showPen(app::DemoDriver& demo, const PaintPageLayer* page, int tag) {
    const ScrollableMenu* pens = page->getPensMenu();
    if (pens == nullptr || tag == PaintPageLayer::kEraserPen) return true;
    for (int turns = 0; turns < PaintPageLayer::kColourPens; ++turns) {
        const int first = pens->getFirstShown();
        if (tag - 1 >= first && tag - 1 < first + pens->getItemsShown()) return true;
        if (!tapNode(demo, tag - 1 < first ? page->getPensBackArrow() : page->getPensOnArrow())) return false;
    }
    return false;
}

/// Taps the part of pen `tag` that shows at the screen's edge, its page turned to first.
bool pickPen(app::DemoDriver& demo, const PaintPageLayer* page, int tag) {
    if (!showPen(demo, page, tag)) return false;
    const engine::MenuItemImage* pen = page->getPen(tag);
    if (pen == nullptr) return false;
    // Its tip: at the left of a column's pen, at the top of a row's (the pens stand up there).
    const engine::Rect box = pen->getBoundingBox();
    const Vec2 tip = pen->getParent()->convertToWorldSpace(
        page->getLayout().getPens().row ? Vec2(box.getMidX(), box.getMaxY() - box.size.height * 0.1f)
                                        : Vec2(box.getMinX() + box.size.width * 0.1f, box.getMidY()));
    return demo.tap(tip) && demo.waitSeconds(kButtonSettleSeconds);
}

bool tapNode(app::DemoDriver& demo, const engine::Node* node) {
    return node != nullptr && demo.tap(app::DemoDriver::centreOf(node)) &&
           demo.waitSeconds(kButtonSettleSeconds);
}

PaintPageLayer* reachPaintPage(app::DemoDriver& demo) {
    mainPageLayer* menu = demo.waitFor<mainPageLayer>(kPageTimeoutSeconds);
    if (menu == nullptr || !demo.waitSeconds(kSettleSeconds)) return nullptr;
    KORVA_Button* house = nullptr;
    for (KORVA_Button* button : menu->getPictureButtons()) {
        if (button->getTag() == kHauntedHouse) house = button;
    }
    if (house == nullptr || !demo.tap(app::DemoDriver::centreOf(house))) return nullptr;
    puzzlePageLayer* puzzle = demo.waitFor<puzzlePageLayer>(kPageTimeoutSeconds);
    if (puzzle == nullptr || !demo.waitSeconds(kSettleSeconds)) return nullptr;
    if (!demo.tap(app::DemoDriver::centreOf(puzzle->getPaintButton()))) return nullptr;
    PaintPageLayer* page = demo.waitFor<PaintPageLayer>(kPageTimeoutSeconds);
    if (page == nullptr || !demo.waitSeconds(kSettleSeconds)) return nullptr;
    return page;
}

bool playPaint(app::DemoDriver& demo) {
    PaintPageLayer* page = reachPaintPage(demo);
    if (page == nullptr || !demo.screenshot("paint-arrived")) return false;
    // The demo shows both modes in turn, whatever an earlier visit left switched on.
    if (page->getCanvas()->getPaintModality() == paintMaskedRegion && !tapNode(demo, page->getMagicButton()))
        return false;

    // Free painting: orange over the house wall runs across the windows' lines.
    if (!colour(demo, page, {{620, 880}, {1000, 860}, {1040, 720}, {640, 740}})) return false;
    if (!pickPen(demo, page, 12) || !colour(demo, page, {{400, 1000}, {1450, 980}})) return false;
    if (!demo.screenshot("paint-free")) return false;

    // Magic mode: strokes that wander far outside stay in the region they began in.
    if (!tapNode(demo, page->getMagicButton())) return false;
    if (!pickPen(demo, page, 7)) return false;
    if (!colour(demo, page, {{1100, 380}, {1500, 200}, {1300, 600}, {900, 450}, {1200, 300}}))
        return false;  // moon
    if (!pickPen(demo, page, 10)) return false;
    if (!colour(demo, page, {{560, 420}, {700, 200}, {420, 560}, {650, 430}})) return false;  // tower roof
    if (!pickPen(demo, page, 5)) return false;
    if (!colour(demo, page, {{600, 150}, {1500, 120}, {300, 250}, {200, 100}})) return false;  // sky
    if (!demo.screenshot("paint-magic")) return false;

    // The crayon, chosen from the brush row.
    KORVA_PopButtons* brushes = page->getBrushMenu();
    if (brushes == nullptr || !tapNode(demo, brushes->getActiveButton())) return false;
    if (!demo.screenshot("paint-brush-row")) return false;
    if (!tapNode(demo, brushes->getButton(PaintPageLayer::kBrushTag2))) return false;
    if (!pickPen(demo, page, 11)) return false;
    if (!colour(demo, page, {{250, 700}, {240, 850}, {280, 800}, {230, 650}})) return false;  // tree trunk
    if (!demo.screenshot("paint-brushes")) return false;

    // The column scrolls up to show the last pens; a drag picks none of them.
    ScrollableMenu* pens = page->getPensMenu();
    const engine::Rect clip = pens->getScissorRect();
    const Vec2 grab(clip.getMinX() + clip.size.width * 0.2f, clip.getMidY());
    if (!demo.drag(grab, grab + Vec2(0.0f, clip.size.height * 0.35f), 0.6f) ||
        !demo.waitSeconds(kButtonSettleSeconds))
        return false;
    if (!demo.screenshot("paint-pens-scrolled")) return false;
    if (!pickPen(demo, page, 16)) return false;
    if (!tapNode(demo, brushes->getActiveButton()) ||
        !tapNode(demo, brushes->getButton(PaintPageLayer::kBrushTag1)))
        return false;
    if (!colour(demo, page, {{100, 1050}, {700, 1100}, {1100, 1120}})) return false;  // the ground

    // The eraser pen takes a line of paint off the wall.
    if (!pickPen(demo, page, PaintPageLayer::kEraserPen)) return false;
    if (!colour(demo, page, {{610, 800}, {1060, 800}})) return false;
    if (!demo.screenshot("paint-eraser")) return false;

    // Erase all asks first; "no" keeps everything.
    if (!tapNode(demo, page->getEraseButton()) || !demo.screenshot("paint-erase-question")) return false;
    KORVA_MessageBox* box = demo.find<KORVA_MessageBox>();
    if (box == nullptr || !tapNode(demo, box->getNoButton()) || !demo.waitSeconds(kButtonSettleSeconds))
        return false;
    if (!demo.screenshot("paint-kept")) return false;

    if (demo.screenshotDir().empty()) return true;
    const engine::RefPtr<engine::Image> picture(page->getScreenshot());
    return picture && picture->saveToFile(demo.screenshotPath("paint-gallery-picture"));
}

const app::DemoRegistration kPaintDemo(
    "paint", "opens the haunted house's colouring page and colours it with pens, brushes and magic mode",
    playPaint);
}  // namespace
