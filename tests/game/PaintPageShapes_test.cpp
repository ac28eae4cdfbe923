/** @file PaintPageShapes_test.cpp A painting kept on the haunted house stays on the outline's own
 * regions whatever window the picture is opened in again: every painted pixel lies in the region it
 * was painted in, in the picture's pixels and on the screen, at five window shapes, after a resize
 * on the page, and for a file of the older window-sized kind, which is fitted and written anew. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KORVA/paint/KORVA_KeptPainting.h"
#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "KORVA/ui/KORVA_Button.h"
#include "app/PageRelayout.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "game/PaintPageLayer.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"

using engine::Color4B;
using engine::Size;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// The haunted house (picture 2, 1536 × 1152), in outline pixels (column, row from the top).
constexpr int kHouse = 2;
constexpr int kYellowPen = 7;
const Vec2 kInMoon(1150.0f, 330.0f);
const Vec2 kRightOfMoon(1500.0f, 330.0f);  // a stroke that runs on into the sky
const Vec2 kMoonLow(1060.0f, 420.0f);
const Vec2 kWallLeft(640.0f, 800.0f);  // the house wall, under the windows
const Vec2 kWallRight(760.0f, 800.0f);
const Vec2 kWallLow(600.0f, 860.0f);

/// The window shapes a kept painting is opened in again, in pixels.
const Size kShapes[] = {{1024, 768}, {1920, 1080}, {768, 1024}, {900, 900}, {390, 844}};

/// A painted pixel of the kept painting: where it is and which colour it carries.
struct Paint {
    int x = 0, row = 0;
    bool yellow = false;
    bool faint = false;  ///< too faint for its colour to tell (a stamp's soft rim): either region
    bool opaque = false;
};
/// Below this alpha a pixel's straight colour is mostly rounding.
constexpr uint8_t kFaintAlpha = 64;

bool near(const Color4B& c, const Color4B& want, int tolerance) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

class PaintPageShapesTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        const engine::RefPtr<engine::Image> outline(engine::Image::createWithImageFile(
            engine::FileUtils::sharedInstance().fullPathForFilename("2_dc.png")));
        ASSERT_TRUE(outline);
        m_regions =
            KORVA_OutlineRegions::find(outline->getWidth(), outline->getHeight(), 4, outline->getData());
        ASSERT_NE(m_regions, nullptr);
        m_moon = m_regions->labelAt(static_cast<int>(kInMoon.x), static_cast<int>(kInMoon.y));
        m_wall = m_regions->labelAt(static_cast<int>(kWallLeft.x), static_cast<int>(kWallLeft.y));
        ASSERT_GT(m_moon, 0);
        ASSERT_GT(m_wall, 0);
        ASSERT_NE(m_moon, m_wall);
    }
    void TearDown() override {
        engine::Stage::sharedInstance().setFrameSize(stage().width(), stage().height());
        GamePageTest::TearDown();
    }

    /// The drawable becomes `shape` and the pages are laid out for all of it, as at a launch there.
    void openWindow(const Size& shape) {
        TestStage::start(static_cast<int>(shape.width), static_cast<int>(shape.height));
        setWindow(shape.width, shape.height);
    }
    /// The house's colouring page; with `toPaint` once the pens have come in, as a child paints.
    PaintPageLayer* openHouse(bool toPaint = true) {
        GameManager::sharedInstance()->setKey(kHouse);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        if (toPaint) stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);
        return page;
    }
    void leave(PaintPageLayer* page) {
        const engine::Node* back = page->getBackButton();
        stage().tap(back->convertToWorldSpace(
            Vec2(back->getContentSize().width / 2.0f, back->getContentSize().height / 2.0f)));
        stepSeconds(2.5f);
        ASSERT_NE(current<mainPageLayer>(), nullptr);
    }
    /// A finger along `points` (outline pixels), one small move a frame, then lifted.
    void stroke(const PaintPageLayer* page, const std::vector<Vec2>& points) {
        std::vector<Vec2> path;
        for (const Vec2& p : points) path.push_back(page->screenPointOfPicturePixel(p.x, p.y));
        stage().drag(path);
    }
    /// Magic mode on, the moon in yellow and the wall in orange: two regions, two colours.
    void paintMoonAndWall(PaintPageLayer* page, bool moon = true, bool wall = true) {
        if (page->getCanvas()->getPaintModality() != paintMaskedRegion) page->buttonMagicCallback(nullptr);
        if (moon) {
            page->selectedPen(page->getPen(kYellowPen), false);
            stroke(page, {kInMoon, kRightOfMoon, kMoonLow});
        }
        if (wall) {
            page->selectedPen(page->getPen(PaintPageLayer::kFirstPen), false);
            stroke(page, {kWallLeft, kWallRight, kWallLow});
        }
    }

    /// Every painted pixel of the canvas, in the picture's own pixels.
    std::vector<Paint> paintOf(PaintPageLayer* page) {
        const engine::RefPtr<engine::Image> painting(page->getCanvas()->readPainting());
        EXPECT_TRUE(painting);
        std::vector<Paint> paint;
        if (!painting) return paint;
        EXPECT_EQ(painting->getWidth(), m_regions->width());
        EXPECT_EQ(painting->getHeight(), m_regions->height());
        for (int row = 0; row < painting->getHeight(); ++row) {
            for (int x = 0; x < painting->getWidth(); ++x) {
                const Color4B c = painting->getPixel(x, row);
                if (c.a == 0) continue;
                paint.push_back({x, row, c.b < 40 && c.g > 220, c.a < kFaintAlpha, c.a == 255});
            }
        }
        return paint;
    }
    /// How many painted pixels lie outside the region of their colour, allowing `slack` pixels of
    /// spill (0: none at all).
    int strays(const std::vector<Paint>& paint, int slack) const {
        int out = 0;
        for (const Paint& p : paint) {
            const bool placed =
                p.faint ? inRegion(p.x, p.row, m_moon, slack) || inRegion(p.x, p.row, m_wall, slack)
                        : inRegion(p.x, p.row, p.yellow ? m_moon : m_wall, slack);
            if (!placed) ++out;
        }
        return out;
    }
    bool inRegion(int x, int row, int32_t label, int slack) const {
        for (int dy = -slack; dy <= slack; ++dy) {
            for (int dx = -slack; dx <= slack; ++dx) {
                if (m_regions->labelAt(x + dx, row + dy) == label) return true;
            }
        }
        return false;
    }

    /// Looks at the screen: every screen pixel showing paint shows it over the region of its colour,
    /// and the middle of each painted region shows its colour. Failures name the shape.
    void expectOnScreenOverTheRegions(PaintPageLayer* page, const std::vector<Paint>& paint) {
        // The paper, the painting and the outline alone: a pen or a button over the picture is not paint.
        std::vector<engine::Node*> hidden;
        for (engine::Node* child : page->getChildren()) {
            if (child == page->getBackground() || child == page->getCanvas() || !child->isVisible()) continue;
            child->setVisible(false);
            hidden.push_back(child);
        }
        stage().step();
        const engine::RefPtr<engine::Image> screen(stage().screenshot());
        for (engine::Node* child : hidden) child->setVisible(true);
        ASSERT_TRUE(screen);
        const float scale = page->getPictureScale();
        const Vec2 corner = page->getPicturePosition();
        const float height = static_cast<float>(m_regions->height());
        // One screen pixel covers 1/scale picture pixels; the filter reaches one more.
        const int reach = static_cast<int>(std::ceil(1.0f / scale)) + 1;
        const Color4B yellow = PaintPageLayer::penColor(kYellowPen);
        const Color4B orange = PaintPageLayer::penColor(PaintPageLayer::kFirstPen);
        int misplaced = 0;
        int shown[2] = {0, 0};
        for (int y = 0; y < screen->getHeight(); ++y) {
            for (int x = 0; x < screen->getWidth(); ++x) {
                const Color4B c = screen->getPixel(x, y);
                const bool isYellow = near(c, yellow, 24);
                const bool isOrange = near(c, orange, 24);
                if (!isYellow && !isOrange) continue;
                const float up = static_cast<float>(screen->getHeight() - y) - 0.5f;
                const int column = static_cast<int>(std::floor((x + 0.5f - corner.x) / scale));
                const int row = static_cast<int>(std::floor(height - (up - corner.y) / scale));
                ++shown[isYellow ? 0 : 1];
                if (!inRegion(column, row, isYellow ? m_moon : m_wall, reach)) ++misplaced;
            }
        }
        EXPECT_EQ(misplaced, 0) << "screen pixels of paint away from its region";
        EXPECT_GT(shown[0], 0) << "the yellow shows";
        EXPECT_GT(shown[1], 0) << "the orange shows";
        // The deep inside of the paint shows on the screen where the picture says.
        int sampled = 0, missing = 0;
        for (size_t i = 0; i < paint.size(); i += 97) {
            const Paint& p = paint[i];
            if (!p.opaque || !inRegion(p.x, p.row, p.yellow ? m_moon : m_wall, 0) ||
                !deepInside(paint, p, reach))
                continue;
            const Vec2 at = page->screenPointOfPicturePixel(p.x + 0.5f, p.row + 0.5f);
            const Color4B c =
                screen->getPixel(static_cast<int>(at.x), screen->getHeight() - 1 - static_cast<int>(at.y));
            ++sampled;
            if (!near(c, p.yellow ? yellow : orange, 24)) ++missing;
        }
        EXPECT_GT(sampled, 10);
        EXPECT_EQ(missing, 0) << "of " << sampled << " painted places, these do not show their paint";
    }
    /// Whether the paint around `p` for `reach` pixels every way is of its colour and region.
    bool deepInside(const std::vector<Paint>& /*paint*/, const Paint& p, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (m_regions->labelAt(p.x + dx, p.row + dy) != (p.yellow ? m_moon : m_wall)) return false;
                if (m_painted.empty()) continue;
                const size_t at = static_cast<size_t>(p.row + dy) * m_regions->width() + (p.x + dx);
                if (m_painted[at] != (p.yellow ? 1 : 2)) return false;
            }
        }
        return true;
    }
    void rememberPainted(const std::vector<Paint>& paint) {
        m_painted.assign(static_cast<size_t>(m_regions->width()) * m_regions->height(), 0);
        for (const Paint& p : paint) {
            if (p.opaque) m_painted[static_cast<size_t>(p.row) * m_regions->width() + p.x] = p.yellow ? 1 : 2;
        }
    }

    std::unique_ptr<KORVA_OutlineRegions> m_regions;
    int32_t m_moon = 0;
    int32_t m_wall = 0;
    std::vector<uint8_t> m_painted;  ///< per picture pixel: 0 bare, 1 yellow, 2 orange
};

}  // namespace

TEST_F(PaintPageShapesTest, AKeptPaintingLiesOnTheSameRegionsInEveryWindowShape) {
    openWindow(kShapes[0]);
    PaintPageLayer* page = openHouse();
    ASSERT_NE(page, nullptr);
    paintMoonAndWall(page);
    const std::vector<Paint> painted = paintOf(page);
    ASSERT_GT(painted.size(), 20000u);
    ASSERT_EQ(strays(painted, 0), 0) << "magic mode kept each stroke in its region";
    rememberPainted(painted);
    leave(page);

    // Each launch in another window shape opens the picture afresh from its kept file.
    for (const Size& shape : kShapes) {
        SCOPED_TRACE(testing::Message() << "reopened at " << shape.width << "x" << shape.height);
        openWindow(shape);
        GameManager::sharedInstance()->getPaintHistories().clear();  // a new launch keeps no undo
        page = openHouse(false);
        ASSERT_NE(page, nullptr);
        const std::vector<Paint> again = paintOf(page);
        EXPECT_EQ(again.size(), painted.size()) << "painted pixels in the picture's space";
        EXPECT_EQ(strays(again, 0), 0);
        expectOnScreenOverTheRegions(page, again);
    }
}

TEST_F(PaintPageShapesTest, PaintingOnAfterTheWindowChangedOnThePageStaysOnTheRegions) {
    app::PageRelayout relayout;
    relayout.install();
    openWindow(kShapes[0]);
    PaintPageLayer* page = openHouse();
    ASSERT_NE(page, nullptr);
    paintMoonAndWall(page, true, false);

    // The window turns upright while the child paints: the page is laid out again with the painting,
    // and the next stroke still lands where the finger is.
    TestStage::start(768, 1024);
    relayout.apply(768, 1024);
    stage().step();
    page = current<PaintPageLayer>();
    ASSERT_NE(page, nullptr);
    paintMoonAndWall(page, false, true);
    const std::vector<Paint> painted = paintOf(page);
    ASSERT_EQ(strays(painted, 0), 0);
    rememberPainted(painted);
    leave(page);  // the menu is built for the upright window

    page = openHouse(false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(768, 1024));
    const std::vector<Paint> again = paintOf(page);
    EXPECT_EQ(again.size(), painted.size());
    EXPECT_EQ(strays(again, 0), 0);
    expectOnScreenOverTheRegions(page, again);
}

TEST_F(PaintPageShapesTest, AnOldWindowSizedKeptFileIsFittedOntoThePictureAndWrittenAnew) {
    // A painting as the older game kept it: the whole 1024 × 768 window, the picture where that
    // game laid it out, the paint drawn at the window's resolution.
    openWindow(kShapes[0]);
    PaintPageLayer* page = openHouse();
    ASSERT_NE(page, nullptr);
    paintMoonAndWall(page);
    const std::vector<Paint> painted = paintOf(page);
    rememberPainted(painted);
    const engine::RefPtr<engine::Image> picture(page->getCanvas()->readPainting());
    leave(page);

    const Size window(1280, 800);
    const Size outline(static_cast<float>(m_regions->width()), static_cast<float>(m_regions->height()));
    const engine::Rect frame = PaintPageLayer::frameOfTheOldWindowSizedFiles(window, outline, 0.86f, 0);
    engine::Image old;
    ASSERT_TRUE(old.initWithRawData(nullptr, 1280, 800));
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const float up = 800.0f - y - 0.5f;
            const int column =
                static_cast<int>((x + 0.5f - frame.origin.x) / frame.size.width * outline.width);
            const int row = static_cast<int>((frame.getMaxY() - up) / frame.size.height * outline.height);
            old.setPixel(x, y, picture->getPixel(column, row));
        }
    }
    const KORVA_KeptPainting kept(PaintPageLayer::keptPaintingFile(kHouse));
    ASSERT_TRUE(kept.write(old));
    int width = 0, height = 0;
    ASSERT_TRUE(KORVA_KeptPainting::readPngSize(kept.getPath(), width, height));
    ASSERT_EQ(width, 1280);

    openWindow(kShapes[2]);
    GameManager::sharedInstance()->getPaintHistories().clear();  // the old file is met at a launch
    page = openHouse(false);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(KORVA_KeptPainting::readPngSize(kept.getPath(), width, height));
    EXPECT_EQ(width, m_regions->width()) << "written anew in the picture's pixels";
    EXPECT_EQ(height, m_regions->height());
    const std::vector<Paint> fitted = paintOf(page);
    // The window held the picture at 0.56 of its size: the fitted paint is as sharp as that allowed.
    const int spill = static_cast<int>(std::ceil(outline.width / frame.size.width)) + 1;
    EXPECT_EQ(strays(fitted, spill), 0) << "each colour on its own region, within a window pixel";
    EXPECT_NEAR(static_cast<double>(fitted.size()), static_cast<double>(painted.size()),
                0.05 * static_cast<double>(painted.size()));
    expectOnScreenOverTheRegions(page, fitted);
}
