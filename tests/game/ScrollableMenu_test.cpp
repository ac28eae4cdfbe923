/** @file ScrollableMenu_test.cpp The clipped scrolling menu under real touches on a 480×320 screen:
 * alignment, the clip on screen and for touches, taps against drags, the spring-back rules of a
 * column and a row, a menu that does not scroll, and activation after a drag. */
#include "game/ScrollableMenu.h"

#include <utility>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Vec2;

// Drives a clipped menu of eight equal items with touches and compares its position, its drawn
// pixels and the items it activates. The items are plain squares on a white ground, so one pixel
// tells whether an item shows at a point. Each activation is stored with the menu's tap-only flag
// at that moment, which lets a test tell a tap from a drag after the finger is up. The spring-back
// tests look at the menu twice, right after the release and again once the bounce has had time to
// run.
const Color4B kWhite(255, 255, 255, 255);
const Color4B kItem(0, 0, 255, 255);
constexpr int kItemSide = 40;
constexpr int kItems = 8;
constexpr float kSpacing = 1.1f * kItemSide;  // 44
// A column whose first item shows at the top of the clip and the last lies below it.
const Rect kColumnClip(200.0f, 40.0f, 80.0f, 240.0f);
const Vec2 kColumnStart(240.0f, -60.0f);
/// The screen centre of column item `k` (0 = first) at rest.
Vec2 columnItem(int k) {
    // Item 0 is the highest, at y = -60 + 7 * 44 = 248, and item 7 is the lowest, at -60. Item 2,
    // which many tests touch, lies at 160 and so well inside the clip. These are positions before
    // any scrolling.
    return kColumnStart + Vec2(0.0f, (kItems - 1 - k) * kSpacing);
}

class ScrollableMenuTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        scene()->addChild(engine::LayerColor::create(kWhite), -1);
        m_image = m_dir + "/item.png";
        ASSERT_TRUE(moonfable::test::solidImage(kItem, kItemSide, kItemSide)->saveToFile(m_image));
    }

    /// `kItems` items tagged 0.. that record (tag, tapOnly at that moment) when activated.
    ScrollableMenu* makeMenu() {
        std::vector<engine::MenuItemImage*> items;
        for (int k = 0; k < kItems; ++k) {
            // The callback reads m_menu when the item is activated, not now, as the menu does not
            // exist yet. After a second makeMenu call, the items of an earlier menu would report
            // the flag of the newer one, so tests that activate items in a loop remove the old
            // menu first.
            engine::MenuItemImage* item = engine::MenuItemImage::create(
                m_image, m_image,
                [this](auto* sender) { m_activated.emplace_back(sender->getTag(), m_menu->getTapOnly()); });
            item->setTag(k);
            items.push_back(item);
        }
        m_menu = ScrollableMenu::createWithArray(items);
        return m_menu;
    }
    ScrollableMenu* addColumn() {
        ScrollableMenu* menu = makeMenu();
        menu->alignVertically();
        menu->setStartPosition(kColumnStart.x, kColumnStart.y);
        menu->setScissorRect(kColumnClip);
        scene()->addChild(menu);
        return menu;
    }
    // One move and no frames between the touches, so the menu is still where the finger left it
    // when this returns. The spring-back tests depend on that to read the position before the
    // bounce.
    void drag(const Vec2& from, const Vec2& to, engine::TouchPhase end = engine::TouchPhase::Ended) {
        moonfable::test::Gesture gesture;
        gesture.movesPerLeg = 1;
        gesture.framesPerTouch = 0;
        gesture.end = end;
        stage().drag({from, to}, gesture);
    }

    std::string m_image;
    ScrollableMenu* m_menu = nullptr;
    std::vector<std::pair<int, bool>> m_activated;
};

TEST_F(ScrollableMenuTest, AlignmentStacksAColumnFromTheBottomAndARowFromTheLeft) {
    ScrollableMenu* column = makeMenu();
    column->alignVertically();
    EXPECT_TRUE(column->isVertical());
    EXPECT_EQ(column->getAnchorPoint(), Vec2::zero());
    EXPECT_FLOAT_EQ(column->getItemSpacing(), kSpacing);
    // The threshold is two percent of the screen along the menu's axis: 6.4 points of the height
    // for a column, and 9.6 points of the width for a row.
    EXPECT_FLOAT_EQ(column->getMoveThreshold(), 0.02f * 320.0f);
    EXPECT_EQ(column->getSize(), engine::Size(kItemSide, kItems * kSpacing));
    EXPECT_EQ(column->getChildByTag(kItems - 1)->getPosition(), Vec2(0.0f, 0.0f))
        << "the last item at the bottom";
    EXPECT_EQ(column->getChildByTag(0)->getPosition(), Vec2(0.0f, (kItems - 1) * kSpacing));
    column->setScale(0.5f);
    // The reported size follows the scale, so the column of 40 by 352 becomes 20 by 176.
    EXPECT_EQ(column->getSize(), engine::Size(kItemSide * 0.5f, kItems * kSpacing * 0.5f));
    EXPECT_FLOAT_EQ(column->getScaleY(), 0.5f);

    ScrollableMenu* row = makeMenu();
    row->alignHorizontally();
    EXPECT_FALSE(row->isVertical());
    EXPECT_FLOAT_EQ(row->getMoveThreshold(), 0.02f * 480.0f);
    EXPECT_EQ(row->getSize(), engine::Size(kItems * kSpacing, kItemSide));
    // A row begins half a spacing in, with centres from 22 to 330, whereas the lowest item of a
    // column is centred on the menu's own origin.
    EXPECT_EQ(row->getChildByTag(0)->getPosition(), Vec2(kSpacing / 2.0f, 0.0f));
    EXPECT_EQ(row->getChildByTag(kItems - 1)->getPosition(), Vec2((kItems - 0.5f) * kSpacing, 0.0f));
    EXPECT_TRUE(row->getTapOnly()) << "set from creation";
    EXPECT_TRUE(row->getScrollable());
}

TEST_F(ScrollableMenuTest, OnlyThePartInsideTheClipRectangleIsDrawn) {
    ScrollableMenu* menu = addColumn();
    // Moves the clip's left edge from 200 to 230, so that it cuts through the items and the test
    // can check a side edge as well as the lower one.
    menu->setScissorRect(Rect(230.0f, 40.0f, 50.0f, 240.0f));
    stage().step();
    // Item 5 spans y 8..48 and x 220..260; the clip starts at x 230 and y 40.
    EXPECT_EQ(stage().pixelAt(240, 44), kItem);
    EXPECT_EQ(stage().pixelAt(240, 30), kWhite);
    // Item 0 spans x 220 to 260 and y 228 to 268, so both this point and the next lie on it. They
    // differ in being right or left of the clip's edge at x = 230.
    EXPECT_EQ(stage().pixelAt(235, 248), kItem);
    EXPECT_EQ(stage().pixelAt(225, 248), kWhite);
}

TEST_F(ScrollableMenuTest, ATouchOutsideTheClipRectangleIsRefusedEvenOverAnItem) {
    std::vector<int> below;
    engine::MenuItemImage* other =
        engine::MenuItemImage::create(m_image, m_image, [&below](auto*) { below.push_back(1); });
    engine::Menu* otherMenu = engine::Menu::create(other, nullptr);
    otherMenu->setPosition(240.0f, 20.0f);
    scene()->addChild(otherMenu);
    // Added after the other menu, so the column lies on top and is the one that must let the touch
    // through.
    addColumn();
    stage().step();

    stage().tap(Vec2(240.0f, 20.0f));  // on item 5, in its clipped-off part
    EXPECT_TRUE(m_activated.empty());
    EXPECT_EQ(below.size(), 1u) << "the touch went on to the menu below";

    // Item 5 reaches up to y = 48, so the point is on the item, and a touch exactly on the edge
    // counts as inside the clip.
    stage().tap(Vec2(240.0f, 40.0f));  // on the clip's lower edge
    ASSERT_EQ(m_activated.size(), 1u);
    EXPECT_EQ(m_activated[0].first, 5);
    EXPECT_EQ(below.size(), 1u);
}

TEST_F(ScrollableMenuTest, ATapThatWandersLessThanTwoPercentStaysATap) {
    ScrollableMenu* menu = addColumn();
    touchDown(columnItem(2));
    // Each axis moves 6 points, less than 6.4, while the straight distance is about 8.5. The
    // gesture remains a tap, so the threshold is not a limit on the straight distance.
    touchMove(columnItem(2) + Vec2(6.0f, -6.0f));  // the threshold is 6.4 points
    EXPECT_TRUE(menu->getTapOnly());
    EXPECT_EQ(menu->getPosition(), kColumnStart);
    touchUp(columnItem(2) + Vec2(6.0f, -6.0f));
    ASSERT_EQ(m_activated.size(), 1u);
    EXPECT_EQ(m_activated[0], std::make_pair(2, true));
}

TEST_F(ScrollableMenuTest, ADragPastTheThresholdMovesTheColumnAlongItsAxisOnly) {
    ScrollableMenu* menu = addColumn();
    touchDown(columnItem(2));
    // The 30 points upwards pass the threshold and move the menu by the full 30, without taking
    // the threshold off. The 10 points sideways are dropped because a column scrolls along y.
    touchMove(columnItem(2) + Vec2(10.0f, 30.0f));
    EXPECT_FALSE(menu->getTapOnly());
    EXPECT_EQ(menu->getPosition(), kColumnStart + Vec2(0.0f, 30.0f));
    // Back inside the threshold box: the drag is still a drag and the menu stays put.
    touchMove(columnItem(2) + Vec2(1.0f, 1.0f));
    EXPECT_FALSE(menu->getTapOnly());
    EXPECT_EQ(menu->getPosition(), kColumnStart + Vec2(0.0f, 30.0f));
    touchUp(columnItem(2) + Vec2(1.0f, 1.0f));
}

TEST_F(ScrollableMenuTest, ReleasingAfterADragActivatesTheItemTheTouchBeganOn) {
    for (const bool scrollable : {true, false}) {
        SCOPED_TRACE(scrollable ? "scrollable" : "fixed");
        m_activated.clear();
        ScrollableMenu* menu = addColumn();
        menu->setScrollable(scrollable);
        // The finger goes up by one spacing, from y = 160 to 204. A scrolling menu follows it and
        // keeps item 2 under the finger; a fixed one does not, and the finger ends on item 1. Item
        // 2 is expected both times.
        drag(columnItem(2), columnItem(1));  // ends over another item when the menu stays put
        ASSERT_EQ(m_activated.size(), 1u);
        EXPECT_EQ(m_activated[0], std::make_pair(2, false)) << "the owner can tell it was a drag";
        scene()->removeChild(menu);
    }
}

TEST_F(ScrollableMenuTest, ColumnSpringsBackToItsRestPointOrToTheClipBase) {
    // The highest the column may rest, one spacing above the clip's lower edge: 40 + 44 = 84. From
    // its start at -60, a push of 160 reaches 100 and falls back to 84, a push of 50 reaches -10
    // and stays, and a pull of -60 reaches -120 and returns to -60.
    const float base = kColumnClip.getMinY() + kSpacing;  // 84
    struct Case {
        const char* what;
        float fingerDy;
        engine::TouchPhase end;
        float restY;
    };
    const Case cases[] = {
        {"pulled below the rest point", -60.0f, engine::TouchPhase::Ended, kColumnStart.y},
        {"pushed up past the clip base", 160.0f, engine::TouchPhase::Ended, base},
        {"left in between", 50.0f, engine::TouchPhase::Ended, kColumnStart.y + 50.0f},
        {"pulled below, then cancelled", -60.0f, engine::TouchPhase::Cancelled, kColumnStart.y},
        {"pushed up, then cancelled", 160.0f, engine::TouchPhase::Cancelled, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollableMenu* menu = addColumn();
        const Vec2 from = columnItem(3);
        drag(from, from + Vec2(0.0f, c.fingerDy), c.end);
        EXPECT_FLOAT_EQ(menu->getPositionY(), kColumnStart.y + c.fingerDy) << "the bounce runs afterwards";
        // Long enough for the bounce to finish, so the exact resting place can be compared.
        stepSeconds(0.4f);
        EXPECT_FLOAT_EQ(menu->getPositionX(), kColumnStart.x);
        EXPECT_FLOAT_EQ(menu->getPositionY(), c.restY);
        scene()->removeChild(menu);
    }
    // Of the five cases three end normally and two are cancelled, and the list is not cleared
    // between them.
    EXPECT_EQ(m_activated.size(), 3u) << "a cancelled touch activates nothing";
}

TEST_F(ScrollableMenuTest, RowSpringsBackByItsOwnRules) {
    // A row wider than its clip (352 against 200 points): at rest its left end is just inside.
    const Rect clip(40.0f, 140.0f, 200.0f, 60.0f);
    const Vec2 start(20.0f, 170.0f);
    struct Case {
        const char* what;
        float fingerDx;
        engine::TouchPhase end;
        float restX;
    };
    // Starting from x = 20, the pull of -170 puts the right end at -150 + 352 = 202, short of the
    // clip's 240, so the row returns to 240 - 352 = -112. The pull of 60 reaches 80 and returns to
    // 62. The pull of -50 reaches -30 and stays on a normal release, but a cancelled touch takes
    // it back to 20. Cancelled at 100, it rests at 84, a whole spacing inside the clip instead of
    // half.
    const Case cases[] = {
        {"its right end pulled inside the clip", -170.0f, engine::TouchPhase::Ended,
         clip.getMaxX() - kItems * kSpacing},
        {"its left end pulled past the clip's", 60.0f, engine::TouchPhase::Ended,
         clip.getMinX() + kSpacing / 2.0f},
        {"left in between", -50.0f, engine::TouchPhase::Ended, start.x - 50.0f},
        {"cancelled left of the rest point", -50.0f, engine::TouchPhase::Cancelled, start.x},
        {"cancelled far right", 80.0f, engine::TouchPhase::Cancelled, clip.getMinX() + kSpacing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollableMenu* menu = makeMenu();
        menu->alignHorizontally();
        menu->setStartPosition(start.x, start.y);
        menu->setScissorRect(clip);
        scene()->addChild(menu);
        const Vec2 from(200.0f, 170.0f);
        // The 5 points upwards are there so that the check on y means something: the row must
        // ignore them.
        drag(from, from + Vec2(c.fingerDx, 5.0f), c.end);
        EXPECT_FLOAT_EQ(menu->getPositionY(), start.y) << "a row moves along x only";
        stepSeconds(0.4f);
        EXPECT_FLOAT_EQ(menu->getPositionX(), c.restX);
        EXPECT_FLOAT_EQ(menu->getPositionY(), start.y);
        scene()->removeChild(menu);
    }
}

TEST_F(ScrollableMenuTest, AMenuThatDoesNotScrollStaysButStillTellsADragFromATap) {
    ScrollableMenu* menu = addColumn();
    menu->setScrollable(false);
    touchDown(columnItem(3));
    touchMove(columnItem(3) + Vec2(0.0f, -100.0f));
    EXPECT_FALSE(menu->getTapOnly());
    EXPECT_EQ(menu->getPosition(), kColumnStart);
    // Released outside the clip and far from the item, to show that a fixed menu starts no bounce
    // whichever way the touch ends up.
    touchUp(columnItem(3) + Vec2(0.0f, -100.0f));
    stepSeconds(0.4f);
    EXPECT_EQ(menu->getPosition(), kColumnStart) << "no spring-back either";
}

TEST_F(ScrollableMenuTest, ASecondFingerIsNotTaken) {
    ScrollableMenu* menu = addColumn();
    touchDown(columnItem(2), 0);
    // The second finger lands on item 0, which is free and inside the clip, so it is refused
    // because a touch is already held and not for its position. Its move of 80 points would be a
    // clear drag if it were followed.
    touchDown(columnItem(0), 1);
    touchMove(columnItem(0) + Vec2(0.0f, -80.0f), 1);
    EXPECT_EQ(menu->getPosition(), kColumnStart);
    EXPECT_TRUE(menu->getTapOnly());
    touchUp(columnItem(0) + Vec2(0.0f, -80.0f), 1);
    touchUp(columnItem(2), 0);
    // Item 2 alone is activated, and still as a tap: neither the second finger's drag nor its
    // release touched the state of the first.
    ASSERT_EQ(m_activated.size(), 1u);
    EXPECT_EQ(m_activated[0], std::make_pair(2, true));
}

}  // namespace
