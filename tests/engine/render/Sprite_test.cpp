/** @file Sprite_test.cpp Sprites drawn headless, checked by the pixels they leave on the screen. */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color3B;
using engine::Color4B;
using engine::Sprite;
using namespace moonfable::test;

namespace {
// Puts sprites and colour layers into a scene, runs a frame and compares the screen with the
// expected colours. scene() makes and runs the scene on first use, and place() adds a sprite by
// its bottom-left corner, so an expected pixel is simply the position plus the offset in the
// picture. Changes reach the screen with the next stage().step(), which is why tests that alter a
// node step again before reading. pixelAt() counts y from the bottom, while images are stored top
// row first.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class SpriteTest : public StageTest {
protected:
    engine::Scene* scene() {
        // Created on demand, so a test that places nothing runs its frame without a scene from
        // this fixture.
        if (!m_scene) {
            m_scene = engine::Scene::create();
            stage().runScene(m_scene);
        }
        return m_scene;
    }
    /// A sprite of `image` with its bottom-left corner at (x, y).
    Sprite* place(engine::Image* image, float x, float y, int z = 0) {
        Sprite* sprite = Sprite::createWithTexture(exactTexture(image));
        // Sprites are anchored in the middle by default; a zero anchor makes the position mean the
        // bottom-left corner.
        sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        sprite->setPosition(x, y);
        scene()->addChild(sprite, z);
        return sprite;
    }

private:
    // A plain pointer without a reference: it relies on the stage to keep the running scene alive.
    engine::Scene* m_scene = nullptr;
};
}  // namespace

TEST_F(SpriteTest, LandsOnExactlyTheExpectedPixels) {
    place(solidImage(kGreen, 8, 4), 100.0f, 50.0f);
    stage().step();
    const auto shot = stage().screenshot();
    ASSERT_TRUE(shot);
    int green = 0;
    for (int y = 0; y < stage().height(); ++y) {
        for (int x = 0; x < stage().width(); ++x) {
            // The screenshot has its top row first, so y is turned over to count from the bottom.
            const Color4B p = shot->getPixel(x, stage().height() - 1 - y);
            const bool inside = x >= 100 && x < 108 && y >= 50 && y < 54;
            // An assertion stops at the first wrong pixel, where an expectation could report the
            // whole screen.
            ASSERT_EQ(p, inside ? kGreen : kBlack) << "pixel " << x << "," << y;
            green += inside;
        }
    }
    // 8 * 4 = 32. The count also fails if the loops did not reach the sprite at all.
    EXPECT_EQ(green, 32);
}

TEST_F(SpriteTest, TopRowOfThePictureIsDrawnAtTheTop) {
    // Top half red, bottom half blue, as the picture is stored (top row first).
    engine::Image* image = paintedImage(4, 4, [](int, int y) { return y < 2 ? kRed : kBlue; });
    place(image, 10.0f, 10.0f);
    stage().step();
    // The picture is 4 high and sits on y = 10, so y = 13 shows its stored row 0 and y = 10 its
    // row 3.
    EXPECT_EQ(stage().pixelAt(11, 13), kRed);
    EXPECT_EQ(stage().pixelAt(11, 10), kBlue);
}

TEST_F(SpriteTest, FlippingAndTextureRectsPickTheRightTexels) {
    engine::Image* image = paintedImage(4, 2, [](int x, int) { return x < 2 ? kRed : kGreen; });
    Sprite* flipped = place(image, 10.0f, 10.0f);
    // The picture is red on the left and green on the right; mirrored, column 10 is green and
    // column 13 red.
    flipped->setFlippedX(true);
    Sprite* rightHalf = place(image, 30.0f, 10.0f);
    // The rectangle picks columns 2 and 3, the green half. The sprite shrinks to that size and
    // covers x = 30 and 31, which leaves 32 black.
    rightHalf->setTextureRect(engine::Rect(2.0f, 0.0f, 2.0f, 2.0f));
    stage().step();
    EXPECT_EQ(stage().pixelAt(10, 10), kGreen);
    EXPECT_EQ(stage().pixelAt(13, 10), kRed);
    EXPECT_EQ(rightHalf->getContentSize(), engine::Size(2.0f, 2.0f));
    EXPECT_EQ(stage().pixelAt(30, 10), kGreen);
    EXPECT_EQ(stage().pixelAt(31, 11), kGreen);
    EXPECT_EQ(stage().pixelAt(32, 10), kBlack);
}

TEST_F(SpriteTest, ColourAndOpacityTintThePicture) {
    Sprite* tinted = place(solidImage(Color4B(255, 255, 255, 255), 4, 4), 10.0f, 10.0f);
    tinted->setColor(Color3B(255, 0, 0));
    // White tinted red at opacity 128 over black gives 255 * 128 / 255 = 128 in red and nothing in
    // the other channels.
    tinted->setOpacity(128);
    // Here the transparency comes from the picture itself. Applying its alpha once gives a blue of
    // 128; applying it twice would give about 64.
    Sprite* halfTransparent = place(solidImage(Color4B(0, 0, 255, 128), 4, 4), 20.0f, 10.0f);
    (void)halfTransparent;
    stage().step();
    const Color4B a = stage().pixelAt(11, 11);
    EXPECT_NEAR(a.r, 128, 1);
    EXPECT_EQ(a.g, 0);
    EXPECT_EQ(a.b, 0);
    const Color4B b = stage().pixelAt(21, 11);
    EXPECT_EQ(b.r, 0);
    EXPECT_NEAR(b.b, 128, 1);
}

TEST_F(SpriteTest, EqualZOrderDrawsInArrivalOrder) {
    // Three overlapping squares; the last one added at the same z is on top.
    place(solidImage(kRed, 10, 10), 0.0f, 0.0f, 5);
    // The squares are shifted by 2, so red stays visible at x = 0 and 1, green at 2 and 3, and
    // blue from 4 to 13.
    place(solidImage(kGreen, 10, 10), 2.0f, 0.0f, 5);
    place(solidImage(kBlue, 10, 10), 4.0f, 0.0f, 5);
    place(solidImage(kRed, 10, 10), 40.0f, 0.0f, 1);
    place(solidImage(kGreen, 10, 10), 42.0f, 0.0f, 0);  // lower z arrives later and stays below
    stage().step();
    EXPECT_EQ(stage().pixelAt(1, 5), kRed);
    EXPECT_EQ(stage().pixelAt(3, 5), kGreen);
    EXPECT_EQ(stage().pixelAt(8, 5), kBlue);
    // Red covers 40 to 49 and green 42 to 51. At 45 both are present and the higher z wins; at 51
    // green is alone.
    EXPECT_EQ(stage().pixelAt(45, 5), kRed);
    EXPECT_EQ(stage().pixelAt(51, 5), kGreen);
}

TEST_F(SpriteTest, ReorderingToAnEqualZPutsTheNodeOnTop) {
    Sprite* first = place(solidImage(kRed, 10, 10), 0.0f, 0.0f, 0);
    place(solidImage(kGreen, 10, 10), 0.0f, 0.0f, 0);
    // Draws the original order first, so the second reading shows that setting the same z again
    // really moved the node.
    stage().step();
    EXPECT_EQ(stage().pixelAt(5, 5), kGreen);
    first->setLocalZOrder(0);  // re-arrives at the same z: now the latest
    stage().step();
    EXPECT_EQ(stage().pixelAt(5, 5), kRed);
}

TEST_F(SpriteTest, ChildrenBelowZeroAreDrawnUnderTheirParent) {
    Sprite* parent = place(solidImage(kRed, 10, 10), 0.0f, 0.0f);
    Sprite* under = Sprite::createWithTexture(exactTexture(solidImage(kGreen, 20, 20)));
    under->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The green child is larger than its parent, so it can be seen at (15, 15) outside the red
    // square while red hides it at (8, 8).
    parent->addChild(under, -1);
    Sprite* over = Sprite::createWithTexture(exactTexture(solidImage(kBlue, 4, 4)));
    over->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // A child at z 0 is drawn after its parent and covers it.
    parent->addChild(over, 0);
    stage().step();
    EXPECT_EQ(stage().pixelAt(8, 8), kRed);
    EXPECT_EQ(stage().pixelAt(15, 15), kGreen);
    EXPECT_EQ(stage().pixelAt(1, 1), kBlue);
}

TEST_F(SpriteTest, UnreadableImageGivesANullSprite) {
    const std::string corrupt = ::testing::TempDir() + "corrupt_sprite.png";
    {
        // The inner scope closes the stream, so the bytes are in the file before Sprite::create()
        // reads it.
        std::ofstream out(corrupt, std::ios::binary);
        // The text follows a complete PNG signature, so the file looks like a PNG until its chunks
        // are read.
        out << "\x89PNG\r\n\x1a\nthis is not really a picture";
    }
    EXPECT_EQ(Sprite::create("/nonexistent/dir/missing.png"), nullptr);
    EXPECT_EQ(Sprite::create(corrupt), nullptr);
    EXPECT_EQ(Sprite::create(corrupt), nullptr);  // asked again: still null, no crash
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    std::remove(corrupt.c_str());
    // A frame has to run normally after the failed loads.
    stage().step();
}

TEST_F(SpriteTest, SpriteFromAFileShowsItsPixels) {
    const std::string path = ::testing::TempDir() + "sprite_from_file.png";
    ASSERT_TRUE(solidImage(kBlue, 6, 6)->saveToFile(path));
    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(6.0f, 6.0f));
    sprite->setPosition(50.0f, 50.0f);  // anchor in the middle by default
    scene()->addChild(sprite);
    stage().step();
    // A 6x6 sprite centred on 50 covers 47 to 52, so 48 and 52 are inside and 46 is outside.
    EXPECT_EQ(stage().pixelAt(48, 48), kBlue);
    EXPECT_EQ(stage().pixelAt(52, 52), kBlue);
    EXPECT_EQ(stage().pixelAt(46, 50), kBlack);
    std::remove(path.c_str());
}

TEST_F(SpriteTest, LayerColorFillsItsRectangleWithItsOpacity) {
    // Created without a size, the layer fills the whole stage, which the two opposite corners
    // below confirm.
    scene()->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    engine::LayerColor* half = engine::LayerColor::create(Color4B(255, 0, 0, 128), 20.0f, 10.0f);
    half->setPosition(100.0f, 100.0f);
    scene()->addChild(half);
    stage().step();
    EXPECT_EQ(stage().pixelAt(0, 0), kBlue);
    EXPECT_EQ(stage().pixelAt(stage().width() - 1, stage().height() - 1), kBlue);
    // Red at alpha 128 over blue gives 128 red and leaves 255 * 127 / 255 = 127 blue.
    const Color4B mixed = stage().pixelAt(110, 105);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    // The small layer is 20 wide and ends at x = 119.
    EXPECT_EQ(stage().pixelAt(121, 105), kBlue);
}
