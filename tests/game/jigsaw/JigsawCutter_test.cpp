/** @file JigsawCutter_test.cpp The run-time cutter: its pieces rebuild any picture pixel for pixel, and
 * on a built-in picture they are the very pieces the content generator wrote. */
#include "game/jigsaw/JigsawCutter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "game/content/KORVA_PictureFiles.h"
#include "game/content/KORVA_PositionsObj.h"

namespace {

// Bytes in one RGBA pixel. Row lengths and pixel offsets below are multiples of it.
constexpr int kBytes = 4;

/// Every pixel opaque and told apart from its neighbours, so a pixel moved or doubled shows.
std::vector<uint8_t> distinctPicture(int width, int height) {
    // Widened before multiplying, so the product is not worked out in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * kBytes);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * kBytes];
            // Red steps by 7 along a row and repeats after 256 pixels; green then tells the two
            // apart. Pixels (10, 3) and (266, 3) both have red 73, but green 38 and 6.
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(x >> 3 ^ y * 13);
            p[2] = static_cast<uint8_t>(y >> 2);
            // The rebuilding test takes alpha 0 to mean that a pixel is not the piece's own, so
            // the picture itself must have no clear pixels.
            p[3] = 255;
        }
    }
    return rgba;
}

// One picture size and difficulty, with the number of pieces the cut must give.
struct CutCase {
    KORVA_PuzzleSize size;
    int width, height;
    size_t pieces;
};

class JigsawCutterRebuilds : public ::testing::TestWithParam<CutCase> {};

TEST_P(JigsawCutterRebuilds, EveryPixelInExactlyOnePieceAtItsPlace) {
    const CutCase c = GetParam();
    const std::vector<uint8_t> picture = distinctPicture(c.width, c.height);
    const std::vector<JigsawCutter::Piece> pieces =
        JigsawCutter::cut(picture.data(), c.width, c.height, static_cast<size_t>(c.width) * kBytes,
                          JigsawCut::forSize(c.size, 5));
    ASSERT_EQ(pieces.size(), c.pieces);

    std::vector<uint8_t> rebuilt(picture.size(), 0);
    // Counts the pieces that claim each pixel. The rebuilt picture alone could not show a pixel
    // held by two pieces, as the second copy would just cover the first.
    std::vector<int> owners(static_cast<size_t>(c.width) * c.height, 0);
    for (const JigsawCutter::Piece& piece : pieces) {
        // These checks stop the test before a piece that reaches outside the picture could index
        // past the end of the arrays below.
        ASSERT_GE(piece.originX, 0);
        ASSERT_GE(piece.originY, 0);
        ASSERT_LE(piece.originX + piece.width, c.width);
        ASSERT_LE(piece.originY + piece.height, c.height);
        ASSERT_EQ(piece.pixels.size(), static_cast<size_t>(piece.width) * piece.height * kBytes);
        for (int y = 0; y < piece.height; ++y) {
            for (int x = 0; x < piece.width; ++x) {
                const uint8_t* p = &piece.pixels[(static_cast<size_t>(y) * piece.width + x) * kBytes];
                // A piece is stored as a full rectangle, and the rectangles of neighbours may
                // overlap. Its clear pixels are outside its shape and belong to others.
                if (p[3] == 0) continue;
                // From the piece's own coordinates to the picture's: in a picture 301 wide, pixel
                // (3, 2) of a piece at (100, 50) is (50 + 2) × 301 + 100 + 3 = 15755.
                const size_t at = static_cast<size_t>(piece.originY + y) * c.width + piece.originX + x;
                ++owners[at];
                std::memcpy(&rebuilt[at * kBytes], p, kBytes);
            }
        }
    }
    // Totalled first and checked once, so a bad cut gives one failure with a count and not one for
    // every pixel.
    size_t unowned = 0, shared = 0;
    for (const int n : owners) {
        unowned += n == 0 ? 1 : 0;
        shared += n > 1 ? 1 : 0;
    }
    EXPECT_EQ(unowned, 0u);
    EXPECT_EQ(shared, 0u);
    // Alpha is compared as well, so a piece with a softened, partly clear edge would fail here.
    EXPECT_TRUE(rebuilt == picture) << "a piece's pixel is not the picture's at that place";
}

// In the 301 × 217 case neither side divides by 2 or 3, so no grid of 24 cells with more than one
// row and column has whole-pixel cells, and rounding must neither drop nor double a line of
// pixels.
INSTANTIATE_TEST_SUITE_P(
    SizesAndShapes, JigsawCutterRebuilds,
    ::testing::Values(CutCase{KORVA_PuzzleSize::Easy, 1536, 1152, 6},
                      CutCase{KORVA_PuzzleSize::Normal, 1536, 1152, 12},
                      CutCase{KORVA_PuzzleSize::Hard, 1536, 1152, 24},
                      // Cells of no whole size, and a picture far smaller than the game's.
                      CutCase{KORVA_PuzzleSize::Hard, 301, 217, 24},
                      CutCase{KORVA_PuzzleSize::Easy, 40, 30, 6}));

// Gives null when the file cannot be read, so callers check the result before using it.
engine::RefPtr<engine::Image> decode(const std::string& name) {
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageFile(std::string(MOONFABLE_ASSETS_DIR) + "/" + name)) return nullptr;
    return image;
}

// The generator cut the built-in pictures with this same code: cut again from the shipped base
// image, every size of a picture gives the shipped piece files and the layout's places exactly.
TEST(JigsawCutter, CutsABuiltInPictureIntoTheShippedPieces) {
    // Also given to forSize() below: the cut depends on the picture's number as well as the size,
    // and another number need not give the shipped shapes.
    constexpr int kPicture = 2;
    // decode() puts the assets folder before a name itself, but the layout is opened by its bare
    // name and needs this search path.
    engine::FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
    const engine::RefPtr<engine::Image> base = decode(picture_files::baseImage(kPicture));
    ASSERT_TRUE(base);
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        SCOPED_TRACE(puzzle_sizes::nameOf(size));
        const std::vector<JigsawCutter::Piece> pieces = JigsawCutter::cut(
            base->getData(), base->getWidth(), base->getHeight(),
            static_cast<size_t>(base->getWidth()) * kBytes, JigsawCut::forSize(size, kPicture));
        const KORVA_PositionsObj layout(picture_files::layoutFile(kPicture, size));
        const std::vector<engine::Vec2> places = layout.getPositions();
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(places.size(), pieces.size());
        // Pieces and places count from 0 and the image files from 1, so pieces[0] is compared with
        // piece image 1.
        for (size_t k = 0; k < pieces.size(); ++k) {
            const engine::RefPtr<engine::Image> shipped =
                decode(picture_files::pieceImage(kPicture, size, static_cast<int>(k) + 1));
            ASSERT_TRUE(shipped);
            EXPECT_EQ(pieces[k].originX, static_cast<int>(places[k].x)) << "piece " << k + 1;
            EXPECT_EQ(pieces[k].originY, static_cast<int>(places[k].y)) << "piece " << k + 1;
            // Equal sides are required first, because the comparison below reads as many bytes
            // from the shipped image as the cut piece has.
            ASSERT_EQ(pieces[k].width, shipped->getWidth());
            ASSERT_EQ(pieces[k].height, shipped->getHeight());
            // Every byte counts, even the colour stored under fully clear pixels, so a change
            // there would fail although it cannot be seen.
            EXPECT_EQ(0, std::memcmp(pieces[k].pixels.data(), shipped->getData(), pieces[k].pixels.size()))
                << "piece " << k + 1;
        }
    }
}

TEST(JigsawCutter, RefusesWhatIsNoPicture) {
    const std::vector<uint8_t> picture = distinctPicture(8, 8);
    const JigsawCut cut = JigsawCut::forSize(KORVA_PuzzleSize::Normal, 0);
    // Each call spoils one argument and leaves the others good. A row of 8 pixels takes 8 × 4 = 32
    // bytes, so 32 is the shortest valid row length and 16 holds only half a row. In the last call
    // the picture is good and the cut itself is refused.
    EXPECT_TRUE(JigsawCutter::cut(nullptr, 8, 8, 32, cut).empty());
    EXPECT_TRUE(JigsawCutter::cut(picture.data(), 0, 8, 32, cut).empty());
    EXPECT_TRUE(JigsawCutter::cut(picture.data(), 8, 8, 16, cut).empty()) << "rows shorter than the width";
    EXPECT_TRUE(JigsawCutter::cut(picture.data(), 8, 8, 32, JigsawCut{0, 3, 1}).empty());
}

}  // namespace
