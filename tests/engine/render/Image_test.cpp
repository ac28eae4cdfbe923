/** @file Image_test.cpp Decoding, encoding and bad input of Image. */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using engine::Color4B;
using engine::Image;

namespace {
void fillChecker(Image& image, int w, int h) {
    image.initWithRawData(nullptr, w, h, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40),
                                         (x + y) % 2 ? 255 : 0, static_cast<uint8_t>(50 + x + y)));
        }
    }
}
}  // namespace

TEST(Image, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
    Image source;
    fillChecker(source, 5, 3);
    const std::vector<uint8_t> png = source.encodePng();
    ASSERT_FALSE(png.empty());
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(decoded.getWidth(), 5);
    ASSERT_EQ(decoded.getHeight(), 3);
    EXPECT_TRUE(decoded.hasAlpha());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded.getPixel(x, y), source.getPixel(x, y)) << x << "," << y;
    }
}

TEST(Image, SavedFileReloadsIdentically) {
    Image source;
    fillChecker(source, 4, 4);
    const std::string path = ::testing::TempDir() + "image_roundtrip.png";
    ASSERT_TRUE(source.saveToFile(path));
    Image reloaded;
    ASSERT_TRUE(reloaded.initWithImageFile(path));
    ASSERT_EQ(reloaded.getDataLen(), source.getDataLen());
    EXPECT_EQ(0, memcmp(reloaded.getData(), source.getData(), source.getDataLen()));
    std::remove(path.c_str());
}

TEST(Image, BadInputIsRefusedWithoutCrashing) {
    Image source;
    fillChecker(source, 8, 8);
    std::vector<uint8_t> truncated = source.encodePng();
    truncated.resize(truncated.size() / 2);
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};

    Image image;
    EXPECT_FALSE(image.initWithImageData(truncated.data(), truncated.size()));
    EXPECT_FALSE(image.initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("/nonexistent/picture.png"));
    EXPECT_FALSE(image.initWithRawData(nullptr, 0, 10));
    EXPECT_EQ(Image::createWithImageFile("/nonexistent/picture.png"), nullptr);
    EXPECT_FALSE(image.isValid());
    EXPECT_TRUE(image.encodePng().empty());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(0, 0, 0, 0));
}
