/** @file PictureAssets_test.cpp Checks the generated pictures: pieces, layout files and colouring outlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>

#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "game/content/KORVA_PictureFiles.h"
#include "tests/assetgen/AssetCheck.h"

using namespace assetcheck;

namespace {

/// Pictures are numbered from 0 without gaps; every number the menu offers has its files.
int pictureCount() {
    // Ends at the first missing number, which is also the count: with 0.png to 7.png present,
    // 8.png is not found and 8 is returned. A picture after a gap is never seen, so the numbering
    // has to stay unbroken for the loops below to reach it.
    int n = 0;
    while (std::filesystem::exists(asset(std::to_string(n) + ".png"))) ++n;
    return n;
}

// Positions as the layout file gives them. Entry k belongs to piece image k + 1, and the origin
// has to be subtracted from a position to get pixels in the base picture.
struct Layout {
    std::vector<std::pair<double, double>> pieces;
    double originX = 0, originY = 0;
};

/// Each size with the number of pieces it is cut into.
struct SizeCase {
    KORVA_PuzzleSize size;
    int pieces;
};
const SizeCase kSizes[] = {
    {KORVA_PuzzleSize::Easy, 6}, {KORVA_PuzzleSize::Normal, 12}, {KORVA_PuzzleSize::Hard, 24}};

Layout readLayout(int n, KORVA_PuzzleSize size) {
    // A file that cannot be opened leaves the document empty, so both queries match nothing and
    // the layout has no pieces. The comparison with the number of piece images then reports it.
    Layout l;
    pugi::xml_document doc;
    doc.load_file(asset(picture_files::layoutFile(n, size)).c_str());
    // Only the nesting depth tells the two queries apart: piece positions lie four dicts deep, the
    // common origin two. Moving either one in the file format means changing its path here.
    const auto pieces = doc.select_nodes("plist[@version='1.0']/dict/dict/dict/dict/integer");
    // Integers are read in pairs, x first, so five of them give two pieces and the last is
    // ignored. Testing i + 1 rather than size() - 1 matters because the unsigned subtraction would
    // wrap around on an empty result.
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
        l.pieces.push_back({pieces[i].node().text().as_double(), pieces[i + 1].node().text().as_double()});
    }
    const auto origin = doc.select_nodes("plist[@version='1.0']/dict/dict/integer");
    // Each pair overwrites the one before, so the last one counts. Without a pair the origin stays
    // at 0, 0.
    for (size_t i = 0; i + 1 < origin.size(); i += 2) {
        l.originX = origin[i].node().text().as_double();
        l.originY = origin[i + 1].node().text().as_double();
    }
    return l;
}

/// Labels every non-line pixel by 4-way region; also reports which regions reach the border.
struct Regions {
    // One entry per pixel, row after row. 0 stands for a line pixel, or for one not reached yet
    // while the labelling runs.
    std::vector<int> label;
    // Slot 0 is a filler for label 0, here and in size. Real regions therefore start at 1 and
    // their label indexes both vectors directly.
    std::vector<bool> touchesBorder{false};
    std::vector<int> size{0};
};

// Scans the pixels in row order and starts a new region at each one that is neither line nor
// labelled. The region is filled completely before the scan goes on, so it cannot receive a second
// label. The explicit stack keeps a large area from turning into very deep recursion.
Regions labelRegions(const Rgba& img) {
    Regions r;
    r.label.assign(static_cast<size_t>(img.w) * img.h, 0);
    std::vector<int> stack;
    for (int start = 0; start < img.w * img.h; ++start) {
        if (r.label[start] || isLine(img.at(start % img.w, start / img.w))) continue;
        // Taken before the two vectors grow, so it is the index of the entries added next. Both
        // must grow together.
        const int id = static_cast<int>(r.size.size());
        r.size.push_back(0);
        r.touchesBorder.push_back(false);
        stack.push_back(start);
        // Pixels are labelled when pushed, not when popped. Otherwise several neighbours could
        // push the same pixel and its region's size would count it more than once.
        r.label[start] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            // Reverses the index y * w + x: in a picture 10 wide, index 23 is x = 3, y = 2.
            const int x = i % img.w, y = i / img.w;
            ++r.size[id];
            if (x == 0 || y == 0 || x == img.w - 1 || y == img.h - 1) r.touchesBorder[id] = true;
            // Diagonal neighbours are left out on purpose: a thin slanting line whose pixels meet
            // only at their corners still has to stop the fill.
            const int nb[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& q : nb) {
                // Must come before the index is computed, because x + 1 at the right edge would
                // otherwise land on the first pixel of the next row.
                if (q[0] < 0 || q[1] < 0 || q[0] >= img.w || q[1] >= img.h) continue;
                const int j = q[1] * img.w + q[0];
                if (r.label[j] || isLine(img.at(q[0], q[1]))) continue;
                r.label[j] = id;
                stack.push_back(j);
            }
        }
    }
    return r;
}

/// Areas a picture names (the generator writes where each lies) that a child sees as apart, or as
/// one: under the colouring fill they must be so, or a magic stroke crosses a line that looks closed.
struct AreaPair {
    int picture;
    const char* a;
    const char* b;
    bool apart;
};
const AreaPair kAreaPairs[] = {
    {0, "sky", "ground", true},         {0, "sky", "moon", true},    {0, "sky", "cloud", true},
    {1, "sky", "ground", true},         {1, "ground", "path", true}, {1, "sky", "fence", true},
    {2, "sky", "ground", true},         {2, "sky", "moon", true},    {2, "ground", "wall", true},
    {3, "sky", "ground", true},         {3, "sky", "moon", true},    {3, "sky", "cloud", true},
    {4, "sky", "ground", true},         {4, "sky", "wall", true},    {4, "wall", "ground", true},
    {4, "sky", "moon", true},           {5, "sky", "ground", true},  {5, "sky", "moon", true},
    {6, "sky", "ground", true},         {6, "sky", "moon", true},    {6, "sky", "tree", true},
    {6, "branch", "branch-tip", false}, {7, "sky", "ground", true},  {7, "sky", "moon", true},
    {7, "cloud", "cloud-end", false},
};

/// The named areas of picture n: name -> (column, row from the top).
std::map<std::string, std::pair<int, int>> namedAreas(int n) {
    std::map<std::string, std::pair<int, int>> areas;
    std::istringstream lines(readText(checkFile(std::to_string(n) + "_dc_areas.txt")));
    std::string name;
    int x, y;
    while (lines >> name >> x >> y) areas[name] = {x, y};
    return areas;
}

}  // namespace

TEST(PictureAssets, PicturesAreNumberedFromZeroWithEveryFile) {
    const int count = pictureCount();
    // The other tests loop up to the same count and would pass without checking a thing if no
    // picture were found. This minimum is what makes an empty asset folder fail.
    ASSERT_GE(count, 8);
    for (int n = 0; n < count; ++n) {
        for (const std::string& name : {std::to_string(n) + "_dc.png", "btn" + std::to_string(n) + ".png"}) {
            EXPECT_TRUE(std::filesystem::exists(asset(name))) << name;
        }
        for (const SizeCase& c : kSizes)
            EXPECT_TRUE(std::filesystem::exists(asset(picture_files::layoutFile(n, c.size))));
    }
}

TEST(PictureAssets, EachSizeListsOnePieceOriginPerPieceImage) {
    for (int n = 0; n < pictureCount(); ++n) {
        for (const SizeCase& c : kSizes) {
            const Layout l = readLayout(n, c.size);
            // Piece images are numbered from 1, unlike the pictures. The count found on disk is
            // compared with the layout and with the expected number, so a mismatch shows which of
            // the two disagrees.
            int images = 0;
            while (std::filesystem::exists(asset(picture_files::pieceImage(n, c.size, images + 1)))) ++images;
            EXPECT_EQ(static_cast<int>(l.pieces.size()), images)
                << "picture " << n << " " << puzzle_sizes::nameOf(c.size);
            EXPECT_EQ(images, c.pieces) << "picture " << n << " " << puzzle_sizes::nameOf(c.size);
        }
    }
}

TEST(PictureAssets, LayoutHasScalesForEveryScreenShape) {
    for (int n = 0; n < pictureCount(); ++n) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(asset(picture_files::layoutFile(n, KORVA_PuzzleSize::Normal)).c_str()));
        const pugi::xml_node top = doc.child("plist").child("dict");
        for (const char* part : {"puzzle", "paint"}) {
            for (const char* key : {"scala_4_3", "scala_16_10", "scala_16_9"}) {
                // pugixml answers a missing child with a null node whose text reads as 0. An
                // absent part or key therefore fails the lower bound, with its name in the
                // message.
                const double s = top.child(part).child(key).text().as_double();
                EXPECT_GT(s, 0.5) << n << " " << part << "/" << key;
                EXPECT_LE(s, 1.0) << n << " " << part << "/" << key;
            }
        }
    }
}

// Every size's pieces laid at their origins give the base picture back exactly: the cut is
// hard-edged, so each pixel belongs to one piece only and no seam or hole is left.
TEST(PictureAssets, EverySizeRebuildsTheBaseImageExactly) {
    for (int n = 0; n < pictureCount(); ++n) {
        const Rgba base = decode(asset(std::to_string(n) + ".png"));
        ASSERT_GT(base.w, 0);
        for (const SizeCase& c : kSizes) {
            SCOPED_TRACE(testing::Message() << "picture " << n << " " << puzzle_sizes::nameOf(c.size));
            const Layout l = readLayout(n, c.size);
            std::vector<uint8_t> out(base.px.size(), 0);
            // Counts for each base pixel how many pieces cover it, since the rebuilt colours alone
            // cannot show an overlap: the later piece simply overwrites the earlier one.
            std::vector<uint8_t> owners(static_cast<size_t>(base.w) * base.h, 0);
            for (size_t k = 0; k < l.pieces.size(); ++k) {
                const Rgba piece =
                    decode(asset(picture_files::pieceImage(n, c.size, static_cast<int>(k) + 1)));
                // Moves the piece from layout coordinates to base pixels: a piece at 340 with the
                // origin at 300 starts in column 40.
                const int ox = static_cast<int>(l.pieces[k].first - l.originX),
                          oy = static_cast<int>(l.pieces[k].second - l.originY);
                ASSERT_GT(piece.w, 0);
                // Together with the next check this keeps the piece's right and bottom edges
                // within the base, so the writes below do not run on into the next row or past the
                // last one.
                ASSERT_LE(ox + piece.w, base.w);
                ASSERT_LE(oy + piece.h, base.h);
                for (int y = 0; y < piece.h; ++y) {
                    for (int x = 0; x < piece.w; ++x) {
                        const uint8_t* p = piece.at(x, y);
                        // Piece images are rectangles around irregular shapes, so their
                        // transparent parts may overlap a neighbour. Any alpha above 0 counts as
                        // owning the pixel.
                        if (p[3] == 0) continue;
                        const size_t i = static_cast<size_t>(oy + y) * base.w + (ox + x);
                        ++owners[i];
                        std::copy(p, p + 4, &out[i * 4]);
                    }
                }
            }
            // Counted apart because one fault can hide another: an unowned pixel stays at four
            // zero bytes and would equal a fully transparent black base pixel. Colours are
            // compared with alpha included.
            size_t unowned = 0, shared = 0, differing = 0;
            for (size_t i = 0; i < owners.size(); ++i) {
                unowned += owners[i] == 0 ? 1 : 0;
                shared += owners[i] > 1 ? 1 : 0;
                differing += std::equal(&out[i * 4], &out[i * 4] + 4, &base.px[i * 4]) ? 0 : 1;
            }
            EXPECT_EQ(unowned, 0u);
            EXPECT_EQ(shared, 0u);
            EXPECT_EQ(differing, 0u);
        }
    }
}

// Each shape a child would colour was recorded by the generator as a seed point inside it. A fill
// from there must stay inside (never reach the border), and the outline must keep the region
// count within what the colouring page can cache.
TEST(PictureAssets, OutlineRegionsAreClosedAndFewEnough) {
    for (int n = 0; n < pictureCount(); ++n) {
        const Rgba lines = decode(asset(std::to_string(n) + "_dc.png"));
        ASSERT_GT(lines.w, 0);
        const Regions r = labelRegions(lines);
        std::istringstream seeds(readText(checkFile(std::to_string(n) + "_dc_seeds.txt")));
        int x, y, found = 0;
        // Reads whitespace-separated pairs and stops at the first one that does not parse. An
        // empty list would skip the checks in the loop, which is why at least 10 seeds are
        // demanded afterwards.
        while (seeds >> x >> y) {
            const int id = r.label[static_cast<size_t>(y) * lines.w + x];
            // Stops here because label 0 is the filler entry, whose border flag says nothing about
            // a region.
            ASSERT_NE(id, 0) << "seed on a line in picture " << n;
            EXPECT_FALSE(r.touchesBorder[id])
                << "picture " << n << ": region at " << x << "," << y << " leaks to the border";
            ++found;
        }
        EXPECT_GE(found, 10) << "picture " << n;
        // Leaves out the filler slot. Regions that touch the border do count towards the limit, so
        // 98 in total is the most that passes.
        const int regions = static_cast<int>(r.size.size()) - 1;
        EXPECT_LT(regions, 99) << "picture " << n;
        for (size_t id = 1; id < r.size.size(); ++id) {
            // The minimum of 100 pixels applies to enclosed regions only; the ones open to the
            // border may be smaller.
            if (!r.touchesBorder[id]) {
                EXPECT_GE(r.size[id], 100) << "picture " << n << " has a region too small to touch";
            }
        }
        // Everything that is not line is transparent.
        for (size_t i = 0; i < lines.px.size(); i += 4) {
            // A pixel with any alpha at all has to be dark in its first channel, so
            // half-transparent edge pixels are held to the same limit as solid ones.
            if (lines.px[i + 3] == 0) continue;
            ASSERT_LE(lines.px[i], 10) << "picture " << n;
        }
    }
}

// The regions as the colouring page finds them (the game's own fill rule, on the outline as the game
// decodes it), held to the areas each picture names: apart where a child sees two, one where one.
TEST(PictureAssets, AreasAPictureShowsApartAreApartUnderTheColouringFill) {
    for (int n = 0; n < pictureCount(); ++n) {
        SCOPED_TRACE(testing::Message() << "picture " << n);
        const bool skyAndGround =
            std::any_of(std::begin(kAreaPairs), std::end(kAreaPairs), [n](const AreaPair& p) {
                return p.picture == n && std::string(p.a) == "sky" && std::string(p.b) == "ground" && p.apart;
            });
        EXPECT_TRUE(skyAndGround) << "every picture keeps its sky apart from its ground";
        const engine::RefPtr<engine::Image> outline(
            engine::Image::createWithImageFile(asset(picture_files::outlineImage(n))));
        ASSERT_TRUE(outline);
        const std::unique_ptr<KORVA_OutlineRegions> regions =
            KORVA_OutlineRegions::find(outline->getWidth(), outline->getHeight(), 4, outline->getData());
        ASSERT_TRUE(regions);
        const std::map<std::string, std::pair<int, int>> areas = namedAreas(n);
        const auto labelOf = [&](const char* name) {
            const auto it = areas.find(name);
            if (it == areas.end()) {
                ADD_FAILURE() << "no area \"" << name << "\" named";
                return -1;
            }
            const int label = regions->labelAt(it->second.first, it->second.second);
            EXPECT_NE(label, 0) << "\"" << name << "\" lies on a line";
            return label;
        };
        for (const AreaPair& pair : kAreaPairs) {
            if (pair.picture != n) continue;
            const int a = labelOf(pair.a), b = labelOf(pair.b);
            if (a <= 0 || b <= 0) continue;
            if (pair.apart) {
                EXPECT_NE(a, b) << "one region covers \"" << pair.a << "\" and \"" << pair.b << "\"";
            } else {
                EXPECT_EQ(a, b) << "\"" << pair.a << "\" and \"" << pair.b << "\" are cut apart";
            }
        }
    }
}
