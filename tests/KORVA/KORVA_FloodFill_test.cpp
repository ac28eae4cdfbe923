/** @file KORVA_FloodFill_test.cpp The region fill against a literal four-way fill, and its helpers. */
#include "KORVA/KORVA_FloodFill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using engine::Color4B;

namespace {

// ---------------------------------------------------------------------------------------------
// Pictures

/// An RGBA picture, top row first, as the canvas hands it to the fill.
struct Picture {
    // The pixels lie row by row without padding, four bytes each, which is the layout both fills
    // are given.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture(int w, int h, Color4B background) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) set(x, row, background);
        }
    }
    // Points outside are dropped, so the shapes below may run over an edge without checks of their
    // own.
    void set(int x, int row, Color4B c) {
        if (x < 0 || row < 0 || x >= width || row >= height) return;
        // Rows come first: in a picture 61 wide, pixel (2, 1) starts at byte (1 × 61 + 2) × 4 =
        // 252.
        uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void hline(int x0, int x1, int row, Color4B c) {
        for (int x = x0; x <= x1; ++x) set(x, row, c);
    }
    void vline(int x, int row0, int row1, Color4B c) {
        for (int row = row0; row <= row1; ++row) set(x, row, c);
    }
    // Both corners belong to the walls: a box from (2, 2) to (8, 8) is 7 pixels a side and
    // encloses 5 by 5.
    void box(int x0, int row0, int x1, int row1, Color4B c) {
        hline(x0, x1, row0, c), hline(x0, x1, row1, c), vline(x0, row0, row1, c), vline(x1, row0, row1, c);
    }
};

const Color4B kWhite{255, 255, 255, 255};
// Its red, green and blue are as dark as ink; alpha 0 alone makes it an open pixel and not a line.
const Color4B kClear{0, 0, 0, 0};
const Color4B kInk{0, 0, 0, 255};
// The colour the fill paints with, so a pixel drawn with it counts as filled from the start.
const Color4B kRed{255, 0, 0, 255};

// Draws a long winding corridor between walls, which makes a fill turn often and travel far from
// its seed.
Picture spiral() {
    Picture p(61, 61, kWhite);
    int x0 = 0, row0 = 0, x1 = 60, row1 = 60;
    p.vline(x0, row0 + 2, row1, kInk);
    // Each pass moves the left and top in by 2 and the right and bottom in by 4 in two halves, so
    // the span falls by 6: from 60 to 0 in ten passes.
    while (x1 - x0 > 3 && row1 - row0 > 3) {
        p.hline(x0, x1, row1, kInk);
        p.vline(x1, row0, row1, kInk);
        p.hline(x0 + 2, x1, row0, kInk);
        p.vline(x0 + 2, row0, row1 - 2, kInk);
        x0 += 2, row0 += 2, x1 -= 2, row1 -= 2;
        p.hline(x0, x1 - 2, row1, kInk);
        p.vline(x1 - 2, row0 + 2, row1, kInk);
        x1 -= 2, row1 -= 2;
    }
    return p;
}

Picture onePixelGaps() {
    Picture p(48, 40, kWhite);
    for (int i = 0; i < 4; ++i) {
        // The boxes start at columns 2, 13, 24 and 35 and are 9 wide, so the last ends at 43,
        // inside the 48.
        const int x0 = 2 + i * 11;
        p.box(x0, 4, x0 + 8, 14, kInk);
        // For i = 0 the gap is the corner (2, 14). It meets the box's inside only diagonally, so a
        // four-way fill must not get in there, while the other three gaps do let it in.
        p.set(x0 + i * 2, i % 2 ? 4 : 14, kWhite);  // a gap in a wall, at a corner for i = 0
        p.box(x0, 20, x0 + 8, 30, kInk);            // the same box, closed
    }
    p.vline(20, 32, 39, kInk);
    p.set(20, 36, kClear);  // a transparent gap in a line lets the fill through
    return p;
}

Picture diagonalContacts() {
    Picture p(40, 40, kWhite);
    for (int i = 0; i < 40; ++i) p.set(i, i, kInk);           // corner to corner: a wall to a 4-way fill
    for (int i = 0; i < 20; ++i) p.set(20 + i, 19 - i, kInk);  // meets the first only at corners
    for (int row = 24; row < 36; ++row) {
        for (int x = 4; x < 16; ++x) {
            if ((x + row) % 2 == 0) p.set(x, row, kInk);  // a checkerboard: every open pixel alone
        }
    }
    return p;
}

Picture edgeRegions() {
    Picture p(37, 23, kClear);
    p.vline(12, 0, 22, kInk);
    p.vline(25, 0, 22, kInk);
    p.hline(0, 36, 11, kInk);
    p.set(0, 0, kInk);    // a line pixel in the corner
    p.set(36, 22, kWhite);
    return p;
}

/// Lines drawn in the colours right at the rule's limits: only the dark, fully opaque ones hold.
Picture limitTones() {
    Picture p(60, 20, kWhite);
    // Of these, (10, 10, 10, 255) and (0, 0, 0, 255) are lines. The two with red 255 are already
    // in the marker colour, whatever their alpha, and stop the fill too. The others, (254, 0, 0,
    // 255) included, are open and get filled.
    const Color4B tones[] = {{10, 10, 10, 255}, {11, 10, 10, 255}, {10, 11, 10, 255}, {10, 10, 11, 255},
                             {0, 0, 0, 254},    {0, 0, 0, 255},    {5, 5, 5, 0},      {255, 0, 0, 128},
                             {255, 0, 0, 255},  {254, 0, 0, 255}};
    for (int i = 0; i < 10; ++i) p.vline(3 + i * 6, 0, 19, tones[i]);
    p.set(50, 10, kRed);  // a marker-coloured pixel inside a region: a wall of its own
    return p;
}

/// Open pixels near the percolation threshold: regions of every shape and size, many one pixel.
Picture noise(uint32_t seed, int w, int h, double inkShare) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const Color4B others[] = {kWhite, kWhite, kWhite, kClear, kClear, {11, 11, 11, 255}, {0, 0, 0, 254},
                              {128, 128, 128, 255}, kRed};
    Picture p(w, h, kWhite);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const double u = unit(random);
            if (u < inkShare) {
                p.set(x, row, u < inkShare * 0.8 ? kInk : Color4B(10, 10, 10, 255));
            } else {
                p.set(x, row, others[random() % 9]);
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The literal fill: one pixel at a time, neighbours above, below, left, right, exactly as the
// region fill is defined. Deliberately plain, so that it is obviously right.

struct LiteralFill {
    int width, height;
    // A reference to the caller's pixels: the fill paints into them, and the tests compare that
    // vector afterwards. It has to outlive this object.
    std::vector<uint8_t>& px;
    // Holds the id of the region a pixel was given to, with 0 for none. It is also what keeps a
    // pixel from being pushed twice.
    std::vector<std::vector<int>> table;  // [column][row]
    int areaCount = 0;

    LiteralFill(int w, int h, std::vector<uint8_t>& pixels)
        : width(w), height(h), px(pixels), table(w, std::vector<int>(h, 0)) {}

    const uint8_t* at(int c, int r) const { return &px[(static_cast<size_t>(r) * width + c) * 4]; }
    bool isBorder(int c, int r) const {
        const uint8_t* p = at(c, r);
        return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
    }
    // Alpha is left out, because the fill paints red, green and blue and leaves alpha as it was.
    bool isMarker(int c, int r) const {
        const uint8_t* p = at(c, r);
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }

    // Returns -1 on a line, 0 on a pixel already marked, and otherwise the number of pixels
    // filled. areaCount must not be 0 here, or the ids written below would not stop repeated
    // pushes.
    int floodfill(int c0, int r0) {
        if (isBorder(c0, r0)) return -1;
        if (isMarker(c0, r0)) return 0;
        std::vector<std::pair<int, int>> stack{{c0, r0}};
        int count = 0;
        while (!stack.empty()) {
            const auto [c, r] = stack.back();
            stack.pop_back();
            if (!isBorder(c, r)) {
                uint8_t* p = &px[(static_cast<size_t>(r) * width + c) * 4];
                // The seed has no table entry during the fill. Painting it before its neighbours
                // are looked at keeps them from pushing it again.
                p[0] = 255, p[1] = 0, p[2] = 0;
            }
            const std::pair<int, int> next[] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
            for (const auto& [nc, nr] : next) {
                // The bounds are tested first, since the table and the pixels are indexed with
                // these values right after.
                if (nc < 0 || nr < 0 || nc >= width || nr >= height) continue;
                if (table[nc][nr] != 0 || isMarker(nc, nr) || isBorder(nc, nr)) continue;
                // The id is written when a pixel is pushed and not when it is popped, so two
                // neighbours cannot both push it and the count stays exact.
                table[nc][nr] = areaCount;
                stack.push_back({nc, nr});
            }
            ++count;
        }
        return count;
    }
};

/// Runs both fills from the same seeds on copies of one picture; they must agree after each.
void expectSameFills(const Picture& picture, const std::vector<std::pair<int, int>>& seeds) {
    // Two copies, since both fills paint into what they are given and must not see each other's
    // marks.
    std::vector<uint8_t> expected = picture.rgba;
    std::vector<uint8_t> actual = picture.rgba;
    LiteralFill literal(picture.width, picture.height, expected);
    // Any id keeps the literal fill from pushing a pixel twice; the object's own id stays 0 here.
    literal.areaCount = 1;
    KORVA_FloodFill fill;
    fill.setup(picture.width, picture.height, 4, actual.data());
    // The seeds share the pixels, so later ones also meet regions that are already filled, and
    // those return codes are compared too.
    for (const auto& [x, row] : seeds) {
        const int want = literal.floodfill(x, row);
        const int got = fill.floodfill(x, row, actual.data(), picture.width, picture.height, 4,
                                       KORVA_FloodFill::kMarkerColor);
        ASSERT_EQ(got, want) << "seed " << x << "," << row;
        // Compares the whole picture after each seed, so a stray pixel is reported with the seed
        // that caused it.
        ASSERT_EQ(actual, expected) << "pixels after seed " << x << "," << row;
    }
}

// Steps along both sides from the top left; a step of 1 yields each pixel once, lines and marked
// pixels included.
std::vector<std::pair<int, int>> everyPixel(const Picture& p, int step) {
    std::vector<std::pair<int, int>> seeds;
    for (int row = 0; row < p.height; row += step) {
        for (int x = 0; x < p.width; x += step) seeds.push_back({x, row});
    }
    return seeds;
}

struct HardCase {
    const char* name;
    // A builder and not a finished picture, so each test draws its own.
    std::function<Picture()> make;
};

const HardCase kHardCases[] = {
    {"spiral", spiral},
    {"one-pixel gaps", onePixelGaps},
    {"diagonal contacts", diagonalContacts},
    {"regions at the edges", edgeRegions},
    {"limit tones", limitTones},
    {"whole white picture", [] { return Picture(33, 17, kWhite); }},
    {"whole transparent picture", [] { return Picture(17, 33, kClear); }},
    {"sparse noise", [] { return noise(7, 64, 48, 0.30); }},
    {"critical noise", [] { return noise(11, 64, 48, 0.42); }},
    {"dense noise", [] { return noise(13, 64, 48, 0.55); }},
};

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(FloodFill, FillsTheSamePixelsAndCountsAsTheLiteralFillOnHardCases) {
    for (const HardCase& c : kHardCases) {
        SCOPED_TRACE(c.name);
        const Picture picture = c.make();
        // Seeds the fill directly at each pixel, without masks or textures, so this needs no
        // stage.
        expectSameFills(picture, everyPixel(picture, 1));
    }
}

TEST(FloodFill, ReturnCodesForLinesMarkedPixelsAndBadArguments) {
    Picture p(8, 8, kWhite);
    p.set(3, 3, kInk);
    p.set(5, 5, kRed);
    KORVA_FloodFill fill;
    fill.setup(8, 8, 4, p.rgba.data());
    // The sizes are parameters so that one call below can claim another picture size than the one
    // set up.
    const auto fillAt = [&](int x, int row, int w = 8, int h = 8) {
        return fill.floodfill(x, row, p.rgba.data(), w, h, 4, KORVA_FloodFill::kMarkerColor);
    };
    EXPECT_EQ(fillAt(3, 3), KORVA_FloodFill::kFillRefused);
    EXPECT_EQ(fillAt(5, 5), KORVA_FloodFill::kFillAlreadyMarked);
    EXPECT_EQ(fillAt(-1, 0), KORVA_FloodFill::kFillRefused);
    EXPECT_EQ(fillAt(0, 8), KORVA_FloodFill::kFillRefused);
    // A picture of another size than the one set up would be marked past the end of the table.
    EXPECT_EQ(fillAt(0, 0, 9, 8), KORVA_FloodFill::kFillRefused);
    // 64 pixels less the line and the red one. Both stand alone, so one fill goes round them and
    // reaches all the rest.
    EXPECT_EQ(fillAt(0, 0), 62);  // a fill that returns clears the busy flag for the next one
    // The seed was painted by the fill before, so it is now reported as marked and nothing is
    // counted twice.
    EXPECT_EQ(fillAt(0, 0), KORVA_FloodFill::kFillAlreadyMarked);
}

TEST(FloodFill, ThreeBytePixelsCountAsOpaque) {
    // Without alpha every dark pixel is a line; the fill paints R, G, B only.
    const int w = 9, h = 3;
    std::vector<uint8_t> rgb(w * h * 3, 200);
    for (int row = 0; row < h; ++row) rgb[(row * w + 4) * 3 + 0] = rgb[(row * w + 4) * 3 + 1] =
        rgb[(row * w + 4) * 3 + 2] = 0;
    KORVA_FloodFill fill;
    fill.setup(w, h, 3, rgb.data());
    EXPECT_EQ(fill.floodfill(0, 0, rgb.data(), w, h, 3, KORVA_FloodFill::kMarkerColor), 12);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[1], 0);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[5 * 3], 200);  // beyond the line
}

TEST(FloodFill, RefusedSetupLeavesEveryFillRefused) {
    std::vector<uint8_t> two(16, 255);
    KORVA_FloodFill fill;
    fill.setup(4, 2, 2, two.data());
    EXPECT_EQ(fill.floodfill(0, 0, two.data(), 4, 2, 2, KORVA_FloodFill::kMarkerColor),
              KORVA_FloodFill::kFillRefused);
    KORVA_FloodFill empty;
    empty.setup(4, 2, 4, nullptr);
    EXPECT_EQ(empty.getArrPos().columns(), 0);
}

TEST(FloodFillHelpers, BorderAndColourRules) {
    using C = KORVA_FloodFill::color;
    struct Case {
        C c;
        int border;
    };
    const Case cases[] = {{{0, 0, 0, 255}, 255},  {{10, 10, 10, 255}, 255}, {{11, 0, 0, 255}, 0},
                          {{0, 11, 0, 255}, 0},   {{0, 0, 11, 255}, 0},     {{0, 0, 0, 254}, 0},
                          {{0, 0, 0, 0}, 0},      {{255, 0, 0, 255}, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(KORVA_FloodFill::isBorderColor(k.c), k.border) << k.c.r << "," << k.c.g << "," << k.c.b << "," << k.c.a;
    }
    EXPECT_EQ(KORVA_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 3, 255}), 255);
    EXPECT_EQ(KORVA_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 4, 0}), 0);

    const uint8_t pixels[] = {0, 0, 0, 255, 0, 0, 0, 254};
    C read;
    EXPECT_EQ(KORVA_FloodFill::compareUsingImage(0, 0, pixels, 2, 1, 4, read), 255);
    EXPECT_EQ(KORVA_FloodFill::compareUsingImage(1, 0, pixels, 2, 1, 4, read), 0);
    EXPECT_EQ(read.a, 254);
    for (const auto& outside : {std::pair<int, int>{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) {
        EXPECT_EQ(KORVA_FloodFill::compareUsingImage(outside.first, outside.second, pixels, 2, 1, 4, read), 255);
    }
    const uint8_t rgb[] = {5, 5, 5};  // without alpha a dark pixel is a line
    EXPECT_EQ(KORVA_FloodFill::compareUsingImage(0, 0, rgb, 1, 1, 3, read), 255);
    EXPECT_EQ(read.a, 255);
}

TEST(FloodFillHelpers, BlendTruncatesEachShare) {
    using C = KORVA_FloodFill::color;
    struct Case {
        C a, b;
        int alpha;
        C want;
    };
    // Alpha 0 gives the first colour and 255 the second, and -1 also gives the second. The result
    // takes its own alpha from the second colour in all four cases.
    const Case cases[] = {
        {{100, 200, 50, 10}, {0, 0, 255, 77}, 0, {100, 200, 50, 77}},
        {{100, 200, 50, 10}, {0, 0, 255, 77}, 255, {0, 0, 255, 77}},
        {{100, 200, 50, 10}, {0, 0, 255, 77}, -1, {0, 0, 255, 77}},
        // f = 127/255: (1 - f) * 101 = 50.7 and f * 1 = 0.5 give 50 + 0, and so on
        {{101, 3, 250, 0}, {1, 200, 0, 9}, 127, {50 + 0, 1 + 99, 125 + 0, 9}},
    };
    for (const Case& k : cases) {
        // The shares are cut down before they are added: for green, 1.5 and 99.6 give 1 + 99 =
        // 100, where rounding the sum would give 101.
        const C got = KORVA_FloodFill::blend(k.a, k.b, k.alpha);
        EXPECT_EQ(got.r, k.want.r) << k.alpha;
        EXPECT_EQ(got.g, k.want.g) << k.alpha;
        EXPECT_EQ(got.b, k.want.b) << k.alpha;
        EXPECT_EQ(got.a, k.want.a) << k.alpha;
    }
}

TEST(FloodFillHelpers, MaskKeyNamesTheAreaId) {
    EXPECT_EQ(KORVA_FloodFill::maskKey(1), "texmask_1");
    EXPECT_EQ(KORVA_FloodFill::maskKey(99), "texmask_99");
}
