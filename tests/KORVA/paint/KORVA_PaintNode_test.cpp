/** @file KORVA_PaintNode_test.cpp Brush strokes: spacing, touches, batching and real pixels. */
#include "KORVA/paint/KORVA_PaintNode.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::TouchPhase;
using engine::Vec2;

namespace {

const Color4B kBlue{0, 0, 255, 255};
const Color4B kRed{255, 0, 0, 255};

/// A paint node on its own scene over a plain background, listening to the stage's touches.
class PaintNodeTest : public moonfable::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The brush images are looked up through the search paths, so the assets folder must be
        // added before a node is created.
        engine::FileUtils::sharedInstance().addSearchPath(MOONFABLE_ASSETS_DIR);
    }

    // Builds the scene with the background below the node, so stamps blend over a known colour.
    // Scale, brush and colour are set here so that each test starts from the same brush.
    KORVA_PaintNode* show(Color4B background = Color4B(0, 0, 0, 255)) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(background));
        KORVA_PaintNode* node = KORVA_PaintNode::create();
        EXPECT_NE(node, nullptr);
        node->setBrushScale(1.0f);
        node->setBrushPredefinedType(brushType1);
        node->setBrushColor(kBlue);
        scene->addChild(node);
        stage().runScene(scene);
        stage().step();  // the first draw: from now on a move is taken
        return node;
    }
};

std::vector<Vec2> pointsOf(const KORVA_PaintNode& node) {
    return node.getPoints();
}

}  // namespace

TEST_F(PaintNodeTest, SegmentsAreSpacedByModality) {
    struct Case {
        KORVA_Brush_Modality modality;
        int32_t step;
        Vec2 from, to;
        std::vector<Vec2> stamps;
    };
    // The length is rounded up and divided by the step in whole numbers, giving at least one
    // stamp; the true length is then shared evenly. For 36.5 at step 12 that is 37 / 12 = 3
    // stamps, 36.5 / 3 = 12.1667 apart.
    const std::vector<Case> cases = {
        {brushContinuous, 4, {0, 0}, {10, 0}, {{0, 0}, {5, 0}}},  // ceil(10) / 4 = 2, the end left out
        {brushContinuous, 4, {0, 0}, {3, 0}, {{0, 0}}},           // shorter than a step: one at the start
        {brushContinuous, 4, {2, 2}, {2, 2}, {{2, 2}}},           // a tap
        {brushContinuous, 12, {0, 0}, {0, 36.5f}, {{0, 0}, {0, 12.1666667f}, {0, 24.3333333f}}},  // ceil: 37
        {brushStamp, 4, {0, 0}, {100, 0}, {{0, 0}}},
    };
    KORVA_PaintNode* node = KORVA_PaintNode::create();
    ASSERT_NE(node, nullptr);
    for (const Case& c : cases) {
        node->setBrushModality(c.modality);
        node->setPixelStep(c.step);
        // The node is in no scene and nothing is drawn between cases, so the counts match only
        // because each createLine() replaces the points of the one before.
        node->createLine(c.from, c.to);
        const std::vector<Vec2> got = pointsOf(*node);
        // Stops here on a wrong count, since the loop below indexes both lists with the same i.
        ASSERT_EQ(got.size(), c.stamps.size()) << c.to.x << "," << c.to.y;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.stamps[i].x, 1e-4f);
            EXPECT_NEAR(got[i].y, c.stamps[i].y, 1e-4f);
        }
    }
}

TEST_F(PaintNodeTest, SpacedStampsWaitForTwiceTheStampSize) {
    KORVA_PaintNode* node = show();
    ASSERT_FLOAT_EQ(node->getPointSize(), 64.0f);  // 50 % of the 128-pixel brush image
    node->setBrushModality(brushSpaced);
    // The travelled length adds up over calls: 50, then 100, both short of 128, so neither leaves
    // a stamp.
    node->createLine({0, 0}, {50, 0});
    EXPECT_EQ(node->getPointCount(), 0);
    node->createLine({50, 0}, {100, 0});
    EXPECT_EQ(node->getPointCount(), 0);
    node->createLine({100, 0}, {150, 0});  // 150 travelled: at least 2 × 64
    ASSERT_EQ(node->getPointCount(), 1);
    // The stamp goes at the start of the segment that passed the limit, not at the exact point
    // where 128 was reached.
    EXPECT_EQ(node->getPoints()[0], Vec2(100, 0));
    node->createLine({150, 0}, {200, 0});  // the count starts again
    EXPECT_EQ(node->getPointCount(), 0);
}

TEST_F(PaintNodeTest, ATapLeavesOneStampAtThePoint) {
    KORVA_PaintNode* node = show();
    stage().tap(Vec2(100, 100));
    ASSERT_EQ(node->getPointCount(), 1);
    EXPECT_EQ(node->getPoints()[0], Vec2(100, 100));
    // Points only wait in the node until a frame is drawn; this step puts them on screen and
    // empties the list, as the last check shows.
    stage().step();
    const Color4B centre = stage().pixelAt(100, 100);
    EXPECT_GT(centre.b, 180);
    EXPECT_EQ(centre.r, 0);
    // The stamp reaches 32 pixels from its centre, so 40 pixels away the background must be
    // untouched.
    EXPECT_EQ(stage().pixelAt(100, 140), Color4B(0, 0, 0, 255));  // beyond the 64-pixel stamp
    EXPECT_EQ(stage().pixelAt(140, 100), Color4B(0, 0, 0, 255));
    EXPECT_EQ(node->getPointCount(), 0);
}

TEST_F(PaintNodeTest, AThousandStampsDrawInOneCall) {
    KORVA_PaintNode* node = show();
    node->setScale(0.4f);  // 1000 node pixels fit the 480-pixel screen
    node->setPixelStep(1);
    // A length of 1000 at step 1 gives 1000 stamps in a single batch.
    node->createLine(Vec2(50, 400), Vec2(1050, 400));
    ASSERT_EQ(node->getPointCount(), 1000);
    // The capacity goes 64, 96, 144, 216, 324, 486, 729, 1093; 729 is still too small for 1000
    // points.
    EXPECT_EQ(node->getPointCapacity(), 1093);  // 64 grown by half, truncated, seven times
    const unsigned before = node->getDrawCallCount();
    stage().step();
    EXPECT_EQ(node->getDrawCallCount(), before + 1);
    // At scale 0.4 the line runs from x 20 to 420 at y 160 on screen, so the samples stay just
    // inside its ends.
    for (int x = 30; x <= 410; x += 20) EXPECT_GT(stage().pixelAt(x, 160).b, 150) << x;
    // This is 60 pixels off the line, beyond the reach of even an unscaled stamp.
    EXPECT_EQ(stage().pixelAt(240, 220), Color4B(0, 0, 0, 255));
}

TEST_F(PaintNodeTest, EraserRemovesPaintUntilABrushIsChosen) {
    KORVA_PaintNode* node = show(kRed);
    node->setBrushRubber(true);
    stage().tap(Vec2(100, 100));
    stage().step();
    // The eraser takes away what is already in the frame, so the red background itself darkens
    // under the stamp.
    EXPECT_LT(stage().pixelAt(100, 100).r, 60);
    EXPECT_EQ(stage().pixelAt(150, 100), kRed);
    // Choosing a predefined brush ends erasing by bringing back the normal blend function; no
    // setBrushRubber(false) is needed.
    node->setBrushPredefinedType(brushType1);
    EXPECT_EQ(node->getBlendFunc(), engine::BlendFunc::alphaPremultiplied());
    stage().tap(Vec2(300, 100));
    stage().step();
    EXPECT_GT(stage().pixelAt(300, 100).b, 180);
}

TEST_F(PaintNodeTest, ACancelledTouchDrawsNothingOfItsLastSegment) {
    KORVA_PaintNode* node = show();
    stage().touch(0, Vec2(100, 100), TouchPhase::Began);
    stage().step();
    stage().touch(0, Vec2(200, 100), TouchPhase::Moved);
    // Makes sure the move did leave points waiting, otherwise the zero after the cancel would
    // prove nothing.
    ASSERT_GT(node->getPointCount(), 0);
    stage().touch(0, Vec2(200, 100), TouchPhase::Cancelled);
    EXPECT_EQ(node->getPointCount(), 0);
    stage().step();
    // Halfway along the cancelled segment, 50 pixels from the first touch and so out of reach of a
    // stamp there.
    EXPECT_EQ(stage().pixelAt(150, 100), Color4B(0, 0, 0, 255));
}

TEST_F(PaintNodeTest, OneMoveIsTakenPerDrawnFrameAndStrokesStayContinuous) {
    KORVA_PaintNode* node = show();
    stage().touch(0, Vec2(50, 50), TouchPhase::Began);
    stage().touch(1, Vec2(50, 250), TouchPhase::Began);
    // The frame drawn in show() allows one move, and finger 0 uses it up; the limit is shared by
    // all fingers.
    stage().touch(0, Vec2(90, 50), TouchPhase::Moved);
    ASSERT_EQ(node->getPoints().front(), Vec2(50, 50));
    stage().touch(1, Vec2(90, 250), TouchPhase::Moved);  // no draw since the last move: ignored
    EXPECT_EQ(node->getPoints().front(), Vec2(50, 50));
    stage().step();
    // The ignored move did not advance finger 1's last position, so this line starts at x 50
    // rather than 90 and the stroke has no gap.
    stage().touch(1, Vec2(130, 250), TouchPhase::Moved);  // from where finger 1 was last taken
    ASSERT_GT(node->getPointCount(), 0);
    EXPECT_EQ(node->getPoints().front(), Vec2(50, 250));
    EXPECT_EQ(node->getPointCount(), 20);  // 80 pixels in steps of 4
    stage().touch(0, Vec2(90, 50), TouchPhase::Ended);
    stage().touch(1, Vec2(130, 250), TouchPhase::Ended);
}

TEST_F(PaintNodeTest, RefusedTouches) {
    KORVA_PaintNode* node = show();
    auto* far = engine::Touch::create(10, Vec2(10, 10));
    EXPECT_FALSE(node->onTouchBegan(far));
    node->onTouchMoved(far);  // a host forwarding every phase must not reach past the finger table
    node->onTouchEnded(far);
    EXPECT_EQ(node->getPointCount(), 0);

    node->setEnablePaint(false);
    stage().tap(Vec2(100, 100));
    // No frame is drawn after the tap, so a stamp would still be in the list; zero means none was
    // made.
    EXPECT_EQ(node->getPointCount(), 0);

    node->setEnablePaint(true);
    node->setBrushModality(brushStamp);
    auto* tap = engine::Touch::create(0, Vec2(30, 30));
    EXPECT_FALSE(node->onTouchBegan(tap));  // stamps at once and keeps nothing
    // The refusal only means that no later phases are wanted; the stamp itself is already waiting
    // to be drawn.
    EXPECT_EQ(node->getPointCount(), 1);
}

TEST_F(PaintNodeTest, AHostForwardedNodeHearsNothingItself) {
    engine::Scene* scene = engine::Scene::create();
    KORVA_PaintNode* node = KORVA_PaintNode::create();
    // Set before the node enters the running scene, so it is never there as a listener; touches
    // must then come from the host's own calls.
    node->setDisableDispatcher(true);
    scene->addChild(node);
    stage().runScene(scene);
    stage().tap(Vec2(100, 100));
    EXPECT_EQ(node->getPointCount(), 0);
}

TEST_F(PaintNodeTest, OnlyTheCrayonTurnsEachBatch) {
    KORVA_PaintNode* node = show();
    std::set<float> angles;
    node->setBrushPredefinedType(brushType2);
    EXPECT_EQ(node->getPixelStep(), 12);
    for (int i = 0; i < 6; ++i) {
        // No stroke is made in the loop: the rotation changes with each frame even when there is
        // nothing to draw.
        stage().step();
        EXPECT_GE(node->getBrushRotation(), 0.0f);
        EXPECT_LT(node->getBrushRotation(), 360.0f);
        angles.insert(node->getBrushRotation());
    }
    // At least five of the six angles must differ, which leaves room for one chance repeat.
    EXPECT_GT(angles.size(), 4u);
    node->setBrushPredefinedType(brushType3);
    // The angle left by the crayon must not carry over: with another brush the next frame has it
    // back at zero.
    stage().step();
    EXPECT_EQ(node->getBrushRotation(), 0.0f);
    EXPECT_EQ(node->getPixelStep(), 4);
}

TEST_F(PaintNodeTest, BrushSizeAndTextureFollowTheHost) {
    KORVA_PaintNode* node = show();
    engine::Texture2D* texture = node->getTexture();
    // A brush image that cannot be loaded is reported by false, and the current texture stays in
    // use.
    EXPECT_FALSE(node->setBrushTexture("no_such_brush.png"));
    EXPECT_EQ(node->getTexture(), texture);
    // A new scale does not alter the size already set; it is applied when the next size is given,
    // so 25 becomes 25 * 2 = 50 below.
    node->setBrushScale(2.0f);
    EXPECT_FLOAT_EQ(node->getBrushSize(), 50.0f);  // until a size is chosen again
    node->setBrushDimension(25.0f);
    EXPECT_FLOAT_EQ(node->getBrushSize(), 50.0f);
    stage().step();
    // Size 50 is a percentage of the 128-pixel brush image, which gives 64 pixels again.
    EXPECT_FLOAT_EQ(node->getPointSize(), 64.0f);
    node->setBrushColor(Color4B(1, 2, 3, 4));
    // The colour is handed back exactly as given, not multiplied by its low alpha.
    EXPECT_EQ(node->getBrushColor(), Color4B(1, 2, 3, 4));
}
