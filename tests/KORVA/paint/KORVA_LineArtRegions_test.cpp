/** @file KORVA_LineArtRegions_test.cpp The fill for outside line art on drawings with grey, soft
 * lines and gaps of 1 to 4 px: each closed shape its own region, no leak through a gap, no pale halo
 * along the lines; and the built-in rule untouched beside it. */
#include "KORVA/paint/KORVA_LineArtRegions.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "tests/harness/LineArtDrawing.h"

using moonfable::test::LineArtDrawing;

namespace {

struct DrawingCase {
    const char* name;
    float lineWidth;
    uint8_t ink;
    std::vector<int> gaps;
};

class LineArtRegionsOnDrawings : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(LineArtRegionsOnDrawings, EachShapeFillsAloneAndWhole) {
    const DrawingCase& c = GetParam();
    const LineArtDrawing drawing(300, 220, 4, 3, c.lineWidth, c.ink, c.gaps);
    const auto regions =
        KORVA_LineArtRegions::find(drawing.width(), drawing.height(), 4, drawing.rgba().data());
    ASSERT_TRUE(regions);

    std::vector<int32_t> regionOf;
    for (size_t s = 0; s < drawing.shapes().size(); ++s) {
        int x, y;
        drawing.centreOf(static_cast<int>(s), x, y);
        regionOf.push_back(regions->labelAt(x, y));
        ASSERT_NE(regionOf.back(), 0) << "shape " << s;
    }
    EXPECT_EQ(std::set<int32_t>(regionOf.begin(), regionOf.end()).size(), regionOf.size())
        << "two shapes share a region: a stroke leaks through a gap";

    const int inset = 2;  // a pixel this far inside the walls' middle lines is no longer the line's
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const int32_t label = regions->labelAt(x, y);
            const int inside = drawing.shapeAt(x, y);
            if (inside >= 0) {
                ASSERT_EQ(label, regionOf[static_cast<size_t>(inside)]) << x << "," << y;
            }
            for (size_t s = 0; s < drawing.shapes().size(); ++s) {
                const LineArtDrawing::Shape& b = drawing.shapes()[s];
                const bool deep =
                    x >= b.x0 + inset && x + 1 <= b.x1 - inset && y >= b.y0 + inset && y + 1 <= b.y1 - inset;
                const bool pale =
                    drawing.isPaleInside(static_cast<int>(s), x, y, KORVA_LineArtRegions::kLineDarkness);
                if (deep && pale) {
                    ASSERT_EQ(label, regionOf[s]) << "pale pixel left out at " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, LineArtRegionsOnDrawings,
                         ::testing::Values(DrawingCase{"grey3px", 3.0f, 90, {1, 2, 3, 4}},
                                           DrawingCase{"black2px", 2.0f, 0, {4, 3, 2, 1}},
                                           DrawingCase{"lightGrey4px", 4.0f, 130, {2, 4}},
                                           DrawingCase{"closed", 3.0f, 60, {0}}),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) {
                             return std::string(info.param.name);
                         });

// The built-in rule reads these soft grey walls as no walls at all: everything is one region.
TEST(LineArtRegions, TheBuiltInRuleSeesNoLinesInTheSameDrawing) {
    const LineArtDrawing drawing(300, 220, 4, 3, 3.0f, 90, {0});
    const auto builtIn =
        KORVA_OutlineRegions::find(drawing.width(), drawing.height(), 4, drawing.rgba().data());
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn->regionCount(), 1);
}

TEST(LineArtRegions, EveryPixelBelongsToARegionAndSpecksAreNone) {
    // A speck of ink in a white field and a tiny walled shape: the speck joins the field, the shape
    // keeps a region of its own though the closing leaves nothing of its inside.
    std::vector<uint8_t> rgba(static_cast<size_t>(40) * 30 * 4, 255);
    auto ink = [&rgba](int x, int y) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * 40 + x) * 4];
        p[0] = p[1] = p[2] = 0;
    };
    ink(5, 5);
    for (int i = 20; i <= 24; ++i) ink(i, 10), ink(i, 14), ink(20, 10 + i - 20), ink(24, 10 + i - 20);
    const auto regions = KORVA_LineArtRegions::find(40, 30, 4, rgba.data());
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->regionCount(), 2);
    EXPECT_NE(regions->labelAt(22, 12), regions->labelAt(2, 2)) << "the walled 3 x 3 shape is its own";
    EXPECT_EQ(regions->labelAt(6, 6), regions->labelAt(2, 2));
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_NE(regions->labelAt(x, y), 0) << x << "," << y;
    }
}

TEST(LineArtRegions, APictureOfNothingButInkIsAllWall) {
    std::vector<uint8_t> rgba(static_cast<size_t>(70) * 5 * 4, 0);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    const auto regions = KORVA_LineArtRegions::find(70, 5, 4, rgba.data());
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->regionCount(), 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 70; ++x) ASSERT_EQ(regions->labelAt(x, y), 0) << x << "," << y;
    }
}

TEST(LineArtRegions, RefusesWhatIsNoPicture) {
    const std::vector<uint8_t> rgba(16 * 4, 255);
    EXPECT_EQ(KORVA_LineArtRegions::find(4, 4, 4, nullptr), nullptr);
    EXPECT_EQ(KORVA_LineArtRegions::find(0, 4, 4, rgba.data()), nullptr);
    EXPECT_EQ(KORVA_LineArtRegions::find(4, 4, 2, rgba.data()), nullptr);
}

}  // namespace
