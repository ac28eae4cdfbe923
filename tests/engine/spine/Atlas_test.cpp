/** @file Atlas_test.cpp The atlas reader: both text forms, texture coordinates, and refusals. */
#include "engine/spine/Atlas.h"

#include <gtest/gtest.h>

#include "tests/engine/spine/SpineFixtures.h"

using engine::Atlas;
using engine::AtlasFilter;
using engine::AtlasWrap;

// Feeds the atlas reader a fixture file and short inline texts, and checks the pages and regions
// that come back. Good input gives an object whose regions are found by name and hold texture
// coordinates as fractions of the page. Malformed input gives null, not a partly filled atlas.
TEST(Atlas, ReadsTheOlderFormWithRotationAndStrippedWhitespace) {
    const auto atlas = Atlas::createFromFile(spineFixture("rig.atlas"));
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages().size(), 1u);
    EXPECT_EQ(atlas->pages()[0].name, "rig.png");
    EXPECT_EQ(atlas->pages()[0].width, 64);
    EXPECT_EQ(atlas->pages()[0].minFilter, AtlasFilter::Nearest);
    EXPECT_EQ(atlas->pages()[0].wrapU, AtlasWrap::ClampToEdge);
    const auto* blue = atlas->findRegion("blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->rotated());
    EXPECT_EQ(blue->originalWidth, 20);
    EXPECT_EQ(blue->offsetX, 2);
    EXPECT_EQ(blue->offsetY, 1);
    EXPECT_FLOAT_EQ(blue->u, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(blue->u2, 32.0f / 64.0f);
    EXPECT_FLOAT_EQ(blue->v2, 16.0f / 64.0f);
    EXPECT_EQ(atlas->findRegion("green"), nullptr);
}

TEST(Atlas, ReadsTheNewerFormAndSeveralPages) {
    // Here "bounds" packs position and size into one line, and "offsets" packs the offset and the
    // original size. The blank line ends the first page, so "two.png" is read as a page and not as
    // a region.
    const auto atlas = Atlas::parse(
        "one.png\nsize: 128, 64\nfilter: Linear, MipMapLinearLinear\nrepeat: xy\npma: true\n"
        "a\nbounds: 2, 4, 10, 20\noffsets: 1, 2, 12, 24\nrotate: 90\n"
        "\ntwo.png\nsize: 32,32\nb\nbounds: 0,0,32,32\nindex: 3\n");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_TRUE(atlas->pages()[0].premultipliedAlpha);
    EXPECT_EQ(atlas->pages()[0].magFilter, AtlasFilter::MipMapLinearLinear);
    EXPECT_EQ(atlas->pages()[0].wrapV, AtlasWrap::Repeat);
    const auto* a = atlas->findRegion("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->degrees, 90);
    EXPECT_EQ(a->originalHeight, 24);
    // Stored as 10×20, it covers 20 across and 10 up or down the page: u2 is 22 / 128 and v2 is 14
    // / 64.
    EXPECT_FLOAT_EQ(a->u2, (2.0f + 20.0f) / 128.0f);  // a rotated region lies on its side
    EXPECT_FLOAT_EQ(a->v2, (4.0f + 10.0f) / 64.0f);
    const auto* b = atlas->findRegion("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page, 1);
    EXPECT_EQ(b->index, 3);
    // Region "b" has no "offsets" line, so its original size falls back to the size in "bounds".
    EXPECT_EQ(b->originalWidth, 32);
}

TEST(Atlas, RefusesMalformedText) {
    const char* kCases[] = {
        "",
        "\n\n",
        "size: 4,4\n",       // a value before any page
        "p.png\nsize: 4\n",  // one number where two belong
        "p.png\nsize: a,b\n",
        "p.png\nsize: 4,4\nr\nxy: 0,0\nsize: -1,2\n",  // negative size
        "p.png\nsize: 4,4\nr\nrotate: 45\n",
        "p.png\nfilter: Blurry,Linear\n",
        "p.png\nr\nxy: 0,0\nsize: 2,2\n",  // no page size: no texture coordinates
        "p.png\nsize: 99999999999,4\n",
    };
    // The text is printed on failure, as the cases have no names.
    for (const char* text : kCases) EXPECT_EQ(Atlas::parse(text), nullptr) << text;
    EXPECT_EQ(Atlas::createFromFile(spineFixture("missing.atlas")), nullptr);
}
