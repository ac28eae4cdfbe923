/** @file PaintPageLayer_test.cpp The colouring page with the real haunted-house picture: layout on
 * every window shape, pens and their colours read back from the canvas, magic mode, erase-all,
 * saving through the bridge, the trip to the background and the ways back. */
#include "game/PaintPageLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PauseBox.h"
#include "KORVA/paint/KORVA_KeptPainting.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_PopButtons.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "game/PaintLayout.h"
#include "game/ScrollableMenu.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::Color4B;
using engine::Size;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

/// The neutral bridge with the gallery answers a test chooses, keeping what it was handed.
class RecordingBridge : public KORVA_Bridge {
public:
    // One picture as it was handed over, four bytes a pixel with the top row first. A full save of
    // the house is 1536 × 1152 × 4 = 7,077,888 bytes, which is what byteLength must then say.
    struct Saved {
        std::vector<unsigned char> rgba;
        long byteLength = 0;
        int width = 0;
        int height = 0;
    };
    /// Installed before anything asks for the bridge; false when another one came first.
    static bool install() {
        // The pointer stays set only when the installation is accepted, so instance() is null
        // whenever another bridge holds the place. The result goes into kBridgeInstalled, which
        // SetUp() checks before it touches the bridge.
        s_instance = new RecordingBridge();
        if (installSharedBridge(s_instance)) return true;
        s_instance = nullptr;
        return false;
    }
    // Null after a refused install(). bridge() dereferences it without a check, so a fixture that
    // does not go through PaintPageTest::SetUp() has to test kBridgeInstalled itself.
    static RecordingBridge* instance() { return s_instance; }

    // One bridge object serves every test of the program, so the answers, the pictures and the
    // request record of one test would leak into the next without this. A new recording field has
    // to be cleared here as well.
    void reset() {
        determined = false;
        permission = false;
        saveFails = false;
        asked = 0;
        saved.clear();
        clearRequestRecord();
    }
    // The bytes are copied into the record because the tests look at the picture many frames
    // later, when the caller's buffer may be gone. rgba must hold at least byteLength bytes.
    void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) override {
        saved.push_back({std::vector<unsigned char>(rgba, rgba + byteLength), byteLength, width, height});
    }
    // Counts just the calls that would put the question to the child; a plain look at the status
    // leaves `asked` alone. The answer itself is the one the test chose, so asking does not settle
    // it: the test changes the fields and posts the response notification.
    bool isPhotoLibraryPermissionStatusDetermined(bool askUser) override {
        if (askUser) ++asked;
        return determined;
    }
    bool hasPhotoLibraryPermission() override { return permission; }
    bool savePictureToGallery(unsigned char* rgba, long byteLength, int width, int height) override {
        // The base call stands first in the && so that it runs even when saveFails is set. A
        // refused save therefore still reaches the neutral bridge, and only the returned answer
        // turns to false.
        return KORVA_Bridge::savePictureToGallery(rgba, byteLength, width, height) && !saveFails;
    }
    /// How often the neutral record holds `request`.
    int timesRequested(const std::string& request) const {
        // The whole entry has to match, its argument included: "trackScreen|Paint Page" is
        // counted, "trackScreen" alone would not be.
        return static_cast<int>(std::count(getRequestRecord().begin(), getRequestRecord().end(), request));
    }

    // Together with `permission` this gives the three situations the tests use: false means the
    // question is still open, true without permission means the child's device refused, and true
    // with permission lets the save go ahead.
    bool determined = false;
    bool permission = false;
    bool saveFails = false;  ///< the gallery refuses the picture (a full disk, say)
    int asked = 0;
    std::vector<Saved> saved;

private:
    static RecordingBridge* s_instance;
};
RecordingBridge* RecordingBridge::s_instance = nullptr;
// Set while the program's globals are initialised, before a test body runs, so the recorder is in
// place by the time a page asks for the shared bridge. Another global that fetched the bridge
// earlier would make this false, and every test of the fixture would then stop in SetUp().
const bool kBridgeInstalled = RecordingBridge::install();

/// A page that reports no stencil buffer, as some devices do.
class PaintPageWithoutStencil : public PaintPageLayer {
public:
    // Building is in two steps because init() may use virtual methods: it runs on the finished
    // object, where detectStencilSupport() is the override below. When init() fails the page is
    // released and null comes back; otherwise the autorelease pool holds it, and the caller must
    // add it to a scene and not release it.
    static PaintPageWithoutStencil* create() {
        auto* page = new PaintPageWithoutStencil();
        if (!page->init()) {
            page->release();
            return nullptr;
        }
        page->autorelease();
        return page;
    }

protected:
    bool detectStencilSupport() const override { return false; }
};

// The haunted house (picture 2, 1536 × 1152): its moon, in outline pixels (column, row from the top).
constexpr int kHouse = 2;
// Rows count downwards, so adding to y moves down the picture: the centre plus (0, 400) is row
// 702, well under the moon.
const Vec2 kMoonCentre(1149.0f, 302.0f);
constexpr float kMoonRadius = 212.0f;  ///< to the middle of its line
// About 28 pixels from the centre, deep inside the radius of 212, so the width of the brush does
// not reach the line when a stroke begins here.
const Vec2 kInMoon(1150.0f, 330.0f);
// About 352 pixels from the centre in the same row as kInMoon, so a stroke between the two crosses
// the moon's line once.
const Vec2 kRightOfMoon(1500.0f, 330.0f);  ///< sky
const Vec2 kWallLeft(640.0f, 800.0f);      ///< the house wall, under the windows
const Vec2 kWallRight(760.0f, 800.0f);

// The tests speak in pixels of the outline picture and the helpers translate: picture() gives the
// screen point to touch, paintAt() the canvas pixel to read back. The same stroke therefore means
// the same place in every window shape.
class PaintPageTest : public GamePageTest {
protected:
    // The assertion on the bridge is fatal, and a fatal failure in SetUp() keeps the test body
    // from running, so no test reaches a null bridge. Tests that need another window size set it
    // themselves and build their page afterwards.
    void SetUp() override {
        GamePageTest::SetUp();
        ASSERT_TRUE(kBridgeInstalled) << "the test bridge must be installed before the first sharedBridge()";
        bridge().reset();
        setWindow(1024, 768);
    }
    static RecordingBridge& bridge() { return *RecordingBridge::instance(); }

    // The key goes in first because the page is built for the picture the GameManager holds at
    // that moment. The wait matters to every tap that follows: a pen still gliding in would not be
    // where its resting position says. The result can be null, so the callers assert on it.
    PaintPageLayer* runPaint(int picture = kHouse) {
        GameManager::sharedInstance()->setKey(picture);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);  // the pens have glided in
        return page;
    }
    /// A finger along `points` of the outline picture, one small move per frame, then lifted.
    void stroke(const PaintPageLayer* page, const std::vector<Vec2>& points, int finger = 0) {
        // The points are converted when the stroke is made, from the page's present scale and
        // position, so a stroke has to be given the page that is on the stage.
        std::vector<Vec2> path;
        for (const Vec2& p : points) path.push_back(picture(page, p));
        moonfable::test::Gesture gesture;
        gesture.finger = finger;
        stage().drag(path, gesture);
    }
    // In a 1024 × 768 window the house is drawn at 0.80 × 768 / 1152 = 0.533 with its left edge at
    // 102.4, so column 640 lands near x = 444 on the screen.
    static Vec2 picture(const PaintPageLayer* page, const Vec2& pixel) {
        return page->screenPointOfPicturePixel(pixel.x, pixel.y);
    }
    /// Turns the pages of pens with their arrows until pen `tag` shows.
    void showPen(PaintPageLayer* page, int tag) {
        ScrollableMenu* pens = page->getPensMenu();
        // The eraser stands in a menu of its own that does not scroll, so there is no page to turn
        // to.
        if (tag == PaintPageLayer::kEraserPen) return;
        // Tags count from 1 and the menu's positions from 0: pen 10 is position 9, shown when
        // getFirstShown() is at most 9 and the page reaches past it.
        const int index = tag - 1;
        // The number of turns is bounded so that an arrow that does nothing ends in a failed test
        // and not in an endless loop. As many turns as there are pens is enough, since a working
        // arrow moves by at least one pen.
        for (int turns = 0; turns < PaintPageLayer::kColourPens; ++turns) {
            const int first = pens->getFirstShown();
            if (index >= first && index < first + pens->getItemsShown()) return;
            tapNode(index < first ? page->getPensBackArrow() : page->getPensOnArrow());
            // The menu has to come to rest before getFirstShown() is asked again; read in
            // mid-glide it could lead to a turn too many.
            stepSeconds(ScrollableMenu::kSpringBackSeconds + 0.1f);
        }
    }
    /// Taps the part of a pen that shows at the screen's edge, its page turned to first.
    void tapPen(PaintPageLayer* page, int tag) {
        showPen(page, tag);
        const engine::MenuItemImage* pen = page->getPen(tag);
        ASSERT_NE(pen, nullptr);
        // The box is in the parent's coordinates, so the point is converted through the parent and
        // takes in the menu's scroll and scale. Most of a pen's length lies towards or past the
        // screen's edge; a tenth of the length in from the tip is a spot that can be touched.
        const engine::Rect box = pen->getBoundingBox();
        // Its tip: at the left of a column's pen, at the top of a row's.
        stage().tap(pen->getParent()->convertToWorldSpace(
            page->getLayout().getPens().row ? Vec2(box.getMidX(), box.getMaxY() - 0.1f * box.size.height)
                                            : Vec2(box.getMinX() + 0.1f * box.size.width, box.getMidY())));
        // Lets the chosen pen slide out and the old one back, so that the positions a test reads
        // next are the resting ones.
        stepSeconds(PaintPageLayer::kPenSlideSeconds + 0.1f);
    }
    // The fatal assertion leaves this helper only: the test goes on with the failure recorded. A
    // test that cannot continue without the node has to assert on it itself.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // The middle is taken in the node's own unscaled size, and the node's own conversion
        // applies its scale and those of its parents. The further frame after the tap lets what it
        // set off take effect before the test reads the page.
        const Size size = node->getContentSize();
        stage().tap(node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
        stage().step();
    }
    /// The painting at an outline pixel: the canvas is the outline's own pixels, rows from the bottom.
    Color4B paintAt(PaintPageLayer* page, const Vec2& pixel) {
        // The row has to be turned over for the canvas: in a picture 1152 high, row 800 from the
        // top is row 1152 - 1 - 800 = 351 from the bottom.
        engine::RenderTexture* canvas = page->getCanvas()->getRenderTexture();
        return stage().pixelAt(canvas, static_cast<int>(pixel.x),
                               canvas->getPixelsHigh() - 1 - static_cast<int>(pixel.y));
    }
    /// Painted pixels inside and outside a disc of `radius` outline pixels around `centre`.
    struct Coverage {
        int inside = 0, outside = 0;
    };
    // Counts every pixel that is not fully transparent, however faint, so a single soft pixel
    // beyond the line shows up in `outside`. The half added to both coordinates measures from the
    // middle of the pixel, and a pixel exactly on the radius counts as inside.
    Coverage coverage(PaintPageLayer* page, const Vec2& centre, float radius) {
        const engine::RefPtr<engine::Image> painting(page->getCanvas()->readPainting());
        Coverage c;
        for (int row = 0; row < painting->getHeight(); ++row) {
            for (int x = 0; x < painting->getWidth(); ++x) {
                if (painting->getPixel(x, row).a == 0) continue;
                const Vec2 at(x + 0.5f, row + 0.5f);
                ++((at - centre).length() <= radius ? c.inside : c.outside);
            }
        }
        return c;
    }
    // A copy of the canvas bytes, needed because the image is let go when the method returns. Two
    // snapshots are compared byte for byte, so a test can demand that a painting is exactly
    // unchanged and not merely alike.
    std::vector<uint8_t> paintingOf(PaintPageLayer* page) {
        const engine::RefPtr<engine::Image> painting(page->getCanvas()->getRenderTexture()->readImage());
        return std::vector<uint8_t>(painting->getData(), painting->getData() + painting->getDataLen());
    }
    // Looks at the alpha bytes alone, at positions 3, 7, 11 and so on; colour left under a zero
    // alpha does not count as paint. A vector of no bytes is empty too.
    static bool isEmpty(const std::vector<uint8_t>& rgba) {
        for (size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 0) return false;
        }
        return true;
    }
    // The first message box among the page's direct children, or null. The tests use the null to
    // show that a box has closed, and ask again after each wait because an earlier pointer may
    // belong to a box that has gone.
    static KORVA_MessageBox* messageBox(engine::Node* page) {
        for (engine::Node* child : page->getChildren()) {
            if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) return box;
        }
        return nullptr;
    }
};

// Each channel may differ by `tolerance`, which leaves room for rounding in the blending. The
// alpha is checked on `a` alone and has to be at least 250, so a thin stroke of the right colour
// does not pass; b's alpha is not looked at.
bool nearColour(const Color4B& a, const Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && a.a >= 250;
}

/// The pixel of a picture handed to the bridge (top row first) at an outline pixel: the saved
/// picture is the outline's size.
Color4B savedPixel(const RecordingBridge::Saved& saved, const Vec2& pixel) {
    // Row times width plus column, times four bytes. For (700, 800) in a picture 1536 wide that is
    // (800 × 1536 + 700) × 4 = 4,918,000. The point must lie inside the saved picture, as nothing
    // here checks it.
    const size_t at =
        (static_cast<size_t>(pixel.y) * static_cast<size_t>(saved.width) + static_cast<size_t>(pixel.x)) * 4;
    return Color4B(saved.rgba[at], saved.rgba[at + 1], saved.rgba[at + 2], saved.rgba[at + 3]);
}

/// Where `node`'s own rectangle lies on screen.
engine::Rect screenBox(const engine::Node* node) {
    // Built from two opposite corners taken to the screen, so the scales and positions of all the
    // parents are in it. That makes nodes with different parents comparable, which
    // getBoundingBox() does not; it holds for nodes that are not turned.
    const Vec2 low = node->convertToWorldSpace(Vec2::zero());
    const Vec2 high =
        node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

}  // namespace

// ---- magic mode

TEST_F(PaintPageTest, MagicModeKeepsTheColourInTheRegionWhereTheStrokeBegan) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isStencilUsable());
    ASSERT_EQ(page->getCanvas()->getPaintModality(), paintFree);

    stroke(page, {kInMoon, kRightOfMoon});  // free: the stroke runs out into the sky
    EXPECT_GT(coverage(page, kMoonCentre, kMoonRadius + 10.0f).outside, 0);
    // The free stroke has just left paint in the sky, which would count as outside in the magic
    // check below.
    page->getCanvas()->clearPaint();

    tapNode(page->getMagicButton());
    EXPECT_EQ(page->getCanvas()->getPaintModality(), paintMaskedRegion);
    // The path leaves the moon, wanders through the sky and below it, and comes back inside. The
    // region has to stay the one under the first touch, wherever the finger goes in between.
    stroke(page, {kInMoon, kRightOfMoon, kMoonCentre + Vec2(0.0f, 400.0f), kInMoon});
    // Measured to the middle of the line without the slack of 10 used above, so that magic paint
    // which crossed the line would be caught. The count inside shows that the clipping did not
    // simply stop all painting.
    const Coverage magic = coverage(page, kMoonCentre, kMoonRadius);
    EXPECT_GT(magic.inside, 1000);
    EXPECT_EQ(magic.outside, 0);
}

TEST_F(PaintPageTest, MagicChoiceIsRememberedAndKeepsThePaintingAndThePen) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    // The overlay lies over the magic button while the mode is off, so visible means free
    // painting.
    EXPECT_TRUE(page->getMagicOverlay()->isVisible()) << "magic mode is off until switched on";
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);

    tapNode(page->getMagicButton());
    EXPECT_FALSE(page->getMagicOverlay()->isVisible());
    // The setting is stored the other way round: false means that magic mode is on, and switching
    // it off at the end of the test writes true.
    EXPECT_FALSE(settings_keys::readSetting(settings_keys::kMagicBorderDisabled));
    EXPECT_EQ(startTimes("sole.mp3").size(), 1u);
    // Changing the mode must leave the canvas bytes and the chosen pen as they were; a rebuilt
    // canvas would show here.
    EXPECT_EQ(paintingOf(page), painted);
    EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kFirstPen);

    PaintPageLayer* next = runPaint();  // the next visit starts in magic mode
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getCanvas()->getPaintModality(), paintMaskedRegion);
    EXPECT_FALSE(next->getMagicOverlay()->isVisible());

    tapNode(next->getMagicButton());
    EXPECT_EQ(next->getCanvas()->getPaintModality(), paintFree);
    EXPECT_TRUE(settings_keys::readSetting(settings_keys::kMagicBorderDisabled));
    EXPECT_EQ(startTimes("sole.mp3").size(), 1u) << "the sun sound is for switching on only";
}

TEST_F(PaintPageTest, WithoutAStencilThereIsNoMagicAndTheBarHasFiveSlots) {
    // The stored choice asks for magic mode, so its absence below comes from the missing stencil
    // and not from the setting.
    settings_keys::writeSetting(settings_keys::kMagicBorderDisabled, false);
    GameManager::sharedInstance()->setKey(kHouse);
    // The scene is put together by hand because runPage() would build the ordinary page through
    // the GameManager, with the stencil it finds.
    engine::Scene* scene = engine::Scene::create();
    PaintPageWithoutStencil* page = PaintPageWithoutStencil::create();
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    stage().runScene(scene);
    stage().step(2);
    EXPECT_FALSE(page->isStencilUsable());
    EXPECT_FALSE(page->getCanvas()->getStencilEnabled());
    EXPECT_EQ(page->getCanvas()->getPaintModality(), paintFree);
    EXPECT_EQ(page->getMagicButton(), nullptr);
    EXPECT_EQ(page->getMagicOverlay(), nullptr);
    // Brush row, erase, undo, redo and save: slots 1 to 5 of the narrower bar.
    ASSERT_NE(page->getToolBar(), nullptr);
    EXPECT_EQ(page->getToolBar()->getChildren().size(), 5u);
    // The slot width is cut down to a whole number and each button is right-aligned in its slot. A
    // bar 403 wide has slots of 80, so the erase button in slot 2 has its right edge at 160 and
    // its middle half a button to the left of that.
    const float slot = std::trunc(page->getToolBar()->getContentSize().width / 5.0f);
    const float eraseWidth = page->getEraseButton()->getBoundingBox().size.width;
    EXPECT_NEAR(page->getEraseButton()->getPositionX(), 2.0f * slot - eraseWidth / 2.0f, 1.0f);
    EXPECT_NEAR(page->getUndoButton()->getPositionX(), 3.0f * slot - eraseWidth / 2.0f, 1.0f);
    EXPECT_NEAR(page->getRedoButton()->getPositionX(), 4.0f * slot - eraseWidth / 2.0f, 1.0f);
    EXPECT_NEAR(page->getSaveButton()->getPositionX(), 5.0f * slot - eraseWidth / 2.0f, 1.0f);
}

TEST_F(PaintPageTest, AFingerOnTheBarBetweenItsButtonsPaintsNothingUnderIt) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    const engine::Rect bar = screenBox(page->getToolBar());
    const engine::Rect magic = screenBox(page->getMagicButton());
    const engine::Rect erase = screenBox(page->getEraseButton());
    // Up and down the gap between the magic and the erase buttons, on the bar itself.
    const float x = (magic.getMaxX() + erase.getMinX()) / 2.0f;
    // If the two buttons touched there would be no bare bar to test, so the gap is proved first.
    // The loop below then makes sure that no other child of the bar lies under the two ends of the
    // path.
    ASSERT_LT(magic.getMaxX(), x);
    ASSERT_LT(x, erase.getMinX());
    const Vec2 low(x, bar.getMinY() + 0.2f * bar.size.height);
    const Vec2 high(x, bar.getMinY() + 0.8f * bar.size.height);
    for (const engine::Node* child : page->getToolBar()->getChildren()) {
        ASSERT_FALSE(screenBox(child).containsPoint(low));
        ASSERT_FALSE(screenBox(child).containsPoint(high));
    }
    // Takes screen points, where stroke() takes picture pixels, because this path belongs to the
    // bar and not to the picture. Eight moves with a frame after each give the page every chance
    // to paint.
    const auto drag = [this](const Vec2& from, const Vec2& to) {
        stage().touch(0, from, TouchPhase::Began);
        stage().step();
        for (int i = 1; i <= 8; ++i) {
            stage().touch(0, from + (to - from) * (static_cast<float>(i) / 8.0f), TouchPhase::Moved);
            stage().step();
        }
        stage().touch(0, to, TouchPhase::Ended);
        stage().step();
    };
    drag(low, high);
    EXPECT_TRUE(isEmpty(paintingOf(page))) << "the bar takes the touches that land on it";

    // Lifts the path from 0.2 to 0.8 of the bar's height up to 1.7 to 2.3, clear of the bar.
    // Without this second drag the first check would also pass if the gesture could not paint at
    // all.
    const Vec2 above(0.0f, bar.size.height * 1.5f);  // the same stroke over the picture paints
    drag(low + above, high + above);
    EXPECT_FALSE(isEmpty(paintingOf(page)));
}

TEST_F(PaintPageTest, TheBrushFaceIsAsLargeAsTheOtherBarButtons) {
    for (const Size window : {Size(1024, 768), Size(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        setWindow(window.width, window.height);
        PaintPageLayer* page = runPaint();
        ASSERT_NE(page, nullptr);
        // Compared on the screen because the brush face belongs to its own menu while the erase
        // button sits on the bar; sizes in their own coordinates would leave out the difference in
        // scale.
        const engine::Rect face = screenBox(page->getBrushMenu()->getActiveButton());
        const engine::Rect erase = screenBox(page->getEraseButton());
        EXPECT_NEAR(face.size.height, erase.size.height, 0.5f);
        EXPECT_NEAR(face.getMidY(), erase.getMidY(), 0.5f);
        EXPECT_LT(face.getMaxX(), screenBox(page->getMagicButton()).getMinX()) << "clear of the next slot";
        EXPECT_GE(face.getMinX(), screenBox(page->getToolBar()).getMinX());
    }
}

// ---- arrival and layout

TEST_F(PaintPageTest, ArrivesWithTheOrangePenOutAndTheRoundBrush) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPictureNumber(), kHouse);
    EXPECT_EQ(bridge().timesRequested("trackScreen|Paint Page"), 1);
    EXPECT_EQ(page->getOutlineFile(), "2_dc.png");
    EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kFirstPen);
    EXPECT_EQ(page->getCanvas()->getBrushColor(), Color4B(255, 180, 0, 255));
    // This blend function is the sign of normal painting. The eraser pen puts another in its
    // place, which the eraser test checks for.
    EXPECT_EQ(page->getCanvas()->getBrushNode()->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());
    const engine::MenuItemImage* orange = page->getPen(PaintPageLayer::kFirstPen);
    // The chosen pen stands out by a sixth of its length: one 300 long sits at x = -50, while all
    // the others, the eraser included, rest at exactly 0.
    EXPECT_FLOAT_EQ(orange->getPositionX(), -orange->getContentSize().width / 6.0f);
    for (int tag = 1; tag <= PaintPageLayer::kEraserPen; ++tag) {
        if (tag != PaintPageLayer::kFirstPen) {
            EXPECT_EQ(page->getPen(tag)->getPositionX(), 0.0f) << "pen " << tag;
        }
    }
    EXPECT_EQ(page->getBrushMenu()->getActiveButton()->getTag(), PaintPageLayer::kBrushTag1);
    EXPECT_TRUE(startTimes("tap2_fase1.mp3").empty()) << "the first pen is chosen silently";
    // Six slots: the brush row, then magic, erase, undo, redo and save right-aligned in slots 2 to 6.
    EXPECT_EQ(page->getToolBar()->getChildren().size(), 6u);
    // The overlay is a child of the magic button and not of the bar, so it does not add to the
    // count of six.
    EXPECT_EQ(page->getMagicButton()->getParent(), page->getToolBar());
    EXPECT_EQ(page->getMagicOverlay()->getParent(), page->getMagicButton());
}

TEST_F(PaintPageTest, PictureAndPensFollowTheWindowShape) {
    struct Case {
        Size window;
        float paintScale;  // "2-ipad-normal.xml"
        bool pensInset;
    };
    // One case for each kind of screen, from 4:3 to a long phone. The scale changes with the
    // shape, and on the longest screen alone the pens are set in from the edge.
    const Case cases[] = {{{1024, 768}, 0.80f, false},
                          {{1280, 800}, 0.86f, false},
                          {{1920, 1080}, 0.90f, false},
                          {{2340, 1080}, 0.90f, true}};
    const Size outline(1536, 1152);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        setWindow(c.window.width, c.window.height);
        PaintPageLayer* page = runPaint();
        ASSERT_NE(page, nullptr);
        const float W = c.window.width, H = c.window.height;
        // The largest scale at which the whole outline fits. 1920 × 1080 is wider than the
        // picture, so the height decides: 1080 / 1152 = 0.9375, and times 0.90 the picture is
        // drawn at about 0.844.
        const float fit = outline.width / outline.height > W / H ? W / outline.width : H / outline.height;
        EXPECT_NEAR(page->getPictureScale(), fit * c.paintScale, 1e-4f);
        // The position is the picture's lower-left corner, so adding half the drawn size has to
        // give the middle of the window: 102.4 + 409.6 = 512 in the first case.
        const Vec2 corner = page->getPicturePosition();
        EXPECT_NEAR(corner.x + outline.width * page->getPictureScale() / 2.0f, W / 2.0f, 0.01f);
        EXPECT_NEAR(corner.y + outline.height * page->getPictureScale() / 2.0f, H / 2.0f, 0.01f);
        EXPECT_EQ(page->getCanvas()->getOutlineSprite()->getPosition(), corner);

        // Fourteen pens to the screen height, or a finger wide; only their tips show at the edge.
        ScrollableMenu* pens = page->getPensMenu();
        // The pens lie on their sides in the column, so the height of the box is the thickness of
        // the pen and the width is its length.
        const float thick = page->getPen(1)->getBoundingBox().size.height * pens->getScale();
        EXPECT_GE(thick, std::max(H / 14.0f, KORVA_FingerSize::smallest()) - 0.01f);
        const float length = page->getPen(1)->getBoundingBox().size.width * pens->getScale();
        // A column moved out by a sixth of a pen's length leaves a third of each pen on the
        // screen; the inset one stands a quarter of a length inside the edge.
        EXPECT_NEAR(pens->getStartX(), c.pensInset ? W - length / 4.0f : W + length / 6.0f, 0.01f);
        // A page of whole pens between the two arrows, the first pen at the top at rest.
        const engine::Rect clip = pens->getScissorRect();
        // The menu's spacing is in its own units and has to be scaled before it can be compared
        // with sizes on the screen.
        const float pitch = pens->getItemSpacing() * pens->getScale();
        EXPECT_GE(pitch, thick + KORVA_FingerSize::gap() - 0.01f) << "a finger's gap between two pens";
        EXPECT_NEAR(clip.size.height, pitch * static_cast<float>(pens->getItemsShown()), 0.01f);
        // getFirstShown() counts from 0 and tags from 1, hence the one added. The pen's middle
        // must lie half a pitch below the top of the clip, which means that the first pen shown is
        // whole.
        const engine::MenuItemImage* topPen = page->getPen(pens->getFirstShown() + 1);
        EXPECT_NEAR(topPen->getParent()->convertToWorldSpace(topPen->getPosition()).y,
                    clip.getMaxY() - pitch / 2.0f, 0.01f);
        // With y growing upwards, the checks from here on fix the order down the edge: the back
        // arrow, the pens, the arrow on, the eraser and last the tool bar, with no overlap.
        EXPECT_GT(page->getPensBackArrow()->getBoundingBox().getMinY(), clip.getMaxY());
        EXPECT_LT(page->getPensOnArrow()->getBoundingBox().getMaxY(), clip.getMinY());
        // The window reaches past the pens' ends, so they are never cut short of the screen's edge.
        EXPECT_GE(clip.getMaxX(), std::min(W, pens->getStartX() + length / 2.0f) - 0.01f);
        ScrollableMenu* eraser = page->getEraserMenu();
        EXPECT_FALSE(eraser->getScrollable());
        EXPECT_LT(eraser->getScissorRect().getMaxY(), page->getPensOnArrow()->getBoundingBox().getMinY())
            << "under the arrow";
        // The tool bar stands in the lower-right corner, a tenth of the screen high or more (its
        // buttons a finger wide).
        EXPECT_NEAR(page->getToolBar()->getBoundingBox().getMaxX(), W, 0.01f);
        EXPECT_GE(page->getToolBar()->getBoundingBox().size.height, H / 10.0f - 0.01f);
        EXPECT_GT(eraser->getScissorRect().getMinY(), page->getToolBar()->getBoundingBox().getMaxY());
    }
}

// The scene itself is null when the outline cannot be loaded, so whoever asks for a scene has to
// check it before running it.
TEST_F(PaintPageTest, AMissingOutlineBuildsNoPage) {
    GameManager::sharedInstance()->setKey(999);
    EXPECT_EQ(GameManager::sharedInstance()->getScene(ScenePaint, false), nullptr);
}

TEST_F(PaintPageTest, APictureWithoutALayoutFileFillsTheScreen) {
    ScratchFolder assets;
    std::filesystem::copy_file(std::string(MOONFABLE_ASSETS_DIR) + "/2_dc.png", assets.file("9_dc.png"));
    // The scratch folder is searched first, so the borrowed outline is found there, and everything
    // else the page needs still comes from the real assets.
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path(), MOONFABLE_ASSETS_DIR});
    PaintPageLayer* page = runPaint(9);  // there is no "9-ipad-normal.xml"
    ASSERT_NE(page, nullptr);
    // Without a layout file there is no further shrinking: 768 / 1152 = 0.667 makes the picture
    // 1024 × 768, which fills the window and leaves both margins at 0.
    EXPECT_FLOAT_EQ(page->getPictureScale(), 768.0f / 1152.0f);
    EXPECT_NEAR(page->getPicturePosition().x, (1024.0f - 1536.0f * 768.0f / 1152.0f) / 2.0f, 0.01f);
    EXPECT_EQ(page->getPicturePosition().y, 0.0f);
}

// ---- pens

TEST_F(PaintPageTest, EachPenPaintsItsOwnColour) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    struct Case {
        int pen;
        Color4B colour;
    };
    const Case cases[] = {{5, {0, 246, 255, 255}}, {10, {255, 12, 0, 255}}, {13, {148, 101, 25, 255}}};
    // Each pen gets a row 60 pixels below the last one, so that the pixel read back carries one
    // pen's colour and no paint from the stroke before.
    float row = 700.0f;
    size_t sounds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pen " << c.pen);
        showPen(page, c.pen);
        // Counted after showPen() so that a sound made by turning the pages is left out and only
        // the tap on the pen itself is added.
        const size_t before = startTimes("tap2_fase1.mp3").size();
        tapPen(page, c.pen);
        sounds += startTimes("tap2_fase1.mp3").size() - before;
        EXPECT_EQ(page->getCurrentPen(), c.pen);
        const Vec2 from(620.0f, row), to(1050.0f, row);
        stroke(page, {from, to});
        EXPECT_TRUE(nearColour(paintAt(page, (from + to) * 0.5f), c.colour));
        row += 60.0f;
    }
    EXPECT_EQ(sounds, 3u) << "one for each pen chosen";
}

TEST_F(PaintPageTest, TheSelectedPenSlidesOutAndTheOldOneBack) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    showPen(page, 7);
    const size_t before = startTimes("tap2_fase1.mp3").size();
    tapPen(page, 7);
    const engine::MenuItemImage* yellow = page->getPen(7);
    EXPECT_FLOAT_EQ(yellow->getPositionX(), -yellow->getContentSize().width / 6.0f);
    EXPECT_FLOAT_EQ(page->getPen(PaintPageLayer::kFirstPen)->getPositionX(), 0.0f);

    tapPen(page, 7);  // again: the sound, nothing else
    // One sound for the first choice and one for the second tap on the same pen. The position
    // checked below shows that the second tap did not push the pen out any further.
    EXPECT_EQ(startTimes("tap2_fase1.mp3").size() - before, 2u);
    EXPECT_EQ(page->getCurrentPen(), 7);
    EXPECT_FLOAT_EQ(yellow->getPositionX(), -yellow->getContentSize().width / 6.0f);
}

TEST_F(PaintPageTest, ADragOnThePensScrollsThemAndChoosesNone) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    ScrollableMenu* pens = page->getPensMenu();
    // A pen the page shows, other than the one in use where the page shows more than one.
    const int first = pens->getFirstShown() + 1;
    // Dragging on a pen not yet in use makes a wrong choice visible in getCurrentPen(). When the
    // first pen shown is the one in use the next is taken, unless the page has room for just one;
    // the silent tap sound is then what tells.
    const int tag = first != PaintPageLayer::kFirstPen || pens->getItemsShown() == 1 ? first : first + 1;
    const engine::MenuItemImage* pen = page->getPen(tag);
    ASSERT_NE(pen, nullptr);
    const size_t sounds = startTimes("tap2_fase1.mp3").size();
    const Vec2 onPen = pen->getParent()->convertToWorldSpace(
        Vec2(pen->getBoundingBox().getMinX() + 0.1f * pen->getBoundingBox().size.width, pen->getPositionY()));
    const float before = pens->getPositionY();
    const Vec2 lifted = onPen + Vec2(0.0f, 100.0f);  // far past the 2 % slop
    stage().touch(0, onPen, TouchPhase::Began);
    stage().step();
    stage().touch(0, lifted, TouchPhase::Moved);
    stage().step();
    // While the finger is down the menu follows it one to one: 100 up on the screen is 100 up for
    // the menu, with the slop not taken off.
    EXPECT_NEAR(pens->getPositionY(), before + 100.0f, 0.01f);
    stage().touch(0, lifted, TouchPhase::Ended);
    stepSeconds(0.5f);
    EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kFirstPen);
    EXPECT_EQ(startTimes("tap2_fase1.mp3").size(), sounds) << "no pen was chosen";

    // The eraser's column never scrolls: a finger that wanders on it still picks it.
    const engine::MenuItemImage* eraser = page->getPen(PaintPageLayer::kEraserPen);
    // The finger goes 40 to the left and comes back before it lifts, so the touch ends on the
    // eraser. In a menu that scrolls, such a move could have turned the tap into a drag.
    const Vec2 onEraser = eraser->getParent()->convertToWorldSpace(
        Vec2(eraser->getBoundingBox().getMinX() + 0.1f * eraser->getBoundingBox().size.width, 0.0f));
    stage().touch(0, onEraser, TouchPhase::Began);
    stage().step();
    stage().touch(0, onEraser + Vec2(-40.0f, 0.0f), TouchPhase::Moved);
    stage().step();
    stage().touch(0, onEraser, TouchPhase::Ended);
    stage().step();
    EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kEraserPen);
}

TEST_F(PaintPageTest, TheEraserPenRemovesPaintWithEitherBrush) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    ASSERT_GT(paintAt(page, (kWallLeft + kWallRight) * 0.5f).a, 250);

    tapPen(page, PaintPageLayer::kEraserPen);
    // Choosing a brush starts normal painting again; the eraser pen must keep erasing.
    KORVA_PopButtons* brushes = page->getBrushMenu();
    // The first tap opens the row and the second picks a brush from it. The waits let the row open
    // and close again: an open row blocks painting, and a button still on its way would be missed.
    tapNode(brushes->getActiveButton());
    stepSeconds(0.6f);
    tapNode(brushes->getButton(PaintPageLayer::kBrushTag2));
    stepSeconds(0.4f);
    EXPECT_EQ(brushes->getActiveButton()->getTag(), PaintPageLayer::kBrushTag2);
    EXPECT_NE(page->getCanvas()->getBrushNode()->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());

    // The eraser goes over the line twice and 60 pixels past both ends, so the pixel in the
    // middle, at (700, 800), has to come out at alpha 0 exactly.
    stroke(page, {kWallLeft - Vec2(60.0f, 0.0f), kWallRight + Vec2(60.0f, 0.0f)});
    stroke(page, {kWallLeft - Vec2(60.0f, 0.0f), kWallRight + Vec2(60.0f, 0.0f)});
    EXPECT_EQ(paintAt(page, (kWallLeft + kWallRight) * 0.5f).a, 0);
}

// Red paint erased along its own path, with either brush: every pixel the paint reached is blank
// paper again (within 2 levels over white), with no red fringe left around the erased path.
TEST_F(PaintPageTest, TheEraserLeavesCleanPaperWhereThePaintWas) {
    for (const int brush : {PaintPageLayer::kBrushTag1, PaintPageLayer::kBrushTag2}) {
        SCOPED_TRACE(testing::Message() << "brush " << brush);
        PaintPageLayer* page = runPaint();
        ASSERT_NE(page, nullptr);
        KORVA_PopButtons* brushes = page->getBrushMenu();
        tapNode(brushes->getActiveButton());
        stepSeconds(0.6f);
        tapNode(brushes->getButton(brush));
        stepSeconds(0.4f);
        tapPen(page, 10);  // red
        stroke(page, {kWallLeft, kWallRight});
        const engine::RefPtr<engine::Image> painted(page->getCanvas()->readPainting());
        ASSERT_TRUE(painted);
        // Everything the red stroke touched is remembered, down to an alpha of 1. The faint rim is
        // where an eraser narrower or softer than the brush would leave a fringe, and a check of
        // the middle alone would not see it.
        std::vector<std::pair<int, int>> footprint;
        for (int row = 0; row < painted->getHeight(); ++row) {
            for (int x = 0; x < painted->getWidth(); ++x) {
                if (painted->getPixel(x, row).a > 0) footprint.push_back({x, row});
            }
        }
        ASSERT_GT(footprint.size(), 1000u);

        tapPen(page, PaintPageLayer::kEraserPen);
        stroke(page, {kWallLeft, kWallRight});
        const engine::RefPtr<engine::Image> erased(page->getCanvas()->readPainting());
        ASSERT_TRUE(erased);
        int left = 0, worst = 255;
        for (const auto& [x, row] : footprint) {
            const Color4B p = erased->getPixel(x, row);
            // Over white paper: each channel 255 - alpha * (255 - colour).
            for (const int c : {p.r, p.g, p.b}) {
                // The 127 rounds the division to the nearest level. A channel of 0 left at alpha 2
                // shows as 253 and still passes as paper; at alpha 3 it shows as 252 and is
                // counted.
                const int shown = 255 - (p.a * (255 - c) + 127) / 255;
                worst = std::min(worst, shown);
                left += shown < 253 ? 1 : 0;
            }
        }
        EXPECT_EQ(left, 0) << "of " << footprint.size() << " pixels the paint reached; the darkest shows "
                           << worst;
    }
}

TEST_F(PaintPageTest, NothingIsPaintedWhileTheBrushRowIsOpen) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    KORVA_PopButtons* brushes = page->getBrushMenu();
    tapNode(brushes->getActiveButton());
    stepSeconds(0.6f);
    ASSERT_TRUE(brushes->getMenuVisible());
    // The stroke is the one repeated after the row has closed, so the only difference between an
    // empty and a painted canvas is the open row.
    stroke(page, {kWallLeft, kWallRight});
    EXPECT_TRUE(isEmpty(paintingOf(page)));

    tapNode(brushes->getActiveButton());  // closes the row again
    stepSeconds(0.4f);
    stroke(page, {kWallLeft, kWallRight});
    EXPECT_FALSE(isEmpty(paintingOf(page)));
}

// ---- erase all

TEST_F(PaintPageTest, EraseAllAsksFirst) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    ASSERT_FALSE(isEmpty(painted));

    tapNode(page->getEraseButton());
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 103);
    EXPECT_EQ(box->getLabel()->getString(), "Do you want to erase your drawing?");
    EXPECT_EQ(paintingOf(page), painted) << "nothing goes before the answer";
    // Moved 50 rows down from the first stroke, onto bare paper, so that paint slipping past the
    // box would change the snapshot.
    stroke(page, {kWallLeft + Vec2(0.0f, 50.0f), kWallRight + Vec2(0.0f, 50.0f)});
    EXPECT_EQ(paintingOf(page), painted) << "the box takes every touch";
    // The box needs its entrance before the buttons stand where tapNode() will look for them. The
    // same wait comes before each answer in these tests.
    stepSeconds(1.0f);
    tapNode(box->getNoButton());
    stepSeconds(1.0f);
    EXPECT_EQ(messageBox(page), nullptr);
    EXPECT_EQ(paintingOf(page), painted);

    // The second round answers yes, which shows that a refusal leaves the erase button working.
    // The canvas is checked straight after the tap, without waiting for the box to go.
    tapNode(page->getEraseButton());
    stepSeconds(1.0f);
    tapNode(messageBox(page)->getYesButton());
    EXPECT_TRUE(isEmpty(paintingOf(page)));
}

// ---- saving

TEST_F(PaintPageTest, SavingHandsTheBridgeThePictureAtItsOwnSizeInEveryWindowShape) {
    bridge().determined = true;
    bridge().permission = true;
    for (const Size window : {Size(1024, 768), Size(768, 1024)}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        bridge().saved.clear();
        setWindow(window.width, window.height);
        PaintPageLayer* page = runPaint();
        ASSERT_NE(page, nullptr);
        // On the second round the page comes back with the painting kept from the first. Clearing
        // it makes sure that the colour found in the saved picture comes from this window's
        // stroke.
        page->getCanvas()->clearPaint();
        stroke(page, {kWallLeft, kWallRight});

        tapNode(page->getSaveButton());
        KORVA_MessageBox* box = messageBox(page);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLabel()->getString(), "Saving your picture...");
        // 0.9 seconds is still before the save and the next 0.2 carry the time past it. If
        // kSaveDelaySeconds changes, these two figures have to move with it.
        stepSeconds(0.9f);
        EXPECT_TRUE(bridge().saved.empty()) << "the box is shown first";
        stepSeconds(0.2f);
        ASSERT_EQ(bridge().saved.size(), 1u);
        const RecordingBridge::Saved& saved = bridge().saved.front();
        // The outline picture's own size, whatever the window.
        EXPECT_EQ(saved.width, 1536);
        EXPECT_EQ(saved.height, 1152);
        EXPECT_EQ(saved.byteLength, 1536L * 1152L * 4L);
        ASSERT_EQ(saved.rgba.size(), static_cast<size_t>(saved.byteLength));

        // Top row first: the painting, the outline over it and the paper, none of the controls.
        const auto pixel = [&saved](const Vec2& at) { return savedPixel(saved, at); };
        // The middle of the stroke, (700, 800), must carry the first pen's orange at full
        // strength. Saved upside down, the picture would have something else in that row.
        EXPECT_TRUE(nearColour(pixel((kWallLeft + kWallRight) * 0.5f), Color4B(255, 180, 0, 255)));
        for (const Vec2 corner : {Vec2(4, 4), Vec2(1531, 4), Vec2(4, 1147), Vec2(1531, 1147)}) {
            const Color4B paper = pixel(corner);
            EXPECT_EQ(paper.a, 255);
            EXPECT_GT(paper.r, 200) << "paper, not a control, at " << corner.x << "," << corner.y;
            EXPECT_GT(paper.g, 200);
        }
        // The rightmost point of the moon's line, (1361, 302): dark here means that the outline
        // was drawn over the paper and at its true place.
        EXPECT_LT(pixel(kMoonCentre + Vec2(kMoonRadius, 0.0f)).r, 60) << "the moon's outline";

        stepSeconds(8.0f);
        EXPECT_EQ(messageBox(page), nullptr) << "the box has closed by itself";
    }
}

TEST_F(PaintPageTest, GoingToTheBackgroundJustBeforeASaveSavesThePaintingAsItStands) {
    bridge().determined = true;
    bridge().permission = true;
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painting = paintingOf(page);
    tapNode(page->getSaveButton());
    // Stops a twentieth of a second short of the save, so that it is still pending when the app
    // goes away.
    stepSeconds(PaintPageLayer::kSaveDelaySeconds - 0.05f);
    ASSERT_TRUE(bridge().saved.empty());

    // As the app delegate does it: the loop stops, then the page hears that the app has gone.
    engine::NotificationCenter& centre = engine::NotificationCenter::sharedInstance();
    engine::Stage::sharedInstance().pause();
    centre.postNotification(notification_names::kEnterBackground);
    // Counted while the page is still in the background, to tell a save made on leaving from one
    // made on the return. The assertions wait until after resume(), so that a failure cannot leave
    // the shared stage paused for the tests that follow.
    const size_t savedInBackground = bridge().saved.size();
    engine::Stage::sharedInstance().resume();
    centre.postNotification(notification_names::kEnterForeground);
    stepSeconds(1.0f);

    ASSERT_EQ(savedInBackground, 1u) << "the waiting save is taken before the canvas is stored away";
    ASSERT_EQ(bridge().saved.size(), 1u) << "and not again on the return";
    EXPECT_TRUE(nearColour(savedPixel(bridge().saved.front(), (kWallLeft + kWallRight) * 0.5f),
                           PaintPageLayer::penColor(PaintPageLayer::kFirstPen)));
    EXPECT_EQ(paintingOf(page), painting) << "the painting is back on the canvas";
}

TEST_F(PaintPageTest, ASaveWaitsForThePermissionAnswer) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    tapNode(page->getSaveButton());
    // With the status undetermined the page asks once and shows nothing: neither the saving box
    // nor the privacy box may come before there is an answer.
    EXPECT_EQ(bridge().asked, 1);
    EXPECT_EQ(messageBox(page), nullptr);

    // Answers other than the grant change nothing.
    bridge().determined = true;
    // The question now counts as answered but permission is still false. The two responses posted
    // here are not the grant, so a page that reacted to any response at all would open a box.
    engine::NotificationCenter::sharedInstance().postNotification(
        notification_names::kResponseMessage,
        KORVA_NotifyResponse::create(enNotifyPhotoPermission601, nullptr));
    engine::NotificationCenter::sharedInstance().postNotification(
        notification_names::kResponseMessage,
        KORVA_NotifyResponse::create(enNotifyNewsletterFailed, nullptr));
    EXPECT_EQ(messageBox(page), nullptr);

    bridge().permission = true;
    engine::NotificationCenter::sharedInstance().postNotification(
        notification_names::kResponseMessage,
        KORVA_NotifyResponse::create(enNotifyPhotoPermissionGranted, nullptr));
    // The page takes up the save by itself once the grant arrives; the button is not tapped again.
    ASSERT_NE(messageBox(page), nullptr);
    stepSeconds(1.2f);
    EXPECT_EQ(bridge().saved.size(), 1u);
}

TEST_F(PaintPageTest, WithoutPermissionThePrivacyBoxOffersTheSettings) {
    // An answered question with permission left false is a refusal, so the tap leads to the
    // privacy box and not to a new question.
    bridge().determined = true;
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    tapNode(page->getSaveButton());
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->getLabel()->getString().find("photo gallery"), std::string::npos);
    stepSeconds(1.0f);
    tapNode(box->getYesButton());
    EXPECT_EQ(bridge().timesRequested("openSettings"), 1);
    stepSeconds(2.0f);
    // The wait is longer than the save delay, so a save started in spite of the refusal would have
    // shown up by now.
    EXPECT_TRUE(bridge().saved.empty());
}

// ---- background and foreground

TEST_F(PaintPageTest, ThePaintingSurvivesATripToTheBackground) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    tapNode(page->getMagicButton());
    stroke(page, {kInMoon, kRightOfMoon});
    tapPen(page, 15);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> before = paintingOf(page);

    // Going away keeps the painting in the picture's own file at once; the canvas keeps it too.
    engine::NotificationCenter& centre = engine::NotificationCenter::sharedInstance();
    // Posted without pausing the stage: keeping the painting hangs on the notice alone and is
    // finished when the call returns, so the file can be read on the next lines without a frame
    // between.
    centre.postNotification(notification_names::kEnterBackground);
    const KORVA_KeptPainting kept(PaintPageLayer::keptPaintingFile(kHouse));
    const KORVA_KeptPainting::Reading file = kept.read(1536, 1152);
    ASSERT_EQ(file.found, KORVA_KeptPainting::Found::Picture);
    // The file has to give back the very bytes of the canvas, with rows and alpha unchanged, for a
    // painting to survive many trips without wearing away.
    const std::vector<uint8_t> inFile(file.painting->getData(),
                                      file.painting->getData() + file.painting->getDataLen());
    EXPECT_EQ(inFile, before);
    centre.postNotification(notification_names::kEnterBackground);  // a repeated notice changes nothing
    centre.postNotification(notification_names::kEnterForeground);
    stage().step();
    EXPECT_EQ(paintingOf(page), before);
    EXPECT_EQ(page->getCanvas()->getOutlineSprite()->getPosition(), page->getPicturePosition());
    EXPECT_FLOAT_EQ(page->getCanvas()->getOutlineSprite()->getScale(), page->getPictureScale());
    // Paint added after the return is newer than anything in the file, so a second foreground
    // notice that loaded the file again would lose this stroke.
    stroke(page, {kWallLeft + Vec2(0.0f, 60.0f), kWallRight + Vec2(0.0f, 60.0f)});
    const std::vector<uint8_t> more = paintingOf(page);
    centre.postNotification(notification_names::kEnterForeground);  // a stray return brings back no old file
    stage().step();
    EXPECT_EQ(paintingOf(page), more);

    // Magic mode still clips to the moon.
    page->getCanvas()->clearPaint();
    // A new colour on a cleared canvas, begun in the moon: the regions and the mode have to work
    // after the return, and not just the old pixels.
    tapPen(page, 5);
    stroke(page, {kInMoon, kRightOfMoon});
    EXPECT_EQ(coverage(page, kMoonCentre, kMoonRadius).outside, 0);
    EXPECT_GT(coverage(page, kMoonCentre, kMoonRadius).inside, 1000);
}

// ---- the ways in and out

TEST_F(PaintPageTest, ThePuzzlesPaintButtonOpensThePaintPageOfTheSamePicture) {
    GameManager::sharedInstance()->setKey(5);
    puzzlePageLayer* puzzle = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(puzzle, nullptr);
    // Gives the puzzle page time to bring its button into place; the later wait covers the change
    // from one page to the other.
    stepSeconds(1.6f);
    tapNode(puzzle->getPaintButton());
    stepSeconds(2.2f);
    PaintPageLayer* page = current<PaintPageLayer>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPictureNumber(), 5);
    EXPECT_EQ(page->getOutlineFile(), "5_dc.png");
}

TEST_F(PaintPageTest, TheBackKeyOpensThePausePanelWhoseBackLeadsToTheMenu) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    // Tried before the back key, while no panel is open, so that a panel opened by the wrong key
    // cannot be mistaken for the right one.
    stage().pressKey(engine::KeyCode::Enter);
    EXPECT_EQ(page->getChildByTag(KORVA_Layer::kPausePanelTag), nullptr) << "other keys are ignored";
    stage().pressKey(engine::KeyCode::Back);
    auto* pause = dynamic_cast<KORVA_PauseBox*>(page->getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    stepSeconds(1.2f);
    tapNode(pause->getBackButton());
    stepSeconds(2.2f);
    EXPECT_NE(current<mainPageLayer>(), nullptr);
}

TEST_F(PaintPageTest, TheBackButtonLeadsToTheMenu) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    tapNode(page->getBackButton());
    stepSeconds(2.2f);
    EXPECT_NE(current<mainPageLayer>(), nullptr);
}

// ---- undo and redo

TEST_F(PaintPageTest, UndoAndRedoButtonsAndKeysWalkTheStrokes) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getUndoButton(), nullptr);
    ASSERT_NE(page->getRedoButton(), nullptr);
    EXPECT_LT(page->getUndoButton()->getOpacity(), 255) << "nothing to undo yet";
    // Three snapshots, blank, one stroke and two strokes, are the stations of the walk. It goes
    // two, one, blank, one, two, with button and key taking turns, so both have to work on the
    // same history.
    const std::vector<uint8_t> blank = paintingOf(page);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> one = paintingOf(page);
    tapPen(page, 10);  // one in the window: a tap beside the pens would paint
    stroke(page, {kWallLeft + Vec2(0.0f, 60.0f), kWallRight + Vec2(0.0f, 60.0f)});
    const std::vector<uint8_t> two = paintingOf(page);
    EXPECT_EQ(page->getUndoButton()->getOpacity(), 255);
    // Two strokes and a change of pen make two steps: choosing a pen is not something to undo.
    EXPECT_EQ(page->getCanvas()->getHistory()->getUndoCount(), 2u);

    tapNode(page->getUndoButton());
    EXPECT_EQ(paintingOf(page), one);
    EXPECT_EQ(page->getRedoButton()->getOpacity(), 255);
    stage().pressKey(engine::KeyCode::Undo);
    EXPECT_EQ(paintingOf(page), blank);
    stage().pressKey(engine::KeyCode::Redo);
    EXPECT_EQ(paintingOf(page), one);
    tapNode(page->getRedoButton());
    EXPECT_EQ(paintingOf(page), two);
    EXPECT_LT(page->getRedoButton()->getOpacity(), 255) << "nothing left to redo";
}

TEST_F(PaintPageTest, UndoAfterEraseAllBringsThePaintingBack) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    tapNode(page->getEraseButton());
    stepSeconds(1.0f);
    tapNode(messageBox(page)->getYesButton());
    // The closing box would still take the touch meant for the undo button.
    stepSeconds(1.0f);
    ASSERT_TRUE(isEmpty(paintingOf(page)));
    tapNode(page->getUndoButton());
    // Erasing all is a step in the history like a stroke, and undoing it restores the exact bytes.
    EXPECT_EQ(paintingOf(page), painted);
}

// ---- paintings kept per picture

class KeptPaintingTest : public PaintPageTest {
protected:
    // The full path of the kept painting. The page deals in the bare file name, while the tests
    // that plant or look for files need the writable folder in front of it.
    std::string keptFile(int picture) const {
        return engine::FileUtils::sharedInstance().getWritablePath() +
               PaintPageLayer::keptPaintingFile(picture);
    }
    /// Leaves by the back button and lets the menu arrive.
    void leave(PaintPageLayer* page) {
        // The wait covers the whole change of scene, so that the page has done its keeping before
        // a test looks for the file or opens the picture again.
        tapNode(page->getBackButton());
        stepSeconds(2.5f);
        ASSERT_NE(current<mainPageLayer>(), nullptr);
    }
    /// As the app delegate does when the app goes away (closing the window included).
    static void goToBackground() {
        // The stage is resumed at once so that the test can go on stepping frames, but no
        // foreground notice is posted: for the page the app is still away.
        engine::Stage::sharedInstance().pause();
        engine::NotificationCenter::sharedInstance().postNotification(notification_names::kEnterBackground);
        engine::Stage::sharedInstance().resume();
    }
};

TEST_F(KeptPaintingTest, LeavingAndComingBackShowsTheSamePixels) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(PaintPageLayer::hasKeptPainting(kHouse));
    tapNode(page->getMagicButton());
    stroke(page, {kInMoon, kRightOfMoon});
    tapPen(page, 15);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    leave(page);
    EXPECT_TRUE(PaintPageLayer::hasKeptPainting(kHouse));
    // The painting is written under a temporary name first. Finding that name gone shows that the
    // write was carried through to the end.
    EXPECT_FALSE(std::filesystem::exists(keptFile(kHouse) + ".tmp"));

    page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paintingOf(page), painted);
}

TEST_F(KeptPaintingTest, UndoGoesOnAfterLeavingAndComingBackInAnotherShape) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    const std::vector<uint8_t> blank = paintingOf(page);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> one = paintingOf(page);
    tapPen(page, 3);
    stroke(page, {kWallLeft + Vec2(0.0f, 60.0f), kWallRight + Vec2(0.0f, 60.0f)});
    const std::vector<uint8_t> two = paintingOf(page);
    leave(page);

    setWindow(768, 1024);  // the history is the picture's, whatever the window
    page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paintingOf(page), two);
    // The steps are kept with the painting, not just its last state; the taps below then walk back
    // through pixels that this new page never painted itself.
    ASSERT_EQ(page->getCanvas()->getHistory()->getUndoCount(), 2u);
    tapNode(page->getUndoButton());
    EXPECT_EQ(paintingOf(page), one);
    tapNode(page->getUndoButton());
    EXPECT_EQ(paintingOf(page), blank);
    tapNode(page->getRedoButton());
    EXPECT_EQ(paintingOf(page), one);
    // The file follows: after the undo and redo it holds one stroke.
    stepSeconds(PaintPageLayer::kKeepAfterSeconds + 0.1f);
    // Read from the disk after the delay for keeping, so it is the undo and redo themselves that
    // brought the file up to date, without leaving the page.
    const KORVA_KeptPainting::Reading kept =
        KORVA_KeptPainting(PaintPageLayer::keptPaintingFile(kHouse)).read(1536, 1152);
    ASSERT_EQ(kept.found, KORVA_KeptPainting::Found::Picture);
    EXPECT_EQ(std::vector<uint8_t>(kept.painting->getData(),
                                   kept.painting->getData() + kept.painting->getDataLen()),
              one);
}

TEST_F(KeptPaintingTest, TwoPicturesKeepTwoPaintings) {
    constexpr int kOther = 1;
    PaintPageLayer* page = runPaint(kHouse);
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> house = paintingOf(page);
    leave(page);
    page = runPaint(kOther);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(isEmpty(paintingOf(page))) << "a picture never painted starts empty";
    tapPen(page, 3);
    stroke(page, {Vec2(200.0f, 300.0f), Vec2(600.0f, 500.0f)});
    const std::vector<uint8_t> other = paintingOf(page);
    // Were the two paintings equal, the comparisons at the end could not tell whether the pictures
    // had been mixed up.
    ASSERT_NE(other, house);
    leave(page);

    page = runPaint(kHouse);
    EXPECT_EQ(paintingOf(page), house);
    leave(page);
    page = runPaint(kOther);
    EXPECT_EQ(paintingOf(page), other);
}

TEST_F(KeptPaintingTest, APaintingKeptWhenTheAppWentAwayComesBackOnTheNextLaunch) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    goToBackground();
    ASSERT_TRUE(PaintPageLayer::hasKeptPainting(kHouse));
    // The process ends in the background: no return, the page simply goes. A new launch builds the
    // page afresh from the picture's file.
    stage().reset();
    // The page went without its back button and without a foreground notice, so the file written
    // on the way to the background is the only source the next page has.
    setWindow(1024, 768);
    page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paintingOf(page), painted);
}

TEST_F(KeptPaintingTest, TheBackgroundRoundTripStillBringsThePaintingBack) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    goToBackground();
    goToBackground();  // a second notice changes nothing
    EXPECT_TRUE(PaintPageLayer::hasKeptPainting(kHouse));
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kEnterForeground);
    stage().step();
    EXPECT_EQ(paintingOf(page), painted);
    // The trip must leave the history standing as well as the pixels: one stroke was made, so a
    // single undo leads back to blank.
    tapNode(page->getUndoButton());
    EXPECT_TRUE(isEmpty(paintingOf(page))) << "the stroke can still be undone after the return";
}

TEST_F(KeptPaintingTest, EraseAllStartsThePictureFresh) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    leave(page);
    ASSERT_TRUE(PaintPageLayer::hasKeptPainting(kHouse));
    page = runPaint();
    tapNode(page->getEraseButton());
    stepSeconds(1.0f);
    tapNode(messageBox(page)->getYesButton());
    EXPECT_FALSE(PaintPageLayer::hasKeptPainting(kHouse)) << "gone at once, not only when the page is left";
    stepSeconds(1.0f);
    // Leaving keeps the painting as a rule. With an empty canvas it must not write the file again
    // that the erasing has just removed.
    leave(page);
    EXPECT_FALSE(PaintPageLayer::hasKeptPainting(kHouse));
    page = runPaint();
    EXPECT_TRUE(isEmpty(paintingOf(page)));
}

TEST_F(KeptPaintingTest, ADamagedKeptPaintingIsSetAsideAndTheCanvasStartsEmpty) {
    const std::string damaged = "not a picture";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on the disk before the page opens it.
    std::ofstream(keptFile(kHouse), std::ios::binary) << damaged;
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(isEmpty(paintingOf(page)));
    const std::string aside = keptFile(kHouse) + KORVA_KeptPainting::kDamagedSuffix;
    EXPECT_FALSE(std::filesystem::exists(keptFile(kHouse)));
    EXPECT_EQ(engine::FileUtils::sharedInstance().getStringFromFile(aside), damaged) << "kept, not deleted";
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    leave(page);
    page = runPaint();
    EXPECT_EQ(paintingOf(page), painted) << "the new painting took the file's place";
    // The file set aside has to stay as it was found even after a good painting has been written
    // under the usual name.
    EXPECT_EQ(engine::FileUtils::sharedInstance().getStringFromFile(aside), damaged);
}

TEST_F(KeptPaintingTest, EachFinishedStrokeIsKeptWithinASecondWithoutLeaving) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    const std::vector<uint8_t> painted = paintingOf(page);
    stepSeconds(PaintPageLayer::kKeepAfterSeconds + 0.1f);
    const KORVA_KeptPainting::Reading kept =
        KORVA_KeptPainting(PaintPageLayer::keptPaintingFile(kHouse)).read(1536, 1152);
    ASSERT_EQ(kept.found, KORVA_KeptPainting::Found::Picture);
    EXPECT_EQ(std::vector<uint8_t>(kept.painting->getData(),
                                   kept.painting->getData() + kept.painting->getDataLen()),
              painted);
    // An undo is a change too: the file follows it.
    tapNode(page->getUndoButton());
    // The same delay as after a stroke. A canvas back at blank is kept as the absence of a file,
    // so hasKeptPainting() turns false.
    stepSeconds(PaintPageLayer::kKeepAfterSeconds + 0.1f);
    EXPECT_FALSE(PaintPageLayer::hasKeptPainting(kHouse)) << "back to blank: no file";
}

TEST_F(KeptPaintingTest, APaintingThatCannotBeWrittenIsToldOnceAndKeptOnTheCanvas) {
    // A folder standing at the temporary file's name makes every write of the painting fail.
    std::filesystem::create_directory(keptFile(kHouse) + ".tmp");
    // The obstacle is in place before the page is built, so the first write it tries already
    // fails.
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    stepSeconds(PaintPageLayer::kKeepAfterSeconds + 0.1f);
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr) << "the child is told";
    EXPECT_EQ(box->getLabel()->getString(), "Sorry, the picture could not be saved.");
    EXPECT_FALSE(PaintPageLayer::hasKeptPainting(kHouse));
    stepSeconds(1.0f);
    // The box is closed by hand, so that one found later has to be a new one and cannot be the
    // first still standing.
    tapNode(box->getYesButton());
    stepSeconds(1.0f);
    ASSERT_EQ(messageBox(page), nullptr);
    stroke(page, {kWallLeft + Vec2(0.0f, 60.0f), kWallRight + Vec2(0.0f, 60.0f)});
    // Long enough for another try after the new stroke. That try fails as well, and must do so
    // without a second box.
    stepSeconds(PaintPageLayer::kKeepRetrySeconds + 0.5f);
    EXPECT_EQ(messageBox(page), nullptr) << "told once, not after every stroke";
    EXPECT_FALSE(isEmpty(paintingOf(page))) << "the painting stays on the canvas";

    // Once the way is clear the next try keeps it.
    std::filesystem::remove(keptFile(kHouse) + ".tmp");
    // The folder is empty, so it could simply be removed. A further stroke gives the page
    // something new to keep, and the wait covers the time between tries.
    stroke(page, {kWallLeft + Vec2(0.0f, 120.0f), kWallRight + Vec2(0.0f, 120.0f)});
    stepSeconds(PaintPageLayer::kKeepRetrySeconds + 0.5f);
    EXPECT_TRUE(PaintPageLayer::hasKeptPainting(kHouse));
}

TEST_F(KeptPaintingTest, TheMenuMarksOnlyPicturesWithAKeptPainting) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    leave(page);
    stepSeconds(3.0f);  // the picture buttons pop in after the menu's entrance
    mainPageLayer* menu = current<mainPageLayer>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->getPictureButtons().empty());
    for (const KORVA_Button* button : menu->getPictureButtons()) {
        bool badge = false;
        for (const engine::Node* child : button->getChildren()) {
            // Any visible sprite child counts as the badge, and a button without one counts as
            // unmarked. Another sprite added to the picture buttons for decoration would make this
            // check fail.
            if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child))
                badge = badge || sprite->isVisible();
        }
        EXPECT_EQ(badge, button->getTag() == kHouse) << "picture " << button->getTag();
    }
}

// ---- what the child is told after saving

TEST_F(PaintPageTest, ASavedPictureIsShownWithTheWordsThatItWorked) {
    bridge().determined = true;
    bridge().permission = true;
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stroke(page, {kWallLeft, kWallRight});
    tapNode(page->getSaveButton());
    stepSeconds(PaintPageLayer::kSaveDelaySeconds + 0.2f);
    ASSERT_EQ(bridge().saved.size(), 1u);
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLabel()->getString(), "Saved to Pictures");
    bool thumbnail = false;
    for (const engine::Node* child : box->getBoxPanel()->getChildren()) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
            // The box may hold other sprites as well; a texture 1536 pixels wide, the full width
            // of the saved picture, is what singles this one out.
            thumbnail = thumbnail || sprite->getTexture()->getPixelsWide() == 1536;
        }
    }
    EXPECT_TRUE(thumbnail) << "the saved picture is in the box";
    stepSeconds(8.0f);
    EXPECT_EQ(messageBox(page), nullptr) << "and it closes by itself";
}

TEST_F(PaintPageTest, AFailedSaveIsNeverToldAsASuccess) {
    bridge().determined = true;
    bridge().permission = true;
    bridge().saveFails = true;
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    tapNode(page->getSaveButton());
    stepSeconds(PaintPageLayer::kSaveDelaySeconds + 0.2f);
    KORVA_MessageBox* box = messageBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLabel()->getString(), "Sorry, the picture could not be saved.");
    EXPECT_NE(box->getYesButton(), nullptr) << "it waits to be read";
    // The same eight seconds in which the box of a successful save closes by itself, so a failure
    // treated like a success would be gone by now.
    stepSeconds(8.0f);
    ASSERT_NE(messageBox(page), nullptr);
    EXPECT_EQ(messageBox(page)->getLabel()->getString(), "Sorry, the picture could not be saved.");
}

// ---- the tool bar's look

TEST_F(PaintPageTest, WhereTheBridgeCannotPrintThereIsNoPrintButton) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    // The recorder answers nothing about printing itself, so the neutral bridge decides, and the
    // page then leaves the button out altogether.
    EXPECT_EQ(page->getPrintButton(), nullptr);
}

TEST_F(PaintPageTest, TheArrowsTurnAPageOfPensAndNeverChooseOne) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    ScrollableMenu* pens = page->getPensMenu();
    const int shown = pens->getItemsShown();
    ASSERT_GE(shown, 1);
    ASSERT_LT(shown, PaintPageLayer::kColourPens) << "sixteen pens do not fit one page";
    const int first = pens->getFirstShown();
    // The pen in use has to lie within the page that is shown on arrival. Its place is its tag
    // less one, since the menu counts from 0.
    EXPECT_LE(first, PaintPageLayer::kFirstPen - 1) << "the page shows the pen in use";
    EXPECT_GT(first + shown, PaintPageLayer::kFirstPen - 1);
    // One tap, the wait until the pens rest, and the new first place as the result. The check on
    // the current pen runs at every turn, so it covers each page on the way.
    const auto turn = [&](KORVA_Button* arrow) {
        tapNode(arrow);
        stepSeconds(ScrollableMenu::kSpringBackSeconds + 0.1f);
        EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kFirstPen) << "an arrow chose a pen";
        return pens->getFirstShown();
    };

    // The arrow back shows the page before, a page of whole pens at a time, to the first.
    int at = first;
    // The fatal check inside also ends the loop when an arrow does not move. The last step may be
    // shorter than a page: from place 3 with five pens shown it goes to 0, not to -2.
    while (at > 0) {
        const int was = at;
        at = turn(page->getPensBackArrow());
        ASSERT_EQ(at, std::max(0, was - shown));
    }
    EXPECT_LT(page->getPensBackArrow()->getOpacity(), 255) << "no pens before the first";
    EXPECT_EQ(page->getPensOnArrow()->getOpacity(), 255);
    EXPECT_EQ(turn(page->getPensBackArrow()), 0) << "it stays at the first page";

    // The arrow on, to the last page.
    const int last = PaintPageLayer::kColourPens - shown;
    while (at < last) {
        // The end cuts the last step short. With sixteen pens and five shown, the last page begins
        // at 11, and the way there from 0 is 5, 10, 11.
        const int was = at;
        at = turn(page->getPensOnArrow());
        ASSERT_EQ(at, std::min(last, was + shown));
    }
    const float pitch = pens->getItemSpacing() * pens->getScale();
    // At rest the menu has moved from its start by whole pitches, one for each pen hidden before
    // the page, with no leftover from the glide.
    EXPECT_NEAR(pens->getPositionY() - pens->getStartY(), pitch * static_cast<float>(last), 0.01f)
        << "whole pens at rest";
    EXPECT_LT(page->getPensOnArrow()->getOpacity(), 255) << "no pens after the last";
    EXPECT_EQ(page->getPensBackArrow()->getOpacity(), 255);
}

TEST_F(PaintPageTest, ADragOnThePensComesToRestOnWholePens) {
    PaintPageLayer* page = runPaint();
    ASSERT_NE(page, nullptr);
    stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
    ScrollableMenu* pens = page->getPensMenu();
    const float pitch = pens->getItemSpacing() * pens->getScale();
    const engine::Rect clip = pens->getScissorRect();
    const int first = pens->getFirstShown();
    // On the last page there would be nowhere to scroll to, and the menu would spring back whether
    // or not it settles on whole pens.
    ASSERT_LT(first, PaintPageLayer::kColourPens - pens->getItemsShown()) << "not the last page yet";
    const float rest = pens->getPositionY();
    const Vec2 from(clip.getMaxX() - 10.0f, clip.getMidY());
    // 1.4 pitches lie nearer to one pen than to two: at a pitch of 60 the finger goes 84, and the
    // menu must settle at 60. Dragging upwards brings on the later pens, hence first + 1 below.
    const Vec2 to = from + Vec2(0.0f, pitch * 1.4f);  // a pen and a bit
    stage().touch(0, from, TouchPhase::Began);
    stage().step();
    stage().touch(0, to, TouchPhase::Moved);
    stage().step();
    stage().touch(0, to, TouchPhase::Ended);
    stepSeconds(ScrollableMenu::kSpringBackSeconds + 0.1f);
    EXPECT_EQ(pens->getFirstShown(), first + 1);
    EXPECT_NEAR(pens->getPositionY() - rest, pitch, 0.01f) << "no pen is left half hidden";
    EXPECT_EQ(page->getCurrentPen(), PaintPageLayer::kFirstPen) << "a drag chooses no pen";
}
