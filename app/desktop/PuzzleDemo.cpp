/** @file PuzzleDemo.cpp `--demo puzzle`: from the splash through the menu to a whole puzzle solved by
 * dragging every piece onto its place, the celebration, and the paint button into the colouring page.
 *
 * Screenshots, in the order they are taken: "01-splash-logo", "02-splash-title", "03-menu",
 * "04-scattered" (the pieces have flown out), "05-half-done", "06-celebration" (balloons rising),
 * "07-colouring-page". The picture played is number 3, the one with the most pieces (the first
 * button of the menu when a layout file has no picture 3).
 */
#include <string>

#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/PaintPageLayer.h"
#include "game/PuzzleSizeChooser.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

namespace {
constexpr const char* kTag = "demo";
/// The menu button the demo plays: picture 3 has the most pieces.
constexpr int kPicture = 3;
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;
/// The logo is caught halfway through its animation.
constexpr float kLogoShotSeconds = 1.5f;
/// Curtains open and sounds settle after a page arrives.
constexpr float kSettleSeconds = 1.5f;
/// How long one piece's drag lasts: a child's unhurried move.
constexpr float kDragSeconds = 0.35f;
/// The balloons of the first wave are well up the screen by then.
constexpr float kBalloonShotSeconds = 3.5f;
/// The happy tune, the applause and the first pulse of the paint button come within this.
constexpr float kPulseTimeoutSeconds = 30.0f;

/// Puts a finger on `piece`, drags whatever piece the page took up onto its own place, lifts it.
bool placePiece(app::DemoDriver& demo, puzzlePageLayer& page, KORVA_TouchObjectShadow* piece) {
    const engine::Vec2 from = piece->getPosition();
    demo.touch(0, from, engine::TouchPhase::Began);
    if (!demo.step()) return false;
    // A piece lying over this one may be the one lifted; take that one home instead.
    KORVA_TouchObjectShadow* lifted = page.getDraggedPiece();
    if (lifted == nullptr) {
        demo.touch(0, from, engine::TouchPhase::Ended);
        return demo.step();
    }
    const engine::Vec2 to = from + (lifted->getFinalPosition() - lifted->getPosition());
    const int moves = static_cast<int>(kDragSeconds * app::DemoDriver::kDragMovesPerSecond);
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        demo.touch(0, from + (to - from) * t, engine::TouchPhase::Moved);
        if (!demo.step()) return false;
    }
    demo.touch(0, to, engine::TouchPhase::Ended);
    return demo.step();
}

size_t placedCount(const puzzlePageLayer& page) {
    size_t placed = 0;
    for (const KORVA_TouchObjectShadow* piece : page.getPieces()) placed += piece->getLocked() ? 1 : 0;
    return placed;
}

/// Places loose pieces in layout order until `target` are placed; false if the page stops taking them.
bool placeUntil(app::DemoDriver& demo, puzzlePageLayer& page, size_t target) {
    // Each round places at least one piece, so twice the count of rounds is plenty.
    for (size_t round = 0; placedCount(page) < target && round < 2 * page.getPieces().size(); ++round) {
        for (KORVA_TouchObjectShadow* piece : page.getPieces()) {
            if (piece->getLocked()) continue;
            if (!placePiece(demo, page, piece)) return false;
            break;
        }
    }
    return placedCount(page) >= target;
}

bool playSplash(app::DemoDriver& demo) {
    KORVA_Splash* splash = demo.waitFor<KORVA_Splash>(kPageTimeoutSeconds);
    if (splash == nullptr) return false;
    if (!demo.waitSeconds(KORVA_Splash::kStartDelay + kLogoShotSeconds) || !demo.screenshot("01-splash-logo"))
        return false;
    engine::Sprite* title = splash->getTitle();
    const bool shown = title == nullptr ||
                       demo.waitUntil([title] { return title->getOpacity() == 255; }, kPageTimeoutSeconds);
    return shown && demo.screenshot("02-splash-title");
}

KORVA_Button* pictureButton(const mainPageLayer& menu, int picture) {
    for (KORVA_Button* button : menu.getPictureButtons()) {
        if (button->getTag() == picture) return button;
    }
    return menu.getPictureButtons().empty() ? nullptr : menu.getPictureButtons().front();
}

/// Taps the menu's card of `size`; true when there is none to tap (the size stays as stored).
bool chooseSize(app::DemoDriver& demo, const mainPageLayer& menu, const KORVA_PuzzleSize* size) {
    if (size == nullptr || menu.getSizeChooser() == nullptr) return true;
    KORVA_Button* card = menu.getSizeChooser()->getButton(*size);
    return card == nullptr || (demo.tap(app::DemoDriver::centreOf(card)) && demo.waitSeconds(0.3f));
}

puzzlePageLayer* playMenu(app::DemoDriver& demo, const KORVA_PuzzleSize* size) {
    mainPageLayer* menu = demo.waitFor<mainPageLayer>(kPageTimeoutSeconds);
    if (menu == nullptr) return nullptr;
    const float popSeconds =
        mainPageLayer::kButtonPopSeconds +
        mainPageLayer::kButtonPopInterval * static_cast<float>(menu->getPositionList().size());
    if (!demo.waitSeconds(popSeconds + kSettleSeconds) || !chooseSize(demo, *menu, size) ||
        !demo.screenshot("03-menu"))
        return nullptr;
    KORVA_Button* button = pictureButton(*menu, kPicture);
    if (button == nullptr) {
        ENGINE_LOG_ERROR(kTag, "the menu has no picture buttons");
        return nullptr;
    }
    if (!demo.tap(app::DemoDriver::centreOf(button))) return nullptr;
    return demo.waitFor<puzzlePageLayer>(kPageTimeoutSeconds);
}

/// The whole journey; `size` is the card tapped on the menu first, nullptr for the size stored.
bool playPuzzleOfSize(app::DemoDriver& demo, const KORVA_PuzzleSize* size) {
    if (!playSplash(demo)) return false;
    puzzlePageLayer* page = playMenu(demo, size);
    if (page == nullptr) return false;
    if (!demo.waitUntil([page] { return page->isInputReady(); }, kPageTimeoutSeconds) ||
        !demo.waitSeconds(0.2f) || !demo.screenshot("04-scattered"))
        return false;

    const size_t pieces = page->getPieces().size();
    if (!placeUntil(demo, *page, pieces / 2) || !demo.waitSeconds(0.3f) || !demo.screenshot("05-half-done"))
        return false;
    if (!placeUntil(demo, *page, pieces) || !page->isCompleted()) {
        ENGINE_LOG_ERROR(kTag, "the puzzle did not complete (%zu of %zu pieces placed)", placedCount(*page),
                         pieces);
        return false;
    }
    ENGINE_LOG_INFO(kTag, "picture %d solved: %zu pieces", page->getPictureNumber(), pieces);
    if (!demo.waitSeconds(kBalloonShotSeconds) || !demo.screenshot("06-celebration")) return false;

    // The paint button starts pulsing once the tune is over; its press opens the colouring page.
    KORVA_Button* paint = page->getPaintButton();
    if (paint == nullptr ||
        !demo.waitUntil([paint] { return paint->getNumberOfRunningActions() > 0; }, kPulseTimeoutSeconds) ||
        !demo.tap(paint->getPosition()))
        return false;
    return demo.waitFor<PaintPageLayer>(kPageTimeoutSeconds) != nullptr && demo.waitSeconds(kSettleSeconds) &&
           demo.screenshot("07-colouring-page");
}

bool playPuzzle(app::DemoDriver& demo) {
    return playPuzzleOfSize(demo, nullptr);
}
bool playEasyPuzzle(app::DemoDriver& demo) {
    const KORVA_PuzzleSize size = KORVA_PuzzleSize::Easy;
    return playPuzzleOfSize(demo, &size);
}
bool playHardPuzzle(app::DemoDriver& demo) {
    const KORVA_PuzzleSize size = KORVA_PuzzleSize::Hard;
    return playPuzzleOfSize(demo, &size);
}

const app::DemoRegistration kPuzzleDemo(
    "puzzle", "splash, menu, a whole puzzle solved by dragging, the celebration, the colouring page",
    playPuzzle);
const app::DemoRegistration kEasyPuzzleDemo("puzzle-easy", "the puzzle demo with the one-star size chosen",
                                            playEasyPuzzle);
const app::DemoRegistration kHardPuzzleDemo("puzzle-hard", "the puzzle demo with the three-star size chosen",
                                            playHardPuzzle);
}  // namespace
