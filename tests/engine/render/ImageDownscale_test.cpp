/** @file ImageDownscale_test.cpp Averaging a picture down: every pixel counts for its share. */
#include "engine/render/ImageDownscale.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using moonfable::test::paintedImage;

namespace {
// Checks downscaleImage on tiny painted pictures whose averages can be worked out by hand. Tests
// that expect success pass a fresh Image as the output and read its pixels back; the last one
// checks only that the call returns false.
class ImageDownscaleTest : public moonfable::test::StageTest {};
}  // namespace

TEST_F(ImageDownscaleTest, EachPixelIsTheAverageOfWhatItCovers) {
    // A 3x1 row of red, green, blue down to 2x1: each half covers one pixel and half the middle one.
    engine::Image* row = paintedImage(3, 1, [](int x, int) {
        return x == 0 ? Color4B(255, 0, 0, 255) : x == 1 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255);
    });
    engine::RefPtr<engine::Image> out(new engine::Image());
    // The RefPtr holds its own reference, so this gives up the one from new and leaves the RefPtr
    // as sole owner.
    out->release();
    ASSERT_TRUE(engine::downscaleImage(*row, 2, 1, *out));
    // Each output pixel spans 1.5 source pixels: red is 255 * 1 / 1.5 = 170 and green 255 * 0.5 /
    // 1.5 = 85.
    EXPECT_EQ(out->getPixel(0, 0), Color4B(170, 85, 0, 255));
    EXPECT_EQ(out->getPixel(1, 0), Color4B(0, 85, 170, 255));
}

TEST_F(ImageDownscaleTest, ATransparentPixelLendsNoColour) {
    engine::Image* pair = paintedImage(
        2, 2, [](int x, int) { return x == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 0); });
    engine::RefPtr<engine::Image> out(new engine::Image());
    out->release();
    ASSERT_TRUE(engine::downscaleImage(*pair, 1, 1, *out));
    // Colour is weighted by alpha, so the clear green counts for nothing, while alpha averages to
    // 255 / 2 = 127.5, rounded to 128.
    EXPECT_EQ(out->getPixel(0, 0), Color4B(255, 0, 0, 128)) << "red at half cover, no green in it";
}

TEST_F(ImageDownscaleTest, ASizeThatIsNotSmallerIsRefused) {
    engine::Image* square = paintedImage(4, 4, [](int, int) { return Color4B(1, 2, 3, 255); });
    engine::RefPtr<engine::Image> out(new engine::Image());
    out->release();
    // The same size, one side larger, a zero side and a negative side.
    for (const auto& size : {std::pair<int, int>{4, 4}, {5, 2}, {0, 2}, {2, -1}}) {
        EXPECT_FALSE(engine::downscaleImage(*square, size.first, size.second, *out))
            << size.first << "x" << size.second;
    }
}
