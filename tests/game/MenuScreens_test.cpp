/** @file MenuScreens_test.cpp The pen column and the open brush chooser, laid out as the colouring page
 * does, drawn on a 1920×1080 and a 1024×768 screen: the column shows only inside its clip, the
 * open row stays on the screen, and the picture is written to /tmp to look at.
 *
 * Each case gives the headless window its own size, so the cases also run together in one process. */
#include <algorithm>
#include <string>
#include <vector>

#include "KORVA/ui/KORVA_PopButtons.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "game/ScrollableMenu.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/ScreenCase.h"

namespace {

using moonfable::test::ScreenCase;
using moonfable::test::screenCaseTestName;

using engine::Rect;
using engine::Vec2;

constexpr int kPens = 16;

class MenuScreensTest : public kit_test::KitSceneTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        setWindowSize(GetParam().width, GetParam().height);
        KitSceneTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        m_w = static_cast<float>(stage().width());
        m_h = static_cast<float>(stage().height());
        engine::Sprite* background = engine::Sprite::create("bg_paint.jpg");
        ASSERT_NE(background, nullptr);
        background->setPosition(m_w / 2.0f, m_h / 2.0f);
        background->setScale(
            std::max(m_w / background->getContentSize().width, m_h / background->getContentSize().height));
        scene()->addChild(background, -1);
    }

    /// Pens 1 to 16 in a column at the right edge, as the colouring page places them.
    ScrollableMenu* addPenColumn() {
        std::vector<engine::MenuItemImage*> pens;
        for (int i = 1; i <= kPens; ++i) {
            const std::string image = "pen_" + std::to_string(i) + ".png";
            engine::MenuItemImage* pen = engine::MenuItemImage::create(image, image);
            EXPECT_NE(pen, nullptr) << image;
            if (!pen) return nullptr;
            pen->setTag(i);
            pens.push_back(pen);
        }
        ScrollableMenu* menu = ScrollableMenu::createWithArray(pens);
        menu->alignVertically();
        const float scale = m_h / (14.0f * pens.front()->getContentSize().height);
        menu->setScale(scale);
        const engine::Size size = menu->getSize();
        const float ratio = std::max(m_w, m_h) / std::min(m_w, m_h);
        const float x = ratio < 1.92f ? m_w + size.width / 6.0f : m_w - size.width / 4.0f;
        menu->setStartPosition(x, m_h - size.height - m_h / 20.0f);
        menu->setScissorRect(
            Rect(x - size.width / 2.0f - size.width / 6.0f, m_h / 4.0f, size.width * scale, 0.7f * m_h));
        scene()->addChild(menu, 3);
        return menu;
    }

    /// The two brushes, opened upwards in the lower right corner.
    KORVA_PopButtons* addBrushChooser() {
        KORVA_PopButtons* brushes = KORVA_PopButtons::create();
        brushes->addButton("btn_1.png", "", "btn_1_pop.png", "", "", 1);
        brushes->addButton("btn_2.png", "", "btn_2_pop.png", "", "", 2);
        brushes->setScale(0.5f);
        brushes->setAnchorPoint(Vec2(0.5f, 0.5f));
        brushes->setPosition(0.78f * m_w, 0.1f * m_h);
        scene()->addChild(brushes, 3);
        return brushes;
    }

    Rect screen() const { return Rect(0.0f, 0.0f, m_w, m_h); }
    static bool inside(const Rect& inner, const Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
    static Rect worldBox(engine::Node* node) {
        return node->getNodeToWorldTransform().applyToRect(Rect(Vec2::zero(), node->getContentSize()));
    }
    void save(const std::string& name) {
        const std::string path = "/tmp/kit_" + name + "_" + std::to_string(stage().width()) + "x" +
                                 std::to_string(stage().height()) + ".png";
        EXPECT_TRUE(stage().screenshot()->saveToFile(path));
    }

    float m_w = 0.0f;
    float m_h = 0.0f;
};

TEST_P(MenuScreensTest, PenColumnShowsOnlyInsideItsClipAndTheOpenBrushRowFits) {
    KORVA_PopButtons* brushes = addBrushChooser();
    stage().step();
    const engine::RefPtr<engine::Image> without = stage().screenshot();

    ScrollableMenu* pens = addPenColumn();
    ASSERT_NE(pens, nullptr);
    stage().tap(brushes->getActiveButton()->convertToWorldSpaceAR(Vec2::zero()));
    stepSeconds(0.8f);
    ASSERT_TRUE(brushes->getMenuVisible());
    for (const auto& choice : brushes->getPopButtons()) {
        EXPECT_TRUE(inside(worldBox(choice.get()), screen())) << "brush " << choice->getTag();
    }
    save("menus");

    // Compared with the picture before the column came: pens show inside the clip, never outside.
    const engine::RefPtr<engine::Image> with = stage().screenshot();
    const Rect clip = pens->getScissorRect();
    auto pixel = [](const engine::Image* image, int x, int y) {
        const int row = image->getHeight() - 1 - y;
        const uint8_t* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    };
    int changedInside = 0;
    int changedOutside = 0;
    // Down the pens' bodies just inside the clip's right edge (or the screen's), and just past that edge.
    const int width = stage().width();
    const int bodies = std::min(width, static_cast<int>(clip.getMaxX())) - 4;
    for (const int x : {bodies, static_cast<int>(clip.getMaxX()) + 3}) {
        if (x >= width) continue;
        for (int y = 0; y < stage().height(); y += 2) {
            const bool changed = pixel(without.get(), x, y) != pixel(with.get(), x, y);
            const bool inClip = clip.containsPoint(Vec2(static_cast<float>(x), static_cast<float>(y)));
            (inClip ? changedInside : changedOutside) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(changedInside, 0) << "the pens show inside the clip";
    EXPECT_EQ(changedOutside, 0) << "nothing of the column shows outside it";
    EXPECT_LE(clip.getMaxY(), static_cast<float>(stage().height()));
    EXPECT_GE(clip.getMinX(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreensTest,
                         testing::Values(ScreenCase{1920, 1080}, ScreenCase{1024, 768}), screenCaseTestName);

}  // namespace
