/** @file PageRelayout_test.cpp A new window size lays the menu out again and leaves a puzzle in progress
 * as it is, with the real pages and real assets. */
#include "platform/desktop/PageRelayout.h"

#include <gtest/gtest.h>

#include "KORVA_Button.h"
#include "engine/scene/LayerColor.h"
#include "game/GamePageTest.h"
#include "mainPageLayer.h"
#include "platform/desktop/DemoDriver.h"
#include "puzzlePageLayer.h"

using engine::Size;
using namespace moonfable::test;

namespace {

// Runs real pages under PageRelayout and checks what a new window size does to them. follow keeps
// the page and its design size, while apply rebuilds the menu behind a temporary cover. With a
// puzzle open, apply leaves the page alone and marks the layout as pending until the next page is
// built. SetUp installs the relayout once the base fixture has the engine running, and TearDown
// restores the frame size before the base fixture cleans up.
class PageRelayoutTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        m_relayout.install();
    }
    void TearDown() override {
        // The harness keeps one drawable for the whole binary: give it back its size.
        engine::Stage::sharedInstance().setFrameSize(stage().width(), stage().height());
        GamePageTest::TearDown();
    }
    // Looks at the scene's direct children and asks for both the cover's z order and a LayerColor,
    // so another node at that order or an ordinary colour layer does not count.
    static bool hasCover(engine::Scene* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (child->getLocalZOrder() == platform::PageRelayout::kCoverZOrder &&
                dynamic_cast<engine::LayerColor*>(child) != nullptr)
                return true;
        }
        return false;
    }

    platform::PageRelayout m_relayout;
};

}  // namespace

TEST_F(PageRelayoutTest, TheMenuIsBuiltAgainForTheNewShapeBehindACover) {
    mainPageLayer* before = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(before, nullptr);
    stepSeconds(3.0f);
    // The two sides are swapped: a 480 × 320 stage gives 320 as the new width and 480 as the new
    // height.
    const int tall = stage().height();
    const int narrow = stage().width();

    platform::PageRelayout::follow(tall, narrow);  // dragging: the old layout, scaled
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(stage().width(), stage().height()));
    EXPECT_EQ(current<mainPageLayer>(), before);

    m_relayout.apply(tall, narrow);  // the window settled in portrait
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(tall, narrow));
    mainPageLayer* after = current<mainPageLayer>();
    ASSERT_NE(after, nullptr);
    // The old page's pointer serves for comparison only, since the rebuild may have freed it.
    EXPECT_NE(after, before);
    EXPECT_TRUE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    stepSeconds(3.0f);
    EXPECT_FALSE(hasCover(engine::Stage::sharedInstance().getRunningScene()));
    // Button centres must fit the new area. With a width of 320, one still placed for a width of
    // 480 could lie beyond the right edge.
    for (KORVA_Button* button : after->getPictureButtons()) {
        const engine::Vec2 centre = platform::DemoDriver::centreOf(button);
        EXPECT_GE(centre.x, 0.0f);
        EXPECT_LE(centre.x, static_cast<float>(tall));
        EXPECT_GE(centre.y, 0.0f);
        EXPECT_LE(centre.y, static_cast<float>(narrow));
    }
}

TEST_F(PageRelayoutTest, APuzzleInProgressKeepsItsLayoutAndTheNextPageGetsTheNewOne) {
    GameManager::sharedInstance()->setKey(1);
    puzzlePageLayer* puzzle = runPage<puzzlePageLayer>(ScenePuzzle);
    ASSERT_NE(puzzle, nullptr);
    const Size laidOut = engine::Stage::sharedInstance().getWinSize();
    // Widening by 160 turns 480 × 320 into 640 × 320, so the shape changes as well as the size.
    const int wider = stage().width() + 160;

    m_relayout.apply(wider, stage().height());
    EXPECT_EQ(current<puzzlePageLayer>(), puzzle);
    // The design size must stay too, because the puzzle's nodes were placed for it.
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), laidOut);
    EXPECT_TRUE(m_relayout.isLayoutPending());

    // Built through the page builder, as leaving a page does.
    puzzle->runScene(SceneMainMenu, false, TransitionFlip);
    // Gives the flip transition time to finish, so that the menu is the current page when it is
    // checked.
    stepSeconds(3.0f);
    EXPECT_NE(current<mainPageLayer>(), nullptr);
    EXPECT_EQ(engine::Stage::sharedInstance().getWinSize(), Size(wider, stage().height()));
    EXPECT_FALSE(m_relayout.isLayoutPending());
}

TEST_F(PageRelayoutTest, TheSameSizeAgainChangesNothing) {
    mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
    ASSERT_NE(menu, nullptr);
    m_relayout.apply(stage().width(), stage().height());
    // The same pointer shows that the menu was not rebuilt.
    EXPECT_EQ(current<mainPageLayer>(), menu);
    EXPECT_FALSE(m_relayout.isLayoutPending());
}
