/** @file ClippingNode_test.cpp Stencil clipping checked by pixels: inverted, alpha threshold, nesting,
 * offscreen. */
#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::ClippingNode;
using engine::Color4B;
using namespace moonfable::test;

namespace {
// Draws clipped content and reads single pixels back to see where it came through. The content
// made by redClip is red all over, so red means that the clip let it pass and black means that it
// was held back. For most tests show puts the node into a new scene and steps the stage once
// before pixels are read; the render texture test draws the node directly between begin and end
// and reads the resulting image.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);

// x and y give the lower left corner, so 40, 40 with side 20 covers pixels 40 to 59 on both axes.
// As a mask only the covered area matters, which is why the tests use white and red alike.
engine::LayerColor* square(const Color4B& color, float x, float y, float side) {
    engine::LayerColor* layer = engine::LayerColor::create(color, side, side);
    layer->setPosition(x, y);
    return layer;
}

/// A clipping node whose content paints the whole screen red.
ClippingNode* redClip(engine::Node* stencil) {
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(engine::LayerColor::create(kRed));
    return clip;
}

class ClippingNodeTest : public StageTest {
protected:
    void show(engine::Node* node) {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(node);
        // The scene must be running before the step, which draws the frame that pixelAt then
        // reads.
        stage().runScene(scene);
        stage().step();
    }
};
}  // namespace

TEST_F(ClippingNodeTest, PaintShowsInsideTheMaskOrOnlyOutsideItWhenInverted) {
    for (const bool inverted : {false, true}) {
        ClippingNode* clip = redClip(square(Color4B(255, 255, 255, 255), 40.0f, 40.0f, 20.0f));
        clip->setInverted(inverted);
        show(clip);
        EXPECT_EQ(stage().pixelAt(50, 50), inverted ? kBlack : kRed) << "inside, inverted " << inverted;
        EXPECT_EQ(stage().pixelAt(10, 10), inverted ? kRed : kBlack) << "outside, inverted " << inverted;
        // Pixel 59 is the last column of the mask, so 61 lies just outside it and would catch a
        // mask drawn a little too wide.
        EXPECT_EQ(stage().pixelAt(61, 50), inverted ? kRed : kBlack) << "just right of the mask";
    }
}

TEST_F(ClippingNodeTest, MaskPixelsNotAboveTheAlphaThresholdLeaveNoStencil) {
    // Mask: left half of alpha 10/255 (about 0.04), right half opaque.
    const struct {
        // The faint half has alpha 10/255, about 0.039, so 0.05 excludes it and 0.03 lets it in.
        float threshold;
        bool inverted;
        Color4B left;
        Color4B right;
    } cases[] = {
        {0.05f, false, kBlack, kRed},  // the faint half is no part of the shape
        {0.05f, true, kRed, kBlack},   // ...so inverted, it clips nothing there
        {0.03f, false, kRed, kRed},    // a lower threshold keeps the faint half
        {1.0f, false, kRed, kRed},     // 1: the whole picture counts, alpha or not
    };
    for (const auto& c : cases) {
        engine::Image* mask = paintedImage(20, 20, [](int x, int) {
            return x < 10 ? Color4B(255, 255, 255, 10) : Color4B(255, 255, 255, 255);
        });
        engine::Sprite* stencil = engine::Sprite::createWithTexture(exactTexture(mask));
        // With the anchor at the corner the mask covers 40 to 59 and its halves meet at x = 50,
        // which puts the probes at 45 and 55 in different halves.
        stencil->setAnchorPoint(engine::Vec2::zero());
        stencil->setPosition(40.0f, 40.0f);
        ClippingNode* clip = redClip(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        show(clip);
        EXPECT_EQ(stage().pixelAt(45, 50), c.left)
            << "threshold " << c.threshold << " inverted " << c.inverted;
        EXPECT_EQ(stage().pixelAt(55, 50), c.right)
            << "threshold " << c.threshold << " inverted " << c.inverted;
    }
}

TEST_F(ClippingNodeTest, NestedClippingShowsOnlyTheOverlap) {
    // The outer mask covers 0 to 59 and the inner one 40 to 99 on both axes, so they share only 40
    // to 59.
    ClippingNode* outer = ClippingNode::create(square(kRed, 0.0f, 0.0f, 60.0f));
    ClippingNode* inner = redClip(square(kRed, 40.0f, 40.0f, 60.0f));
    outer->addChild(inner);
    engine::Sprite* afterInner =
        engine::Sprite::createWithTexture(exactTexture(solidImage(Color4B(0, 0, 255, 255), 100, 10)));
    afterInner->setAnchorPoint(engine::Vec2::zero());
    afterInner->setPosition(0.0f, 100.0f - 10.0f - 40.0f);  // y 50..59: inside the outer clip only
    // Order 1 draws the strip after the inner clip. It spans the full width, so it shows whether
    // the outer mask is in force again: blue at x = 10, nothing at x = 70.
    outer->addChild(afterInner, 1);
    show(outer);
    EXPECT_EQ(stage().pixelAt(45, 45), kRed) << "inside both";
    EXPECT_EQ(stage().pixelAt(20, 20), kBlack) << "inside the outer only: the inner clip hides it";
    EXPECT_EQ(stage().pixelAt(80, 80), kBlack) << "inside the inner only";
    EXPECT_EQ(stage().pixelAt(10, 55), Color4B(0, 0, 255, 255))
        << "after the inner clip ends, the outer one still clips";
    EXPECT_EQ(stage().pixelAt(70, 55), kBlack);
}

TEST_F(ClippingNodeTest, WorksInsideARenderTextureWithAStencilBuffer) {
    engine::RenderTexture* rt =
        engine::RenderTexture::create(64, 64, engine::RenderTexture::DepthStencil::Depth24Stencil8);
    ASSERT_NE(rt, nullptr);
    // Clipping needs stencil bits in the target being drawn to; without them the pixel checks
    // below would say nothing about the mask.
    ASSERT_TRUE(rt->hasStencil());
    // Neither the texture nor the clip is added to a scene, so these references keep them alive
    // through the drawing.
    engine::RefPtr<engine::RenderTexture> keep(rt);
    ClippingNode* clip = redClip(square(kRed, 10.0f, 10.0f, 20.0f));
    clip->setInverted(true);
    engine::RefPtr<ClippingNode> keepClip(clip);
    rt->begin();
    rt->visitNode(clip);
    rt->end();
    const engine::Image* image = rt->readImage();
    ASSERT_NE(image, nullptr);
    // Image rows count from the top while node positions count from the bottom, so y = 20 is row
    // 43. The mask covers 10 to 29, and being inverted it leaves that area at transparent black.
    EXPECT_EQ(image->getPixel(20, 63 - 20), Color4B(0, 0, 0, 0)) << "inside the mask: untouched";
    EXPECT_EQ(image->getPixel(50, 63 - 50), kRed);
}

TEST_F(ClippingNodeTest, WithoutAStencilChildrenDrawUnclipped) {
    // A null mask is allowed and switches clipping off; it does not hide the content.
    ClippingNode* clip = redClip(nullptr);
    show(clip);
    EXPECT_EQ(stage().pixelAt(10, 10), kRed);
}
