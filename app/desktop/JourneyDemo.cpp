/** @file JourneyDemo.cpp `--demo journey`: every page in turn, three times over, with the memory each
 * page took.
 *
 * A round: the menu, the puzzle of picture 3 solved and celebrated, its colouring page with one
 * stroke, back to the menu, the paper toys (through the parental gate) and back. The first round
 * starts with the splash. When each page arrives the process's peak resident memory starts afresh,
 * and when the next one has arrived the page's peak is logged, with the texture cache's count:
 *
 *     journey: round 1, puzzle: peak 201.4 MB, resident 188.0 MB, 31 textures, 48.2 MB
 *
 * bench/journey_memory_bench reads these lines. No screenshots.
 */
#include <cstdio>
#include <cstring>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/ui/KORVA_Button.h"
#include "app/desktop/DemoDriver.h"
#include "app/desktop/DemoRegistry.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/stage/Stage.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/PuzzleProgress.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

namespace {
constexpr const char* kTag = "demo";
constexpr int kRounds = 3;
constexpr int kPicture = 3;
/// The splash, its jingle and the curtains take about eight seconds; far more means it is stuck.
constexpr float kPageTimeoutSeconds = 30.0f;
/// The menu's buttons have popped up, or a page's curtains opened and its sounds settled.
constexpr float kSettleSeconds = 4.0f;
/// Balloons up and the happy tune playing before the paint button is awaited.
constexpr float kCelebrationSeconds = 3.0f;
constexpr float kPulseTimeoutSeconds = 30.0f;
constexpr float kStrokeSeconds = 0.8f;
constexpr double kKilobytesPerMegabyte = 1024.0;

/// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
long statusKilobytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &kilobytes);
            break;
        }
    }
    std::fclose(status);
    return kilobytes;
}

/// Starts the peak over from what is resident now (Linux: clear_refs 5).
void resetPeak() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (refs == nullptr) return;
    std::fputs("5", refs);
    std::fclose(refs);
}

/// Logs the peak since the last reset as page `page`'s and starts the next page's.
void pageDone(int round, const char* page) {
    const engine::TextureCache& textures = engine::Stage::sharedInstance().getTextureCache();
    ENGINE_LOG_INFO(
        kTag, "journey: round %d, %s: peak %.1f MB, resident %.1f MB, %zu textures, %.1f MB", round, page,
        static_cast<double>(statusKilobytes("VmHWM")) / kKilobytesPerMegabyte,
        static_cast<double>(statusKilobytes("VmRSS")) / kKilobytesPerMegabyte, textures.getTextureCount(),
        static_cast<double>(textures.getTotalBytes()) / (kKilobytesPerMegabyte * kKilobytesPerMegabyte));
    resetPeak();
}

template <typename Page>
Page* arrive(app::DemoDriver& demo, int round, const char* left) {
    Page* page = demo.waitFor<Page>(kPageTimeoutSeconds);
    if (page != nullptr) pageDone(round, left);
    return page;
}

bool tapNode(app::DemoDriver& demo, const engine::Node* node) {
    return node != nullptr && demo.tap(app::DemoDriver::centreOf(node));
}

/// One finger across the middle of the picture.
bool paintStroke(app::DemoDriver& demo, const PaintPageLayer& page) {
    const engine::Vec2 from = page.screenPointOfPicturePixel(400.0f, 700.0f);
    const engine::Vec2 to = page.screenPointOfPicturePixel(1400.0f, 800.0f);
    return demo.drag(from, to, kStrokeSeconds);
}

KORVA_Button* pictureButton(const mainPageLayer& menu) {
    for (KORVA_Button* button : menu.getPictureButtons()) {
        if (button->getTag() == kPicture) return button;
    }
    return menu.getPictureButtons().empty() ? nullptr : menu.getPictureButtons().front();
}

/// From a settled menu through the puzzle and its colouring page back to the menu.
mainPageLayer* playPicture(app::DemoDriver& demo, int round, mainPageLayer& menu) {
    if (!tapNode(demo, pictureButton(menu))) return nullptr;
    puzzlePageLayer* puzzle = arrive<puzzlePageLayer>(demo, round, "menu");
    if (puzzle == nullptr ||
        !demo.waitUntil([puzzle] { return puzzle->isInputReady(); }, kPageTimeoutSeconds) ||
        !demo.solvePuzzle(*puzzle) || !demo.waitSeconds(kCelebrationSeconds))
        return nullptr;
    // Each round's menu is the same: the star this picture earned is forgotten.
    PuzzleProgress::clear({puzzle->getPictureNumber()});
    KORVA_Button* paint = puzzle->getPaintButton();
    if (paint == nullptr ||
        !demo.waitUntil([paint] { return paint->getNumberOfRunningActions() > 0; }, kPulseTimeoutSeconds) ||
        !demo.tap(paint->getPosition()))
        return nullptr;
    PaintPageLayer* colouring = arrive<PaintPageLayer>(demo, round, "puzzle");
    if (colouring == nullptr || !demo.waitSeconds(kSettleSeconds) || !paintStroke(demo, *colouring) ||
        !tapNode(demo, colouring->getBackButton()))
        return nullptr;
    mainPageLayer* back = arrive<mainPageLayer>(demo, round, "colouring");
    return back != nullptr && demo.waitSeconds(kSettleSeconds) ? back : nullptr;
}

/// From a settled menu to the paper toys and back.
mainPageLayer* playPaperToys(app::DemoDriver& demo, int round, mainPageLayer& menu) {
    if (!tapNode(demo, menu.getPaperToysButton()) || !demo.answerParentalGate()) return nullptr;
    PaperToysScene* toys = arrive<PaperToysScene>(demo, round, "menu");
    if (toys == nullptr || !demo.waitSeconds(kSettleSeconds) || !tapNode(demo, toys->getBackButton()))
        return nullptr;
    mainPageLayer* back = arrive<mainPageLayer>(demo, round, "paper toys");
    return back != nullptr && demo.waitSeconds(kSettleSeconds) ? back : nullptr;
}

bool playJourney(app::DemoDriver& demo) {
    mainPageLayer* menu = arrive<mainPageLayer>(demo, 1, "splash");
    if (menu == nullptr || !demo.waitSeconds(kSettleSeconds)) return false;
    for (int round = 1; round <= kRounds; ++round) {
        menu = playPicture(demo, round, *menu);
        if (menu != nullptr) menu = playPaperToys(demo, round, *menu);
        if (menu == nullptr) {
            ENGINE_LOG_ERROR(kTag, "the journey stopped in round %d", round);
            return false;
        }
    }
    pageDone(kRounds, "menu");
    return true;
}

const app::DemoRegistration kJourneyDemo("journey",
                                         "every page in turn, three times, logging each page's peak memory",
                                         playJourney);
}  // namespace
