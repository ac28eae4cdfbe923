/** @file PieceShape_test.cpp A piece's shape read from a small square "piece": the coarse mask the
 * scatter samples, and the halo drawn behind it, read back as pixels on a grey screen. */
#include "game/PieceShape.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Vec2;
using namespace moonfable::test;

namespace {

constexpr int kSide = 120;       ///< the piece image
constexpr int kSquareFrom = 30;  ///< an opaque red square from here...
constexpr int kSquareTo = 90;    ///< ...to here, in both directions; transparent around it
const Color4B kGrey(128, 128, 128, 255);

engine::RefPtr<engine::Image> squarePiece() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4, 0);
    for (int y = kSquareFrom; y < kSquareTo; ++y) {
        for (int x = kSquareFrom; x < kSquareTo; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
            p[0] = 220;
            p[3] = 255;
        }
    }
    engine::RefPtr<engine::Image> image(engine::Image::create());
    image->initWithRawData(rgba.data(), kSide, kSide);
    return image;
}

class PieceShapeTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // One point per pixel, whatever shape an earlier test of this binary left.
        engine::Stage::sharedInstance().setDesignResolutionSize(static_cast<float>(stage().width()),
                                                                static_cast<float>(stage().height()));
    }
};

TEST_F(PieceShapeTest, MaskSamplesOnlyTheOpaquePart) {
    const PieceShape shape(*squarePiece());
    EXPECT_TRUE(shape.isOpaqueAt(Vec2(60, 60)));
    EXPECT_TRUE(shape.isOpaqueAt(Vec2(kSquareFrom + 4, kSquareTo - 4)));
    EXPECT_FALSE(shape.isOpaqueAt(Vec2(10, 10)));
    EXPECT_FALSE(shape.isOpaqueAt(Vec2(110, 60)));
    EXPECT_FALSE(shape.isOpaqueAt(Vec2(-5, 60))) << "outside the image";
    EXPECT_FALSE(shape.isOpaqueAt(Vec2(60, kSide + 5)));
    // One sample per opaque cell, all inside the square: the piece's area, sampled evenly.
    const int cells = (kSquareTo - kSquareFrom) / PieceShape::kMaskCell;
    EXPECT_EQ(shape.getSamples().size(), static_cast<size_t>(cells * cells));
    for (const Vec2& s : shape.getSamples()) {
        EXPECT_TRUE(s.x > kSquareFrom && s.x < kSquareTo && s.y > kSquareFrom && s.y < kSquareTo);
    }
}

// The piece stands on a grey screen at scale 1: just outside its edge the outline is light, a
// little further below and to the right the shadow is darker than the grey, far away is grey.
TEST_F(PieceShapeTest, HaloDrawsALightOutlineAndASoftShadowBehindThePiece) {
    engine::RefPtr<engine::Image> image = squarePiece();
    const PieceShape shape(*image);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kGrey));
    engine::Sprite* piece =
        engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(image.get()));
    ASSERT_NE(piece, nullptr);
    engine::Sprite* halo = shape.makeHalo();
    ASSERT_NE(halo, nullptr);
    piece->addChild(halo, PieceShape::kHaloZOrder, PieceShape::kHaloTag);
    const Vec2 centre(240, 160);
    piece->setPosition(centre);
    scene->addChild(piece);
    stage().runScene(scene);
    stage().step();

    const int left = static_cast<int>(centre.x) - kSide / 2 + kSquareFrom;    // the square's edges
    const int bottom = static_cast<int>(centre.y) - kSide / 2 + kSquareFrom;  // on the screen
    const int right = left + (kSquareTo - kSquareFrom), top = bottom + (kSquareTo - kSquareFrom);
    const int mid = static_cast<int>(centre.y);
    for (const Vec2 outline : {Vec2(left - 3, mid), Vec2(right + 2, mid), Vec2(centre.x, top + 3)}) {
        const Color4B c = stage().pixelAt(static_cast<int>(outline.x), static_cast<int>(outline.y));
        EXPECT_GT(c.r, 200) << outline.x << "," << outline.y;
        EXPECT_GT(c.g, 200) << outline.x << "," << outline.y;
    }
    const Color4B shadow = stage().pixelAt(right + 9, mid - 4);
    EXPECT_LT(shadow.r, kGrey.r - 20);
    EXPECT_LT(shadow.b, kGrey.b - 15);  // a night-blue shadow
    const Color4B shadowSide = stage().pixelAt(left - 9, mid + 4);
    EXPECT_GT(shadowSide.r, shadow.r + 15) << "the shadow falls down and to the right";
    EXPECT_EQ(stage().pixelAt(20, 20), kGrey);
    const Color4B inside = stage().pixelAt(static_cast<int>(centre.x), mid);
    EXPECT_GT(inside.r, 200);
    EXPECT_LT(inside.g, 30) << "the piece itself is drawn over its halo";
}

}  // namespace
