/** @file KORVA_FloodFill_test.cpp The region fill against a literal four-way fill, and its helpers. */
#include "KORVA/paint/KORVA_FloodFill.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// ---------------------------------------------------------------------------------------------
// Pictures

/// An RGBA picture, top row first, as the canvas hands it to the fill.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture(int w, int h, Color4B background) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) set(x, row, background);
        }
    }
    void set(int x, int row, Color4B c) {
        if (x < 0 || row < 0 || x >= width || row >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void hline(int x0, int x1, int row, Color4B c) {
        for (int x = x0; x <= x1; ++x) set(x, row, c);
    }
    void vline(int x, int row0, int row1, Color4B c) {
        for (int row = row0; row <= row1; ++row) set(x, row, c);
    }
    void box(int x0, int row0, int x1, int row1, Color4B c) {
        hline(x0, x1, row0, c), hline(x0, x1, row1, c), vline(x0, row0, row1, c), vline(x1, row0, row1, c);
    }
};

const Color4B kWhite{255, 255, 255, 255};
const Color4B kClear{0, 0, 0, 0};
const Color4B kInk{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};

Picture spiral() {
    Picture p(61, 61, kWhite);
    int x0 = 0, row0 = 0, x1 = 60, row1 = 60;
    p.vline(x0, row0 + 2, row1, kInk);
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
        const int x0 = 2 + i * 11;
        p.box(x0, 4, x0 + 8, 14, kInk);
        p.set(x0 + i * 2, i % 2 ? 4 : 14, kWhite);  // a gap in a wall, at a corner for i = 0
        p.box(x0, 20, x0 + 8, 30, kInk);            // the same box, closed
    }
    p.vline(20, 32, 39, kInk);
    p.set(20, 36, kClear);  // a transparent gap in a line lets the fill through
    return p;
}

Picture diagonalContacts() {
    Picture p(40, 40, kWhite);
    for (int i = 0; i < 40; ++i) p.set(i, i, kInk);            // corner to corner: a wall to a 4-way fill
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
    p.set(0, 0, kInk);  // a line pixel in the corner
    p.set(36, 22, kWhite);
    return p;
}

/// Lines drawn in the colours right at the rule's limits: only the dark, fully opaque ones hold.
Picture limitTones() {
    Picture p(60, 20, kWhite);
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
    const Color4B others[] = {
        kWhite, kWhite, kWhite, kClear, kClear, {11, 11, 11, 255}, {0, 0, 0, 254}, {128, 128, 128, 255},
        kRed};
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
    std::vector<uint8_t>& px;
    std::vector<std::vector<int>> table;  // [column][row]
    int areaCount = 0;

    LiteralFill(int w, int h, std::vector<uint8_t>& pixels)
        : width(w), height(h), px(pixels), table(w, std::vector<int>(h, 0)) {}

    const uint8_t* at(int c, int r) const { return &px[(static_cast<size_t>(r) * width + c) * 4]; }
    bool isBorder(int c, int r) const {
        const uint8_t* p = at(c, r);
        return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] == 255;
    }
    bool isMarker(int c, int r) const {
        const uint8_t* p = at(c, r);
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    }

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
                p[0] = 255, p[1] = 0, p[2] = 0;
            }
            const std::pair<int, int> next[] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
            for (const auto& [nc, nr] : next) {
                if (nc < 0 || nr < 0 || nc >= width || nr >= height) continue;
                if (table[nc][nr] != 0 || isMarker(nc, nr) || isBorder(nc, nr)) continue;
                table[nc][nr] = areaCount;
                stack.push_back({nc, nr});
            }
            ++count;
        }
        return count;
    }

    // Touching, as the region fill defines it, with a corner table of ids 1 to 99.
    struct Mask {
        int width = 0, height = 0;
        Vec2 corner;
        std::vector<uint8_t> rgba;
    };
    std::map<int, Mask> masks;

    /// The id of the mask a touch yields, 0 for none; `built` says whether a new mask was made.
    int touch(Vec2 point, Color4B inside, Color4B outside, bool& built) {
        built = false;
        const float columnF = point.x, rowF = static_cast<float>(height) - point.y;
        if (rowF < 0 || columnF < 0 || rowF >= height || columnF >= width) return 0;
        const int c = static_cast<int>(columnF), r = static_cast<int>(rowF);
        if (table[c][r] != 0) return table[c][r];
        if (areaCount + 1 >= 100) return 0;
        ++areaCount;
        if (floodfill(c, r) < 2) {
            --areaCount;
            return 0;
        }
        table[c][r] = areaCount;
        int minX = 9999, maxX = -9999, minRow = 9999, maxRow = -9999;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (table[x][y] != areaCount) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minRow = std::min(minRow, y), maxRow = std::max(maxRow, y);
            }
        }
        Mask m;
        m.width = maxX + 1 - minX;
        m.height = maxRow + 1 - minRow;
        m.rgba.assign(static_cast<size_t>(m.width) * m.height * 4, 0);
        for (int x = minX; x <= maxX; ++x) {
            for (int y = minRow; y <= maxRow; ++y) {
                const Color4B col = table[x][y] == areaCount ? inside : outside;
                uint8_t* p = &m.rgba[((static_cast<size_t>(y) - minRow) * m.width + (x - minX)) * 4];
                p[0] = col.r, p[1] = col.g, p[2] = col.b, p[3] = col.a;
            }
        }
        m.corner = Vec2(static_cast<float>(minX), static_cast<float>(height - minRow - m.height));
        masks[areaCount] = std::move(m);
        built = true;
        return areaCount;
    }
};

/// Runs both fills from the same seeds on copies of one picture; they must agree after each.
void expectSameFills(const Picture& picture, const std::vector<std::pair<int, int>>& seeds) {
    std::vector<uint8_t> expected = picture.rgba;
    std::vector<uint8_t> actual = picture.rgba;
    LiteralFill literal(picture.width, picture.height, expected);
    // Any id keeps the literal fill from pushing a pixel twice; the object's own id stays 0 here.
    literal.areaCount = 1;
    KORVA_FloodFill fill;
    fill.setup(picture.width, picture.height, 4, actual.data());
    for (const auto& [x, row] : seeds) {
        const int want = literal.floodfill(x, row);
        const int got = fill.floodfill(x, row, actual.data(), picture.width, picture.height, 4,
                                       KORVA_FloodFill::kMarkerColor);
        ASSERT_EQ(got, want) << "seed " << x << "," << row;
        ASSERT_EQ(actual, expected) << "pixels after seed " << x << "," << row;
    }
}

std::vector<std::pair<int, int>> everyPixel(const Picture& p, int step) {
    std::vector<std::pair<int, int>> seeds;
    for (int row = 0; row < p.height; row += step) {
        for (int x = 0; x < p.width; x += step) seeds.push_back({x, row});
    }
    return seeds;
}

struct HardCase {
    const char* name;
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

engine::TextureCache& cache() {
    return engine::Stage::sharedInstance().getTextureCache();
}

/// The region fill and the literal one, touched at the same points on copies of one picture. A
/// `prepared` fill is set up from the picture's regions found beforehand and reads no pixel.
class TwinFills {
public:
    explicit TwinFills(const Picture& picture, bool prepared = false)
        : m_width(picture.width),
          m_height(picture.height),
          m_prepared(prepared),
          m_expected(picture.rgba),
          m_actual(picture.rgba),
          m_literal(picture.width, picture.height, m_expected) {
        if (prepared)
            m_fill.setup(KORVA_OutlineRegions::find(picture.width, picture.height, 4, picture.rgba.data()));
        else
            m_fill.setup(picture.width, picture.height, 4, m_actual.data());
    }
    ~TwinFills() { engine::AutoreleasePool::sharedInstance().drain(); }

    /// Touches both; they must agree on whether a mask comes back, its id, place, size and pixels.
    void touch(Vec2 point, Color4B inside, Color4B outside) {
        bool built = false;
        const int id = m_literal.touch(point, inside, outside, built);
        engine::Sprite* sprite = m_fill.startFilling(point, inside, outside);
        ASSERT_EQ(sprite != nullptr, id != 0) << "at " << point.x << "," << point.y;
        ASSERT_EQ(m_fill.getAreaCount(), m_literal.areaCount);
        if (sprite == nullptr) return;
        const LiteralFill::Mask& want = m_literal.masks.at(id);
        ASSERT_EQ(sprite->getTag(), id);
        ASSERT_EQ(sprite->getPosition(), want.corner);
        ASSERT_EQ(sprite->getAnchorPoint(), Vec2(0.0f, 0.0f));
        ASSERT_EQ(sprite->getTexture(), m_fill.getMask(id));
        ASSERT_EQ(sprite->getTexture()->getPixelsWide(), want.width);
        ASSERT_EQ(sprite->getTexture()->getPixelsHigh(), want.height);
        if (built) {
            ASSERT_EQ(m_fill.buildMaskPixels(inside, outside), want.rgba) << "mask " << id;
        }
    }

    /// Every id of the two must be the same, and every pixel when the fill reads them.
    void expectSameState() const {
        if (!m_prepared) {
            ASSERT_EQ(m_actual, m_expected);
        }
        const KORVA_FloodFill::AreaTable& table = m_fill.getArrPos();
        for (int c = 0; c < m_width; ++c) {
            for (int r = 0; r < m_height; ++r) ASSERT_EQ(table[c][r], m_literal.table[c][r]) << c << "," << r;
        }
    }

    KORVA_FloodFill& fill() { return m_fill; }

private:
    int m_width, m_height;
    bool m_prepared;
    std::vector<uint8_t> m_expected, m_actual;
    LiteralFill m_literal;
    KORVA_FloodFill m_fill;
};

/// The colours the canvas asks for, alternating between its two kinds of request.
Color4B insideFor(int i) {
    return i % 2 ? Color4B(0, 0, 0, 255) : Color4B(0, 0, 0, 0);
}
Color4B outsideFor(int i) {
    return i % 2 ? Color4B(0, 0, 0, 0) : Color4B(0, 0, 0, 255);
}

/// Touches the board first, as the canvas does, then the centre of every `step`-th pixel.
void touchAll(TwinFills& twins, const Picture& p, int step) {
    twins.touch(Vec2(1.0f, 1.0f), Color4B(0, 0, 0, 0), Color4B(0, 0, 0, 255));
    int i = 0;
    for (int row = 0; row < p.height; row += step) {
        for (int x = 0; x < p.width; x += step, ++i) {
            twins.touch(Vec2(x + 0.5f, p.height - row - 0.5f), insideFor(i), outsideFor(i));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

/// Touches make masks, which are textures: these run on the headless engine.
class FloodFillTouch : public moonfable::test::StageTest {};

TEST_F(FloodFillTouch, GivesTheSameIdsMasksAndPixelsAsTheLiteralFillOnHardCases) {
    for (const bool prepared : {false, true}) {
        for (const HardCase& c : kHardCases) {
            SCOPED_TRACE(std::string(c.name) + (prepared ? ", regions found beforehand" : ", filling"));
            const Picture picture = c.make();
            TwinFills twins(picture, prepared);
            touchAll(twins, picture, 1);
            twins.expectSameState();
        }
    }
}

TEST_F(FloodFillTouch, GivesTheSameResultsAsTheLiteralFillOnThePictureOutlines) {
    int found = 0;
    for (int n = 0; n < 20; ++n) {
        const std::string path = std::string(MOONFABLE_ASSETS_DIR) + "/" + std::to_string(n) + "_dc.png";
        if (!std::ifstream(path).good()) continue;
        SCOPED_TRACE(path);
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        Picture picture(image.getWidth(), image.getHeight(), kClear);
        picture.rgba.assign(image.getData(), image.getData() + image.getDataLen());
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(prepared ? "regions found beforehand" : "filling");
            TwinFills twins(picture, prepared);
            touchAll(twins, picture, std::max(picture.width, picture.height) / 12);
            twins.expectSameState();
        }
        ++found;
    }
    if (found == 0) GTEST_SKIP() << "no outline pictures in " << MOONFABLE_ASSETS_DIR;
}

TEST(FloodFill, FillsTheSamePixelsAndCountsAsTheLiteralFillOnHardCases) {
    for (const HardCase& c : kHardCases) {
        SCOPED_TRACE(c.name);
        const Picture picture = c.make();
        expectSameFills(picture, everyPixel(picture, 1));
    }
}

TEST(FloodFill, ReturnCodesForLinesMarkedPixelsAndBadArguments) {
    Picture p(8, 8, kWhite);
    p.set(3, 3, kInk);
    p.set(5, 5, kRed);
    KORVA_FloodFill fill;
    fill.setup(8, 8, 4, p.rgba.data());
    const auto fillAt = [&](int x, int row, int w = 8, int h = 8) {
        return fill.floodfill(x, row, p.rgba.data(), w, h, 4, KORVA_FloodFill::kMarkerColor);
    };
    EXPECT_EQ(fillAt(3, 3), KORVA_FloodFill::kFillRefused);
    EXPECT_EQ(fillAt(5, 5), KORVA_FloodFill::kFillAlreadyMarked);
    EXPECT_EQ(fillAt(-1, 0), KORVA_FloodFill::kFillRefused);
    EXPECT_EQ(fillAt(0, 8), KORVA_FloodFill::kFillRefused);
    // A picture of another size than the one set up would be marked past the end of the table.
    EXPECT_EQ(fillAt(0, 0, 9, 8), KORVA_FloodFill::kFillRefused);
    EXPECT_EQ(fillAt(0, 0), 62);  // a fill that returns clears the busy flag for the next one
    EXPECT_EQ(fillAt(0, 0), KORVA_FloodFill::kFillAlreadyMarked);
}

TEST(FloodFill, ThreeBytePixelsCountAsOpaque) {
    // Without alpha every dark pixel is a line; the fill paints R, G, B only.
    const int w = 9, h = 3;
    std::vector<uint8_t> rgb(w * h * 3, 200);
    for (int row = 0; row < h; ++row)
        rgb[(row * w + 4) * 3 + 0] = rgb[(row * w + 4) * 3 + 1] = rgb[(row * w + 4) * 3 + 2] = 0;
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
    KORVA_FloodFill huge;  // wider than any texture: refused before a pixel is read
    huge.setup(KORVA_FloodFill::kMaxSide + 1, 1, 4, two.data());
    EXPECT_EQ(huge.getArrPos().columns(), 0);
}

TEST(FloodFillHelpers, BorderAndColourRules) {
    using C = KORVA_FloodFill::color;
    struct Case {
        C c;
        int border;
    };
    const Case cases[] = {{{0, 0, 0, 255}, 255}, {{10, 10, 10, 255}, 255}, {{11, 0, 0, 255}, 0},
                          {{0, 11, 0, 255}, 0},  {{0, 0, 11, 255}, 0},     {{0, 0, 0, 254}, 0},
                          {{0, 0, 0, 0}, 0},     {{255, 0, 0, 255}, 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(KORVA_FloodFill::isBorderColor(k.c), k.border)
            << k.c.r << "," << k.c.g << "," << k.c.b << "," << k.c.a;
    }
    EXPECT_EQ(KORVA_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 3, 255}), 255);
    EXPECT_EQ(KORVA_FloodFill::compareUsingColor({1, 2, 3, 0}, {1, 2, 4, 0}), 0);

    const uint8_t pixels[] = {0, 0, 0, 255, 0, 0, 0, 254};
    C read;
    EXPECT_EQ(KORVA_FloodFill::compareUsingImage(0, 0, pixels, 2, 1, 4, read), 255);
    EXPECT_EQ(KORVA_FloodFill::compareUsingImage(1, 0, pixels, 2, 1, 4, read), 0);
    EXPECT_EQ(read.a, 254);
    for (const auto& outside : {std::pair<int, int>{-1, 0}, {2, 0}, {0, -1}, {0, 1}}) {
        EXPECT_EQ(KORVA_FloodFill::compareUsingImage(outside.first, outside.second, pixels, 2, 1, 4, read),
                  255);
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
    const Case cases[] = {
        {{100, 200, 50, 10}, {0, 0, 255, 77}, 0, {100, 200, 50, 77}},
        {{100, 200, 50, 10}, {0, 0, 255, 77}, 255, {0, 0, 255, 77}},
        {{100, 200, 50, 10}, {0, 0, 255, 77}, -1, {0, 0, 255, 77}},
        // f = 127/255: (1 - f) * 101 = 50.7 and f * 1 = 0.5 give 50 + 0, and so on
        {{101, 3, 250, 0}, {1, 200, 0, 9}, 127, {50 + 0, 1 + 99, 125 + 0, 9}},
    };
    for (const Case& k : cases) {
        const C got = KORVA_FloodFill::blend(k.a, k.b, k.alpha);
        EXPECT_EQ(got.r, k.want.r) << k.alpha;
        EXPECT_EQ(got.g, k.want.g) << k.alpha;
        EXPECT_EQ(got.b, k.want.b) << k.alpha;
        EXPECT_EQ(got.a, k.want.a) << k.alpha;
    }
}

TEST(FloodFillHelpers, MaskKeyNamesTheAreaId) {}

// ---------------------------------------------------------------------------------------------
// Touching

namespace {
/// Two boxes side by side on a white board, a one-pixel hole in the middle of the left one.
Picture twoBoxes() {
    Picture p(20, 10, kWhite);
    p.box(2, 2, 8, 8, kInk);
    p.box(10, 2, 16, 8, kInk);
    p.box(4, 4, 6, 6, kInk);  // its inside, (5, 5), is a region of one pixel
    return p;
}
const Color4B kOpaque{0, 0, 0, 255};
}  // namespace

TEST_F(FloodFillTouch, SecondTouchOfARegionReturnsItsCachedMask) {
    Picture p = twoBoxes();
    KORVA_FloodFill fill;
    fill.setup(p.width, p.height, 4, p.rgba.data());
    engine::Sprite* first = fill.startFilling(Vec2(12.5f, 5.5f), kOpaque, kClear);
    ASSERT_NE(first, nullptr);
    const std::vector<uint8_t> firstMask = fill.buildMaskPixels(kOpaque, kClear);
    engine::Sprite* second = fill.startFilling(Vec2(14.5f, 3.5f), Color4B(9, 9, 9, 9), kOpaque);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->getTexture(), first->getTexture());  // same texture: the colours of the first touch
    EXPECT_EQ(second->getTag(), 1);
    EXPECT_EQ(second->getPosition(), first->getPosition());
    EXPECT_EQ(fill.getAreaCount(), 1);
    EXPECT_EQ(fill.buildMaskPixels(kOpaque, kClear), firstMask);
    engine::AutoreleasePool::sharedInstance().drain();
}

TEST_F(FloodFillTouch, PointsMapToRowsCountedFromTheTop) {
    struct Case {
        Vec2 point;
        bool mask;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, false},   // y = 0 would be row `height`: outside
        {{0.0f, 10.0f}, true},   // y = height is row 0
        {{20.0f, 5.0f}, false},  // x = width is outside
        {{19.9f, 5.0f}, true},  {{-0.1f, 5.0f}, false}, {{5.0f, 10.1f}, false},
    };
    for (const Case& c : cases) {
        Picture p = twoBoxes();
        KORVA_FloodFill fill;
        fill.setup(p.width, p.height, 4, p.rgba.data());
        EXPECT_EQ(fill.startFilling(c.point, kOpaque, kClear) != nullptr, c.mask)
            << c.point.x << "," << c.point.y;
    }
    engine::AutoreleasePool::sharedInstance().drain();
}

TEST_F(FloodFillTouch, LinesAndOnePixelRegionsYieldNothingAndUseNoId) {
    Picture p = twoBoxes();
    KORVA_FloodFill fill;
    fill.setup(p.width, p.height, 4, p.rgba.data());
    EXPECT_EQ(fill.startFilling(Vec2(2.5f, 5.5f), kOpaque, kClear), nullptr);  // on a line
    EXPECT_EQ(fill.startFilling(Vec2(5.5f, 4.5f), kOpaque, kClear), nullptr);  // the one-pixel region
    EXPECT_EQ(fill.getAreaCount(), 0);
    EXPECT_EQ(p.rgba[(5 * 20 + 5) * 4 + 0], 255);  // ...which has nevertheless turned red
    EXPECT_EQ(fill.startFilling(Vec2(5.5f, 4.5f), kOpaque, kClear), nullptr);
    engine::Sprite* next = fill.startFilling(Vec2(12.5f, 5.5f), kOpaque, kClear);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTag(), 1);
    EXPECT_EQ(fill.getArrPos()[5][5], 0);
    engine::AutoreleasePool::sharedInstance().drain();
}

TEST_F(FloodFillTouch, BoardMaskReachesTheEdgesAndStaysInsideThePicture) {
    Picture p = twoBoxes();
    KORVA_FloodFill fill;
    fill.setup(p.width, p.height, 4, p.rgba.data());
    engine::Sprite* board = fill.startFilling(Vec2(1.0f, 1.0f), kClear, kOpaque);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(fill.getBoundingRect(), engine::Rect(0.0f, 0.0f, 20.0f, 10.0f));
    EXPECT_EQ(board->getPosition(), Vec2(0.0f, 0.0f));
    engine::Sprite* inner = fill.startFilling(Vec2(14.0f, 5.0f), kOpaque, kClear);
    ASSERT_NE(inner, nullptr);
    // The right box's inside is columns 11-15, rows 3-7 from the top: its corner is 10 - 3 - 5 = 2 up.
    EXPECT_EQ(fill.getBoundingRect(), engine::Rect(11.0f, 3.0f, 5.0f, 5.0f));
    EXPECT_EQ(inner->getPosition(), Vec2(11.0f, 2.0f));
    EXPECT_EQ(fill.getMaskCorner(2), Vec2(11.0f, 2.0f));
    engine::AutoreleasePool::sharedInstance().drain();
}

TEST_F(FloodFillTouch, MaskTextureHoldsTheRegionTopRowFirst) {
    Picture p(8, 6, kWhite);
    p.hline(0, 7, 2, kInk);
    p.vline(3, 0, 2, kInk);  // top-left region: columns 0-2, rows 0-1
    KORVA_FloodFill fill;
    fill.setup(p.width, p.height, 4, p.rgba.data());
    engine::Sprite* mask = fill.startFilling(Vec2(0.5f, 5.5f), kOpaque, kClear);
    ASSERT_NE(mask, nullptr);
    const std::vector<uint8_t> want = fill.buildMaskPixels(kOpaque, kClear);
    ASSERT_EQ(want.size(), 3u * 2u * 4u);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mask->getTexture()->getName(),
                           0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    std::vector<uint8_t> got(want.size());
    glReadPixels(0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, got.data());  // texture row 0 is the image's top row
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(got, want);
    engine::AutoreleasePool::sharedInstance().drain();
}

// Two pictures' fills side by side: each keeps its own masks, none in the process-wide cache, and
// a mask lives as long as the fill or a sprite made of it.
TEST_F(FloodFillTouch, EachFillOwnsItsMasksOutsideTheTextureCache) {
    Picture p = twoBoxes();
    Picture q = twoBoxes();
    engine::RefPtr<engine::Texture2D> kept;
    const size_t cachedBefore = cache().getTextureCount();
    {
        KORVA_FloodFill first, second;
        first.setup(p.width, p.height, 4, p.rgba.data());
        second.setup(q.width, q.height, 4, q.rgba.data());
        ASSERT_NE(first.startFilling(Vec2(1.0f, 1.0f), kClear, kOpaque), nullptr);
        ASSERT_NE(second.startFilling(Vec2(12.5f, 5.5f), kOpaque, kClear), nullptr);
        engine::AutoreleasePool::sharedInstance().drain();
        ASSERT_NE(first.getMask(1), nullptr);
        ASSERT_NE(second.getMask(1), nullptr);
        EXPECT_NE(first.getMask(1), second.getMask(1)) << "the same id in two pictures, two masks";
        EXPECT_EQ(first.getMask(2), nullptr);
        EXPECT_EQ(cache().getTextureCount(), cachedBefore);
        kept = second.getMask(1);
        EXPECT_EQ(kept->getReferenceCount(), 2);
    }
    EXPECT_EQ(kept->getReferenceCount(), 1) << "the fill released its mask";
}

TEST_F(FloodFillTouch, RegionsBeyondTheCornerTableGetNoMask) {
    // 120 closed cells: ids 1 to 99 fit the corner table; later regions are refused untouched.
    Picture p(121, 25, kWhite);
    for (int i = 0; i <= 40; ++i) p.vline(i * 3, 0, 24, kInk);
    for (int j = 0; j <= 3; ++j) p.hline(0, 120, j * 8, kInk);
    KORVA_FloodFill fill;
    fill.setup(p.width, p.height, 4, p.rgba.data());
    int masks = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 40; ++i) {
            engine::Sprite* s = fill.startFilling(Vec2(i * 3 + 1.5f, 25.0f - (j * 8 + 4)), kOpaque, kClear);
            if (s != nullptr) {
                EXPECT_EQ(s->getTag(), ++masks);
            }
        }
    }
    EXPECT_EQ(masks, 99);
    EXPECT_EQ(fill.getAreaCount(), 99);
    const int lastCellX = 39 * 3 + 1, lastCellRow = 2 * 8 + 4;
    EXPECT_EQ(p.rgba[(lastCellRow * 121 + lastCellX) * 4 + 1], 255);  // still white: never filled
    EXPECT_EQ(fill.getArrPos()[lastCellX][lastCellRow], 0);
    // Known regions keep answering.
    engine::Sprite* first = fill.startFilling(Vec2(1.5f, 21.0f), kOpaque, kClear);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 1);
    engine::AutoreleasePool::sharedInstance().drain();
}

TEST_F(FloodFillTouch, BeforeSetupYieldsNothing) {
    KORVA_FloodFill fill;
    EXPECT_EQ(fill.startFilling(Vec2(1.0f, 1.0f), kOpaque, kClear), nullptr);
    EXPECT_EQ(fill.transferLookupTable(kOpaque, kClear), nullptr);
}

namespace {
/// Draws `mask` at scale 1 over white and reads back whether each picture pixel came out black.
std::vector<bool> renderedInk(moonfable::test::TestStage& stage, engine::Sprite* mask, int width,
                              int height) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kWhite));
    scene->addChild(mask);  // its position is its corner in the picture's bottom-up pixels
    stage.runScene(scene);
    stage.step();
    std::vector<bool> ink;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x)
            ink.push_back(stage.pixelAt(x, height - 1 - row) == Color4B(0, 0, 0, 255));
    }
    return ink;
}
}  // namespace

TEST_F(FloodFillTouch, RegionsFoundBeforehandServeMasksThatCoverExactlyTheRegion) {
    const Picture p = twoBoxes();
    auto regions = KORVA_OutlineRegions::find(p.width, p.height, 4, p.rgba.data());
    ASSERT_NE(regions, nullptr);
    // The left box's inside gets a mask made beforehand; the right one's is made at its touch.
    const int32_t left = regions->labelAt(3, 3);
    const int32_t right = regions->labelAt(12, 5);
    ASSERT_NE(left, 0);
    ASSERT_NE(right, left);
    std::vector<uint8_t> leftCoverage = regions->coverage(left, false);
    KORVA_FloodFill fill;
    fill.setup(std::move(regions));
    fill.adoptCoverage(left, false, std::move(leftCoverage));
    EXPECT_TRUE(fill.uploadNextCoverage());
    EXPECT_FALSE(fill.uploadNextCoverage());
    std::vector<uint8_t> pixels = p.rgba;
    EXPECT_EQ(fill.floodfill(12, 5, pixels.data(), p.width, p.height, 4, KORVA_FloodFill::kMarkerColor),
              KORVA_FloodFill::kFillRefused)
        << "a prepared fill reads no pixel";

    struct Case {
        const char* name;
        Vec2 point;
        bool (*inside)(int x, int row);
    };
    const Case cases[] = {
        {"made beforehand", Vec2(3.5f, p.height - 3.5f),
         [](int x, int row) {
             return x >= 3 && x <= 7 && row >= 3 && row <= 7 && !(x >= 4 && x <= 6 && row >= 4 && row <= 6);
         }},
        {"made at the touch", Vec2(12.5f, p.height - 5.5f),
         [](int x, int row) { return x >= 11 && x <= 15 && row >= 3 && row <= 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Sprite* mask = fill.startFilling(c.point, kOpaque, kClear);
        ASSERT_NE(mask, nullptr);
        const std::vector<bool> ink = renderedInk(stage(), mask, p.width, p.height);
        for (int row = 0; row < p.height; ++row) {
            for (int x = 0; x < p.width; ++x) {
                EXPECT_EQ(ink[static_cast<size_t>(row) * p.width + x], c.inside(x, row)) << x << "," << row;
            }
        }
    }
    engine::AutoreleasePool::sharedInstance().drain();
}
