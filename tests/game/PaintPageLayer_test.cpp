/** @file PaintPageLayer_test.cpp The colouring page with the real haunted-house picture: layout on
 * every window shape, pens and their colours read back from the canvas, magic mode, erase-all,
 * saving through the bridge, the trip to the background and the ways back. */
#include "PaintPageLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GamePageTest.h"
#include "KORVA_Bridge.h"
#include "KORVA_Button.h"
#include "KORVA_KidsControlButton2.h"
#include "KORVA_MaskedPaintNode.h"
#include "KORVA_MessageBox.h"
#include "KORVA_NotificationNames.h"
#include "KORVA_NotifyResponse.h"
#include "KORVA_PauseBox.h"
#include "KORVA_PopButtons.h"
#include "KORVA_SettingsKeys.h"
#include "ScrollableMenu.h"
#include "engine/event/NotificationCenter.h"
#include "engine/event/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "mainPageLayer.h"
#include "puzzlePageLayer.h"

using engine::Color4B;
using engine::Size;
using engine::TouchPhase;
using engine::Vec2;
using namespace moonfable::test;

namespace {

/// The neutral bridge with the gallery answers a test chooses, keeping what it was handed.
class RecordingBridge : public KORVA_Bridge {
public:
    struct Saved {
        std::vector<unsigned char> rgba;
        long byteLength = 0;
        int width = 0;
        int height = 0;
    };
    /// Installed before anything asks for the bridge; false when another one came first.
    static bool install() {
        s_instance = new RecordingBridge();
        if (installSharedBridge(s_instance)) return true;
        s_instance = nullptr;
        return false;
    }
    static RecordingBridge* instance() { return s_instance; }

    void reset() {
        determined = false;
        permission = false;
        asked = 0;
        settingsOpened = 0;
        saved.clear();
    }
    void takeScreenshot(unsigned char* rgba, long byteLength, int width, int height) override {
        saved.push_back({std::vector<unsigned char>(rgba, rgba + byteLength), byteLength, width, height});
    }
    bool isPhotoLibraryPermissionStatusDetermined(bool askUser) override {
        if (askUser) ++asked;
        return determined;
    }
    bool hasPhotoLibraryPermission() override { return permission; }
    void openSettings() override { ++settingsOpened; }

    bool determined = false;
    bool permission = false;
    int asked = 0;
    int settingsOpened = 0;
    std::vector<Saved> saved;

private:
    static RecordingBridge* s_instance;
};
RecordingBridge* RecordingBridge::s_instance = nullptr;
const bool kBridgeInstalled = RecordingBridge::install();

/// A page that reports no stencil buffer, as some devices do.
class PaintPageWithoutStencil : public PaintPageLayer {
public:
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
const Vec2 kMoonCentre(1149.0f, 302.0f);
constexpr float kMoonRadius = 212.0f;  ///< to the middle of its line
const Vec2 kInMoon(1150.0f, 330.0f);
const Vec2 kRightOfMoon(1500.0f, 330.0f);  ///< sky
const Vec2 kWallLeft(640.0f, 800.0f);     ///< the house wall, under the windows
const Vec2 kWallRight(760.0f, 800.0f);

class PaintPageTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        ASSERT_TRUE(kBridgeInstalled) << "the test bridge must be installed before the first sharedBridge()";
        bridge().reset();
        setWindow(1024, 768);
    }
    static RecordingBridge& bridge() { return *RecordingBridge::instance(); }

    PaintPageLayer* runPaint(int picture = kHouse) {
        GameManager::sharedInstance()->setKey(picture);
        PaintPageLayer* page = runPage<PaintPageLayer>(ScenePaint);
        stepSeconds(PaintPageLayer::kPenEntranceSeconds + 0.2f);  // the pens have glided in
        return page;
    }
    /// A finger along `points` of the outline picture, one small move per frame, then lifted.
    void stroke(const PaintPageLayer* page, const std::vector<Vec2>& points, int finger = 0) {
        constexpr int kMovesPerLeg = 16;
        stage().touch(finger, picture(page, points.front()), TouchPhase::Began);
        stage().step();
        for (size_t leg = 1; leg < points.size(); ++leg) {
            const Vec2 from = picture(page, points[leg - 1]);
            const Vec2 to = picture(page, points[leg]);
            for (int i = 1; i <= kMovesPerLeg; ++i) {
                stage().touch(finger, from + (to - from) * (static_cast<float>(i) / kMovesPerLeg), TouchPhase::Moved);
                stage().step();
            }
        }
        stage().touch(finger, picture(page, points.back()), TouchPhase::Ended);
        stage().step();
    }
    static Vec2 picture(const PaintPageLayer* page, const Vec2& pixel) {
        return page->screenPointOfPicturePixel(pixel.x, pixel.y);
    }
    /// Taps the part of a pen that shows at the screen's edge.
    void tapPen(PaintPageLayer* page, int tag) {
        const engine::MenuItemImage* pen = page->getPen(tag);
        ASSERT_NE(pen, nullptr);
        const engine::Rect box = pen->getBoundingBox();
        stage().tap(pen->getParent()->convertToWorldSpace(Vec2(box.getMinX() + 0.1f * box.size.width, box.getMidY())));
        stepSeconds(PaintPageLayer::kPenSlideSeconds + 0.1f);
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const Size size = node->getContentSize();
        stage().tap(node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
        stage().step();
    }
    Color4B paintAt(PaintPageLayer* page, const Vec2& pixel) {
        const Vec2 at = picture(page, pixel);
        return stage().pixelAt(page->getCanvas()->getRenderTexture(), static_cast<int>(at.x), static_cast<int>(at.y));
    }
    /// Painted canvas pixels inside and outside a disc of `radius` outline pixels around `centre`.
    struct Coverage {
        int inside = 0, outside = 0;
    };
    Coverage coverage(PaintPageLayer* page, const Vec2& centre, float radius) {
        const engine::RefPtr<engine::Image> painting(page->getCanvas()->getRenderTexture()->readImage());
        const Vec2 middle = picture(page, centre);
        const float limit = radius * page->getPictureScale();
        Coverage c;
        for (int row = 0; row < painting->getHeight(); ++row) {
            for (int x = 0; x < painting->getWidth(); ++x) {
                if (painting->getPixel(x, row).a == 0) continue;
                const Vec2 at(x + 0.5f, painting->getHeight() - row - 0.5f);
                ++((at - middle).length() <= limit ? c.inside : c.outside);
            }
        }
        return c;
    }
    std::vector<uint8_t> paintingOf(PaintPageLayer* page) {
        const engine::RefPtr<engine::Image> painting(page->getCanvas()->getRenderTexture()->readImage());
        return std::vector<uint8_t>(painting->getData(), painting->getData() + painting->getDataLen());
    }
    static bool isEmpty(const std::vector<uint8_t>& rgba) {
        for (size_t i = 3; i < rgba.size(); i += 4) {
            if (rgba[i] != 0) return false;
        }
        return true;
    }
    static KORVA_MessageBox* messageBox(engine::Node* page) {
        for (engine::Node* child : page->getChildren()) {
            if (auto* box = dynamic_cast<KORVA_MessageBox*>(child)) return box;
        }
        return nullptr;
    }
};

bool nearColour(const Color4B& a, const Color4B& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && a.a >= 250;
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
    page->getCanvas()->clearPaint();

    tapNode(page->getMagicButton());
    EXPECT_EQ(page->getCanvas()->getPaintModality(), paintMaskedRegion);
    stroke(page, {kInMoon, kRightOfMoon, kMoonCentre + Vec2(0.0f, 400.0f), kInMoon});
    const Coverage magic = coverage(page, kMoonCentre, kMoonRadius);
    EXPECT_GT(magic.inside, 1000);
    EXPECT_EQ(magic.outside, 0);
}
