/** @file RenderTexture_test.cpp Drawing into offscreen pictures, read-back and PNG saving. */
#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Color4F;
using engine::RenderTexture;
using namespace moonfable::test;

namespace {
// Draws into offscreen RenderTexture pictures and checks the result by reading it back, by saving
// and reloading a PNG, and by showing it on the stage. paint() puts a square between begin() and
// end(), which queues the drawing; it is carried out by the next frame or, as the tests without a
// step show, by readImage(). Because the drawing is deferred, the target has to stay alive until
// then, and the fixture's m_held sees to that. The last test leaves m_held out on purpose.
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kClear(0, 0, 0, 0);
constexpr int kSide = 64;

class RenderTextureTest : public StageTest {
protected:
    /// Keeps the render texture alive across frames, as a page holding it as a child would.
    RenderTexture* makeTarget(RenderTexture::DepthStencil ds = RenderTexture::DepthStencil::None) {
        RenderTexture* rt = RenderTexture::create(kSide, kSide, ds);
        // Holding a new target replaces the reference to the previous one, so a test can count on
        // one target at a time.
        m_held = rt;
        return rt;
    }
    /// Draws a `w`×`h` square of `color` with its bottom-left corner at (x, y) into `rt`.
    static void paint(RenderTexture* rt, const Color4B& color, float x, float y, float w = 10.0f,
                      float h = 10.0f) {
        engine::LayerColor* square = engine::LayerColor::create(color, w, h);
        square->setPosition(x, y);
        // The square belongs to no scene; visitNode() draws it directly, and what is visited
        // between begin() and end() goes into the texture instead of onto the screen.
        rt->begin();
        rt->visitNode(square);
        rt->end();
    }
    /// Pixel of an image read back from a render texture, with y counted from the bottom.
    static Color4B at(const engine::Image* image, int x, int y) {
        // Images store the top row first. In a picture 64 high, y = 5 from the bottom is row 64 -
        // 1 - 5 = 58.
        return image->getPixel(x, image->getHeight() - 1 - y);
    }

    engine::RefPtr<RenderTexture> m_held;
};
}  // namespace

TEST_F(RenderTextureTest, DrawingOverTwoFramesAccumulates) {
    RenderTexture* rt = makeTarget();
    ASSERT_NE(rt, nullptr);
    paint(rt, kRed, 0.0f, 0.0f);
    // Ends the first frame, so the second square is drawn in a separate pass over the same
    // texture.
    stage().step();
    paint(rt, kGreen, 20.0f, 30.0f);
    stage().step();
    const engine::Image* image = rt->readImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), kSide);
    EXPECT_EQ(at(image, 5, 5), kRed) << "the first frame's square is still there";
    EXPECT_EQ(at(image, 25, 35), kGreen);
    EXPECT_EQ(at(image, 50, 50), kClear) << "a new render texture starts transparent";
    EXPECT_EQ(stage().pixelAt(rt, 25, 35), kGreen) << "the harness reads the same pixels";
    EXPECT_EQ(image->getPixel(5, kSide - 6), kRed) << "read back top row first";
}

TEST_F(RenderTextureTest, BeginWithClearStartsOver) {
    RenderTexture* rt = makeTarget();
    paint(rt, kRed, 0.0f, 0.0f);
    // The red square covers (5, 5), so finding blue there means that the clear replaced the
    // earlier drawing. No frame is stepped before the read-back.
    rt->beginWithClear(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    rt->end();
    const engine::Image* image = rt->readImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(at(image, 5, 5), Color4B(0, 0, 255, 255));
}

TEST_F(RenderTextureTest, SavedPngReloadsWithIdenticalPixels) {
    const std::string folder = ::testing::TempDir() + "rt_writable/";
    // saveToFile() below gets a bare file name, and the picture is reloaded from this folder.
    engine::FileUtils::sharedInstance().setWritablePath(folder);
    RenderTexture* rt = makeTarget();
    // Red fills rows 0 to 31 and the blue square rows 16 to 47, so blue lies over red up to 31 and
    // over nothing from 32. The alpha check at (20, 40) reads the second part.
    paint(rt, kRed, 0.0f, 0.0f, 64.0f, 32.0f);
    paint(rt, Color4B(0, 0, 255, 128), 16.0f, 16.0f, 32.0f,
          32.0f);  // half-transparent over red and over nothing
    // The reference keeps this copy of the pixels for the comparison after saving.
    const engine::RefPtr<engine::Image> before(rt->readImage());
    ASSERT_TRUE(before);
    ASSERT_TRUE(rt->saveToFile("DrawingTexture.png"));
    engine::Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(folder + "DrawingTexture.png"));
    ASSERT_EQ(reloaded.getDataLen(), before->getDataLen());
    EXPECT_EQ(0, std::memcmp(reloaded.getData(), before->getData(), before->getDataLen()));
    EXPECT_LT(at(before.get(), 20, 40).a, 255) << "alpha is kept";
    // The path is kept in a shared instance and would carry over into later tests.
    engine::FileUtils::sharedInstance().setWritablePath("");
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheTextureTheRightWayUp) {
    engine::Scene* scene = engine::Scene::create();
    RenderTexture* rt = makeTarget();
    rt->setPosition(100.0f, 100.0f);  // anchored in the middle: covers 68..131
    scene->addChild(rt);
    stage().runScene(scene);
    paint(rt, kRed, 0.0f, 54.0f);    // top-left corner of the picture
    paint(rt, kGreen, 54.0f, 0.0f);  // bottom-right corner
    stage().step();
    // The texture's left edge and bottom are at 68 on the screen, so the red square spans 68 to 77
    // across and 122 to 131 upwards. A picture shown upside down would swap it out of this spot.
    EXPECT_EQ(stage().pixelAt(70, 128), kRed);
    EXPECT_EQ(stage().pixelAt(128, 70), kGreen);
    // The middle of the texture was not painted and is transparent, so the black stage shows
    // through.
    EXPECT_EQ(stage().pixelAt(100, 100), Color4B(0, 0, 0, 255));
}

TEST_F(RenderTextureTest, BadSizesAndNamesAreRefused) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
    RenderTexture* rt = makeTarget();
    // This name would climb out of the writable folder.
    EXPECT_FALSE(rt->saveToFile("../escape.png"));
    EXPECT_FALSE(rt->saveToFile(""));
    rt->end();  // unbalanced: ignored with a warning
    // A frame still has to run after the unmatched end().
    stage().step();
}

TEST_F(RenderTextureTest, ReleasedBeforeItsDrawingRunsDropsThatDrawing) {
    // The target is not made with makeTarget(), because m_held would keep it alive and the case
    // would not arise.
    RenderTexture* rt = RenderTexture::create(kSide, kSide);
    rt->retain();
    paint(rt, kRed, 0.0f, 0.0f);
    rt->release();
    engine::AutoreleasePool::sharedInstance().drain();  // gone while its drawing is still queued
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    stage().step();
    // The lost square covered this spot in its texture, so red here would mean that its drawing
    // had gone to the screen instead.
    EXPECT_EQ(stage().pixelAt(5, 5), Color4B(0, 0, 0, 255)) << "nothing leaked onto the screen";
}
