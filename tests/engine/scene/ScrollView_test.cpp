/** @file ScrollView_test.cpp Dragging, the ends, the bounce, the glide and the clip of a scroll view. */
#include "engine/scene/ScrollView.h"

#include "engine/scene/LayerColor.h"
#include "tests/engine/scene/Widgets.h"

using engine::TouchPhase;
using engine::Vec2;
using namespace widgets_test;

namespace {
/// A 100×100 view at (50, 50) over a 100×300 red column, showing the column's top.
class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_view = engine::ScrollView::create(engine::Size(100.0f, 100.0f));
        m_view->setPosition(50.0f, 50.0f);
        m_view->getContainer()->addChild(engine::LayerColor::create(kRed, 100.0f, 300.0f));
        m_view->setContentSize(engine::Size(100.0f, 300.0f));
        m_view->setContentOffset(m_view->minContainerOffset());
        scene()->addChild(m_view);
        stage().step();
    }
    /// A slow drag in small steps (no glide afterwards) from (100, y0) to (x1, y1), then lifted.
    void drag(float y0, float x1, float y1, bool lift = true) {
        moonfable::test::Gesture gesture;
        gesture.finger = 1;
        gesture.movesPerLeg = 40;
        gesture.end.reset();
        stage().drag({Vec2(100.0f, y0), Vec2(x1, y1)}, gesture);
        for (int i = 0; i < 3; ++i) touch(1, x1, y1, TouchPhase::Moved);  // finger at rest before lifting
        if (lift) touch(1, x1, y1, TouchPhase::Ended);
    }
    float offsetY() const { return m_view->getContentOffset().y; }
    engine::ScrollView* m_view = nullptr;
};
}  // namespace

TEST_F(ScrollViewTest, StartsAtTheTopAndDragsAlongItsAxisOnly) {
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, -200.0f));
    drag(80.0f, 140.0f, 130.0f);
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, -150.0f));
}

// Past an end the content follows the finger halfway, but only a short way (an eighth of the view
// or so), and springs back when let go.
TEST_F(ScrollViewTest, PulledPastAnEndItFollowsHalfwayForAShortWayAndSpringsBack) {
    const struct { float pull, offset; } cases[] = {{20.0f, -210.0f}, {60.0f, -212.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull);
        drag(140.0f, 100.0f, 140.0f - c.pull, false);  // down, past the top end
        EXPECT_FLOAT_EQ(offsetY(), c.offset);
        touch(1, 100.0f, 140.0f - c.pull, TouchPhase::Ended);
        stage().step(30);
        EXPECT_FLOAT_EQ(offsetY(), -200.0f);
    }
}

TEST_F(ScrollViewTest, WithoutBounceItStopsAtTheEnd) {
    m_view->setBounceable(false);
    drag(120.0f, 100.0f, 80.0f);
    EXPECT_FLOAT_EQ(offsetY(), -200.0f);
}

TEST_F(ScrollViewTest, TouchSwitchOffIgnoresDrags) {
    m_view->setTouchEnabled(false);
    drag(80.0f, 100.0f, 130.0f);
    EXPECT_FLOAT_EQ(offsetY(), -200.0f);
    m_view->setTouchEnabled(true);
    drag(80.0f, 100.0f, 130.0f);
    EXPECT_FLOAT_EQ(offsetY(), -150.0f);
}

TEST_F(ScrollViewTest, ATouchOutsideTheViewIsNotTaken) {
    drag(20.0f, 100.0f, 70.0f);  // begins below the view
    EXPECT_FLOAT_EQ(offsetY(), -200.0f);
}

TEST_F(ScrollViewTest, ContentOffsetIsKeptInRangeAndCanBeAnimated) {
    m_view->setContentOffset(Vec2(30.0f, 50.0f));
    EXPECT_EQ(m_view->getContentOffset(), Vec2(0.0f, 0.0f));
    m_view->setContentOffset(Vec2(0.0f, -120.0f), true);
    EXPECT_FLOAT_EQ(offsetY(), 0.0f);
    stage().step(5);
    EXPECT_LT(offsetY(), 0.0f);
    EXPECT_GT(offsetY(), -120.0f);
    stage().step(30);
    EXPECT_FLOAT_EQ(offsetY(), -120.0f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndStopsInsideTheRange) {
    touch(1, 100.0f, 60.0f, TouchPhase::Began);
    for (int i = 1; i <= 4; ++i) touch(1, 100.0f, 60.0f + 8.0f * i, TouchPhase::Moved);
    touch(1, 100.0f, 92.0f, TouchPhase::Ended);
    const float released = offsetY();
    stage().step(10);
    EXPECT_GT(offsetY(), released);  // still moving after the finger left
    stage().step(240);
    const float settled = offsetY();
    stage().step(5);
    EXPECT_FLOAT_EQ(offsetY(), settled);
    EXPECT_LE(settled, 0.0f);
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    EXPECT_EQ(stage().pixelAt(100, 100), kRed);
    EXPECT_EQ(stage().pixelAt(100, 149), kRed);
    EXPECT_EQ(stage().pixelAt(100, 151), kBlack);  // the column goes on above, unseen
    EXPECT_EQ(stage().pixelAt(100, 40), kBlack);
}
