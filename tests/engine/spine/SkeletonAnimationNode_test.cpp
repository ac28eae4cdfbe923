/** @file SkeletonAnimationNode_test.cpp The skeleton node on the headless stage: real pixels read back. */
#include "engine/spine/SkeletonAnimationNode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "engine/stage/Stage.h"
#include "tests/engine/spine/SpineFixtures.h"
#include "tests/harness/TestStage.h"

using namespace engine;

namespace {

// The expected pixels in these tests are offsets from this point, the middle of a 480×320 stage. A
// bone at the node's origin sits at (240, 160), so (265, 160) is 25 points along the bar.
const Vec2 kOrigin(240.0f, 160.0f);
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255);

class SkeletonNodeTest : public moonfable::test::StageTest {
protected:
    /// Puts a node from the pixel fixture at the screen's middle, in a fresh scene.
    SkeletonAnimationNode* show(const std::string& atlas = "pixel.atlas") {
        return show(
            SkeletonAnimationNode::createWithJsonFile(spineFixture("pixel.json"), spineFixture(atlas)));
    }
    // Null is handed straight back so that a failed load is reported by the caller's own
    // assertion. Nothing is drawn here: the test has to step the stage before it reads pixels. A
    // second call in the same test puts a new scene in place of the first.
    SkeletonAnimationNode* show(SkeletonAnimationNode* node) {
        if (!node) return nullptr;
        Scene* scene = Scene::create();
        node->setPosition(kOrigin);
        scene->addChild(node);
        stage().runScene(scene);
        return node;
    }
    ::testing::AssertionResult near(int x, int y, const Color4B& want) {
        const Color4B got = stage().pixelAt(x, y);
        // Two levels of slack per channel absorb rounding, since a half can come out as 127 or 128
        // and pixel.json's blends add up several such halves. Alpha is not compared, so the fourth
        // number of an expected colour has no effect on the result.
        const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
        if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
               << int(got.b) << " not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }
};

}  // namespace

TEST_F(SkeletonNodeTest, ARotateTimelineTurnsTheRegionAboutItsBone) {
    SkeletonAnimationNode* node = show();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->setAnimation(0, "turn", false), nullptr);
    // A step of zero seconds draws a frame without moving the animation on, which gives the pose
    // at exactly t = 0. Later steps use the default frame time, 30 of them making half a second.
    stage().step(1, 0.0f);
    // t = 0: the bar lies along +x, its red half nearer the bone.
    EXPECT_TRUE(near(265, 160, kRed));
    EXPECT_TRUE(near(275, 160, kGreen));
    EXPECT_TRUE(near(240, 190, kBlack));
    stage().step(30);  // t = 0.5: 45° counter-clockwise
    // The sample that was 25 along the x axis is now at 25 × cos 45° ≈ 17.7 in both directions, so
    // (257.7, 177.7). The green one, 35 along, lands at about (264.7, 184.7).
    EXPECT_TRUE(near(258, 178, kRed));
    EXPECT_TRUE(near(265, 185, kGreen));
    // This spot was green at t = 0. Black here shows that the bar has left its old place and was
    // not merely drawn a second time.
    EXPECT_TRUE(near(275, 160, kBlack));
    stage().step(30);  // t = 1: straight up
    EXPECT_TRUE(near(240, 185, kRed));
    EXPECT_TRUE(near(240, 195, kGreen));
    EXPECT_TRUE(near(265, 160, kBlack));
}

TEST_F(SkeletonNodeTest, ADeformTimelineMovesMeshVertices) {
    SkeletonAnimationNode* node = show();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "wobble", false);
    stage().step(1, 0.0f);
    // The first sample lies near the mesh's bottom edge, the second just to the right of its top
    // edge. Together they tell a sheared mesh from one that moved as a whole.
    EXPECT_TRUE(near(85, 232, kWhite));
    EXPECT_TRUE(near(105, 248, kBlack));
    stage().step(30);  // top edge half-way: 10 points right
    EXPECT_TRUE(near(105, 248, kWhite));
    EXPECT_TRUE(near(82, 248, kBlack));
    stage().step(30);
    // At the last key the top edge has gone 20 points, twice the half-way shift, so a sample 10
    // further right than before is now covered.
    EXPECT_TRUE(near(115, 248, kWhite));
    EXPECT_TRUE(near(85, 232, kWhite));  // the bottom edge is not keyed
}

TEST_F(SkeletonNodeTest, AColourTimelineTintsTheSlot) {
    SkeletonAnimationNode* node = show();
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "tint", false);
    stage().step(1, 0.0f);
    EXPECT_TRUE(near(90, 60, kWhite));
    stage().step(30);
    // Half-way from white to blue, red and green have dropped to 128 while blue stays at 255, so
    // the channels are interpolated separately.
    EXPECT_TRUE(near(90, 60, Color4B(128, 128, 255, 255)));
    stage().step(30);
    EXPECT_TRUE(near(90, 60, Color4B(0, 0, 255, 255)));
}

TEST_F(SkeletonNodeTest, SlotBlendModesCombineWithWhatIsBelow) {
    ASSERT_NE(show(), nullptr);
    stage().step(1, 0.0f);
    // Samples at x = 265 and x = 275 fall on the red and green halves of a bar, and each y picks
    // one blend mode. Over grey 128, additive gives 128 + 128, which saturates at 255, and
    // multiply by pure red keeps 128 in red and leaves 0 elsewhere.
    EXPECT_TRUE(near(250, 30, Color4B(128, 128, 128, 255)));   // the grey backdrop
    EXPECT_TRUE(near(265, 100, Color4B(255, 128, 128, 255)));  // additive: half red added
    EXPECT_TRUE(near(275, 100, Color4B(128, 255, 128, 255)));
    EXPECT_TRUE(near(265, 70, Color4B(128, 0, 0, 255)));      // multiply
    EXPECT_TRUE(near(265, 40, Color4B(192, 128, 128, 255)));  // screen: 128 + 128 × (1 − 0.5)
    // One page, four runs of blend mode (normal, additive, multiply, screen): four draw calls.
    EXPECT_EQ(Stage::sharedInstance().getRenderer().getDrawCallsLastFrame(), 4u);
}

TEST_F(SkeletonNodeTest, FadingAParentFadesTheSkeleton) {
    // The scene is built by hand because show() would add the node directly to the scene, and this
    // test needs a parent in between.
    SkeletonAnimationNode* node =
        SkeletonAnimationNode::createWithJsonFile(spineFixture("pixel.json"), spineFixture("pixel.atlas"));
    ASSERT_NE(node, nullptr);
    Node* holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(node);
    // The holder has no picture of its own, so a dimmer bar can only come from opacity passed
    // down. Red at 128/255 over the black background reads back as (128, 0, 0).
    holder->setOpacity(128);
    Scene* scene = Scene::create();
    holder->setPosition(kOrigin);
    scene->addChild(holder);
    stage().runScene(scene);
    stage().step(1, 0.0f);
    EXPECT_TRUE(near(265, 160, Color4B(128, 0, 0, 255)));
}

TEST_F(SkeletonNodeTest, JsonAndBinaryFormsLoadAlikeAndDrawTheSamePixels) {
    const auto json = SkeletonJson::readFile(spineFixture("pixel.json"));
    ASSERT_NE(json, nullptr);
    const std::vector<uint8_t> bytes = SkeletonBinary::write(*json);
    const std::string skel = ::testing::TempDir() + "pixel.skel";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // readFile opens the same path.
    std::ofstream(skel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const auto binary = SkeletonBinary::readFile(skel);
    ASSERT_NE(binary, nullptr);
    // The models are compared before any drawing, which separates a reader fault from a drawing
    // fault if the pixels differ later.
    EXPECT_TRUE(*binary == *json);

    // Three tracks play together, so rotation, colour and deform keys all take part in one
    // picture. Twenty steps reach t = 1/3, between keys, where interpolated values matter. The
    // lambda returns an image, so it cannot use ASSERT_NE, which returns void; it records the
    // failure and gives back an empty pointer.
    const auto frame = [this](SkeletonAnimationNode* node) {
        EXPECT_NE(node, nullptr);
        if (!node) return RefPtr<Image>();
        node->setAnimation(0, "turn", false);
        node->setAnimation(1, "tint", false);
        node->setAnimation(2, "wobble", false);
        stage().step(20);
        return stage().screenshot();
    };
    const RefPtr<Image> a = frame(show());
    const RefPtr<Image> b =
        frame(show(SkeletonAnimationNode::createWithBinaryFile(skel, spineFixture("pixel.atlas"))));
    ASSERT_TRUE(a && b);
    // std::equal reads as many bytes from the second buffer as the first one holds, so the lengths
    // have to match before it runs.
    ASSERT_EQ(a->getDataLen(), b->getDataLen());
    EXPECT_TRUE(std::equal(a->getData(), a->getData() + a->getDataLen(), b->getData()));
}

TEST_F(SkeletonNodeTest, ARegionStoredRotatedOnItsPageDrawsUpright) {
    const auto frame = [this](const char* atlas) {
        EXPECT_NE(show(atlas), nullptr);
        stage().step(1, 0.0f);
        return stage().screenshot();
    };
    const RefPtr<Image> upright = frame("pixel.atlas");
    const RefPtr<Image> rotated = frame("pixel_rotated.atlas");
    ASSERT_TRUE(upright && rotated);
    // The stage still shows the rotated atlas at this point. The check makes sure that the two
    // screenshots do not agree merely by both being empty.
    EXPECT_TRUE(near(265, 160, kRed));
    EXPECT_TRUE(
        std::equal(upright->getData(), upright->getData() + upright->getDataLen(), rotated->getData()));
}

TEST_F(SkeletonNodeTest, PremultipliedPagesAreNotMultipliedAgain) {
    // The page holds half-transparent red already multiplied by its alpha: (128, 0, 0, 128).
    ASSERT_NE(show("pma_true.atlas"), nullptr);
    stage().step(1, 0.0f);
    // Premultiplied colour is added as it stands: 128 from the page plus nothing from the black
    // background.
    EXPECT_TRUE(near(265, 160, Color4B(128, 0, 0, 255)));
    // Read as straight alpha, the same pixels are multiplied once more on upload.
    ASSERT_NE(show("pma_false.atlas"), nullptr);
    stage().step(1, 0.0f);
    // The extra multiplication gives 128 × 128/255 ≈ 64, half of the value above. The two atlases
    // are told apart by this difference.
    EXPECT_TRUE(near(265, 160, Color4B(64, 0, 0, 255)));
}

TEST_F(SkeletonNodeTest, MissingOrMalformedFilesGiveNoNode) {
    const std::string json = spineFixture("pixel.json"), atlas = spineFixture("pixel.atlas");
    EXPECT_EQ(SkeletonAnimationNode::createWithJsonFile(spineFixture("missing.json"), atlas), nullptr);
    EXPECT_EQ(SkeletonAnimationNode::createWithJsonFile(json, spineFixture("missing.atlas")), nullptr);
    EXPECT_EQ(SkeletonAnimationNode::createWithJsonFile(json, spineFixture("rig.atlas")),
              nullptr);                                                            // no "bar" region
    EXPECT_EQ(SkeletonAnimationNode::createWithBinaryFile(json, atlas), nullptr);  // JSON is not binary
    const std::string noPage = ::testing::TempDir() + "nopage.atlas";
    // The atlas text is kept intact except for its page name, so the missing image is the sole
    // reason for refusal. The 9 is the length of "pixel.png". The temporary stream closes at the
    // end of the statement, before the file is loaded.
    std::ofstream(noPage) << readText(atlas).replace(readText(atlas).find("pixel.png"), 9, "gone.png");
    EXPECT_EQ(SkeletonAnimationNode::createWithJsonFile(json, noPage), nullptr);
}
