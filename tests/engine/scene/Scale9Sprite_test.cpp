/** @file Scale9Sprite_test.cpp Nine-slice pictures keep their corners and stretch the rest. */
#include "engine/scene/Scale9Sprite.h"

#include "tests/engine/scene/Widgets.h"

using engine::Color4B;
using namespace widgets_test;

namespace {
// Draws a small painted picture through a nine-slice sprite at several sizes and reads single
// screen pixels back. place() puts the sprite's bottom-left corner at (100, 100) and steps the
// stage once, so a test can probe pixels as soon as it returns. Corners, edges and centre differ
// in colour, so a pixel's colour tells which slice covered it.
class Scale9SpriteTest : public WidgetTest {
protected:
    /// 9×9: red 3×3 corners, green edges, blue centre; insets on the 3-pixel grid.
    engine::Scale9Sprite* place(const engine::Size& size) {
        engine::Image* image = moonfable::test::paintedImage(9, 9, [](int x, int y) {
            const bool midX = x >= 3 && x < 6, midY = y >= 3 && y < 6;
            if (midX && midY) return kBlue;
            return midX || midY ? kGreen : kRed;
        });
        auto* sprite = engine::Scale9Sprite::createWithTexture(
            moonfable::test::exactTexture(image), engine::Rect::zero(), engine::Rect(3, 3, 3, 3));
        sprite->setAnchorPoint(engine::Vec2::zero());
        sprite->setPosition(100.0f, 100.0f);
        sprite->setContentSize(size);
        scene()->addChild(sprite);
        stage().step();
        return sprite;
    }
};
}  // namespace

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    place(engine::Size(60.0f, 30.0f));
    // With 3-pixel corners, a 60×30 sprite has its centre from x 103 to 156 and y 103 to 126. So
    // (157, 101) is already the right corner, and x 160 and y 130 are the first column and row
    // outside.
    const struct {
        int x, y;
        Color4B expected;
    } probes[] = {
        {100, 100, kRed},   {102, 102, kRed},   {103, 101, kGreen}, {130, 101, kGreen}, {157, 101, kRed},
        {101, 115, kGreen}, {130, 115, kBlue},  {158, 115, kGreen}, {101, 128, kRed},   {130, 128, kGreen},
        {159, 129, kRed},   {160, 115, kBlack}, {130, 130, kBlack}, {99, 115, kBlack},
    };
    for (const auto& p : probes) EXPECT_EQ(stage().pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(Scale9SpriteTest, SmallerThanItsCornersShrinksThemEvenly) {
    place(engine::Size(4.0f, 4.0f));
    // Two corners need 6 pixels each way but only 4 are there, so each gets 2 and no green or blue
    // is left.
    for (const auto& p : {std::make_pair(100, 100), std::make_pair(103, 103), std::make_pair(100, 103)}) {
        EXPECT_EQ(stage().pixelAt(p.first, p.second), kRed);
    }
    EXPECT_EQ(stage().pixelAt(104, 104), kBlack);
}

TEST_F(Scale9SpriteTest, ZeroInsetsMeanTheMiddleThirds) {
    auto* sprite = place(engine::Size(90.0f, 90.0f));
    sprite->setCapInsets(engine::Rect::zero());
    EXPECT_EQ(sprite->getCapInsets(), engine::Rect(3, 3, 3, 3));
    EXPECT_EQ(engine::Scale9Sprite::create("missing-panel.png"), nullptr);
}
