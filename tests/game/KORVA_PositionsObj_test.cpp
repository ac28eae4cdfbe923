/** @file KORVA_PositionsObj_test.cpp The picture layout read from the generated files and from
 * fixtures that hold its odd cases. */
#include "game/content/KORVA_PositionsObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/stage/Stage.h"
#include "game/content/KORVA_PictureFiles.h"
#include "tests/harness/TestStage.h"

using engine::Size;
using engine::Vec2;
using namespace moonfable::test;

namespace {

// Reads picture layouts through the file search and checks the piece origins, scales, offsets and
// parameters that come out. The fixture looks in the layout fixtures first and in the generated
// assets second, so both kinds of file can be named without a folder. Scales also depend on the
// design size at the moment a layout is built, which is why some tests read through a helper that
// sets the window first. The remaining tests cover files that are incomplete, out of range, of
// another version or absent, where the unusable values fall back to defaults and the usable ones
// stay.
class PositionsObjTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_searchPaths = engine::FileUtils::sharedInstance().getSearchPaths();
        engine::FileUtils::sharedInstance().setSearchPaths(
            {std::string(MOONFABLE_TEST_FIXTURES) + "/layout", MOONFABLE_ASSETS_DIR});
    }
    void TearDown() override {
        stage().reset();
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }
    /// Reads `file` as if the window were `window` (the design size pages read).
    static KORVA_PositionsObj readAt(const std::string& file, const Size& window) {
        // The size must be set before the constructor runs, since the scale is picked there; the
        // returned layout keeps it after the size is set back to 0 × 0 for the next reader.
        engine::Stage::sharedInstance().setDesignResolutionSize(window.width, window.height);
        KORVA_PositionsObj layout(file);
        engine::Stage::sharedInstance().setDesignResolutionSize(0.0f, 0.0f);
        return layout;
    }

private:
    std::vector<std::string> m_searchPaths;
};

// The key depends on the longer side divided by the shorter, so 768 × 1024 and 1024 × 768 both
// give 1.33 and the same key. The cases at 1.45 and 1.69 sit between the named shapes and show
// which band takes them. A square window falls into the 4:3 band, and 2340 × 1080, at 2.17, stays
// in the 16:9 band.
TEST(PositionsObjShape, RatioBandsPickTheScaleKey) {
    struct Case {
        Size window;
        const char* key;
    };
    const Case cases[] = {
        {{1024, 768}, "scala_4_3"},    {{768, 1024}, "scala_4_3"},   {{1280, 800}, "scala_16_10"},
        {{1450, 1000}, "scala_16_10"}, {{1690, 1000}, "scala_16_9"}, {{1920, 1080}, "scala_16_9"},
        {{2340, 1080}, "scala_16_9"},  {{1080, 2340}, "scala_16_9"}, {{1000, 1000}, "scala_4_3"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(KORVA_PositionsObj::shapeKeyFor(c.window), c.key)
            << c.window.width << "x" << c.window.height;
    }
}

TEST_F(PositionsObjTest, EveryGeneratedSizeGivesOneOriginPerPieceImage) {
    struct Case {
        KORVA_PuzzleSize size;
        size_t pieces;
    };
    for (const Case c : {Case{KORVA_PuzzleSize::Easy, 6}, Case{KORVA_PuzzleSize::Normal, 12},
                         Case{KORVA_PuzzleSize::Hard, 24}}) {
        // Names the cut in a failure message, as the checks below are the same for all three.
        SCOPED_TRACE(puzzle_sizes::nameOf(c.size));
        KORVA_PositionsObj layout(picture_files::layoutFile(3, c.size));
        const std::vector<Vec2> pieces = layout.getPositions();
        EXPECT_EQ(pieces.size(), c.pieces);
        for (size_t k = 0; k < pieces.size(); ++k) {
            // Origins count from 0 but piece images from 1, so origin 0 belongs to image 1.
            const std::string piece = picture_files::pieceImage(3, c.size, static_cast<int>(k) + 1);
            EXPECT_TRUE(engine::FileUtils::sharedInstance().isFileExist(piece)) << piece;
        }
        // The image after the last origin must not exist: with 12 origins, number 13 is looked
        // for. Together with the loop above this catches a layout with too few origins as well as
        // one with too many.
        EXPECT_FALSE(engine::FileUtils::sharedInstance().isFileExist(
            picture_files::pieceImage(3, c.size, static_cast<int>(pieces.size()) + 1)));
        EXPECT_GT(layout.getPuzzleScale(), 0.0f);
        EXPECT_GT(layout.getPaintScale(), 0.0f);
    }
    // The number alone still names the usual cut, as the colouring page reads it.
    EXPECT_EQ(KORVA_PositionsObj(3).getPositions().size(), 12u);
}

// One file is read afresh for each window, because a layout doesn't change its scales once built.
// 1450 × 1000 gives the same pair as 1280 × 800, and 2340 × 1080 the same as 1920 × 1080, in line
// with the bands tested above.
TEST_F(PositionsObjTest, ScalesFollowTheWindowShape) {
    struct Case {
        Size window;
        float puzzle, paint;
    };
    const Case cases[] = {
        {{1024, 768}, 0.7f, 0.6f},   {{1280, 800}, 0.8f, 0.65f},  {{1450, 1000}, 0.8f, 0.65f},
        {{1690, 1000}, 0.9f, 0.75f}, {{1920, 1080}, 0.9f, 0.75f}, {{2340, 1080}, 0.9f, 0.75f},
    };
    for (const Case& c : cases) {
        const KORVA_PositionsObj layout = readAt("edge-ipad-normal.xml", c.window);
        EXPECT_FLOAT_EQ(layout.getPuzzleScale(), c.puzzle) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(layout.getPaintScale(), c.paint) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(PositionsObjTest, PairsOffsetsAndParametersFollowTheFileRules) {
    const KORVA_PositionsObj layout("edge-ipad-normal.xml");
    // Seven integers make three pieces; the seventh has no partner.
    const std::vector<Vec2> pieces = layout.getPositions();
    // Stops the test here if the count is wrong, since the next lines index up to 2.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], Vec2(1, 2));
    EXPECT_EQ(pieces[1], Vec2(3, 4));
    EXPECT_EQ(pieces[2], Vec2(5, 6));
    EXPECT_EQ(layout.getFinalPosition(), Vec2(30, 40));  // the later of two origin pairs
    EXPECT_EQ(layout.getPuzzleOffsetY(), 2);
    EXPECT_EQ(layout.getPaintOffsetY(), -3);
    EXPECT_EQ(layout.getPuzzleBackgroundID(), 4);
    EXPECT_EQ(layout.getInitialPosition(), Vec2(0, 0));
    const auto& parameters = layout.getCustomParameters();
    EXPECT_EQ(parameters.at("title"), "Second");
    EXPECT_EQ(parameters.at("grid"), "3x4");
    // A parameter with an empty value is kept as an entry; were it dropped, the lookup itself
    // would throw.
    EXPECT_EQ(parameters.at("empty"), "");
}

TEST_F(PositionsObjTest, OtherPlistVersionKeepsScalesButDropsPositions) {
    const KORVA_PositionsObj layout("oldversion-ipad-normal.xml");
    EXPECT_TRUE(layout.getPositions().empty());
    EXPECT_EQ(layout.getFinalPosition(), Vec2(0, 0));
    // 480 / 320 is 1.5, which lies between 1.45 and 1.6 and so takes the 16:10 scale.
    EXPECT_FLOAT_EQ(layout.getPuzzleScale(), 0.8f);  // the harness window is 480 × 320
    EXPECT_FLOAT_EQ(layout.getPaintScale(), 0.5f);
    EXPECT_EQ(layout.getPuzzleOffsetY(), 5);
    EXPECT_EQ(layout.getCustomParameters().at("title"), "Kept");
}

// An offset too large for an int becomes 0 instead of a wrapped or clipped number, and doesn't
// stop the reading of the scale or the background number.
TEST_F(PositionsObjTest, OffsetsNoIntCanHoldReadAsZeroAndTheRestStays) {
    const KORVA_PositionsObj layout("hugeoffset-ipad-normal.xml");
    EXPECT_EQ(layout.getPuzzleOffsetY(), 0);
    EXPECT_EQ(layout.getPaintOffsetY(), 0);
    EXPECT_FLOAT_EQ(layout.getPuzzleScale(), 0.8f);
    EXPECT_EQ(layout.getPuzzleBackgroundID(), 2);
}

// The second argument is what comes back when a text is refused. No text here spells 2, so a
// result of 2 can only mean refusal. The limits 0.01 and 100 are themselves accepted, while 1e-9
// and 100.5 fall outside; empty text, words, infinities, zero and negative numbers are refused
// too.
TEST(PositionsObjScale, OnlyFiniteScalesOfASensibleSizeAreTaken) {
    const struct {
        const char* text;
        float read;
    } cases[] = {{"0.8", 0.8f},   {"1", 1.0f},      {"0.01", 0.01f}, {"100", 100.0f}, {"", 2.0f},
                 {"1e999", 2.0f}, {"-1e999", 2.0f}, {"inf", 2.0f},   {"nan", 2.0f},   {"1e-9", 2.0f},
                 {"0", 2.0f},     {"-0.5", 2.0f},   {"100.5", 2.0f}, {"3e38", 2.0f},  {"big", 2.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(KORVA_PositionsObj::scaleFromText(c.text, 2.0f, "test"), c.read) << c.text;
}

TEST_F(PositionsObjTest, AnInfiniteOrTinyScaleReadsAsTheDefaultAndTheRestStays) {
    // Capture has to start before the file is read, because the refusal is logged during the
    // reading.
    testing::internal::CaptureStderr();
    const KORVA_PositionsObj layout = readAt("badscale-ipad-normal.xml", Size(1280, 800));
    const std::string log = testing::internal::GetCapturedStderr();
    // 0 is below the smallest scale a file may give, so it marks a scale that was not taken from
    // the file.
    EXPECT_EQ(layout.getPuzzleScale(), 0.0f);
    EXPECT_EQ(layout.getPaintScale(), 0.0f);
    EXPECT_EQ(layout.getPuzzleOffsetY(), 4);
    EXPECT_EQ(layout.getPaintOffsetY(), 6);
    // The log must quote the refused text, so that whoever edits the layout can find it.
    EXPECT_NE(log.find("1e999"), std::string::npos) << log;
}

TEST_F(PositionsObjTest, MissingOrBrokenFileLeavesTheDefaults) {
    for (const char* file : {"nothing-ipad-normal.xml", "broken-ipad-normal.xml"}) {
        // The braces matter: with round brackets this line would declare a function taking a
        // parameter named file, and no layout would be read.
        const KORVA_PositionsObj layout{std::string(file)};
        EXPECT_TRUE(layout.getPositions().empty()) << file;
        EXPECT_EQ(layout.getFinalPosition(), Vec2(0, 0)) << file;
        EXPECT_EQ(layout.getPuzzleScale(), 0.0f) << file;
        EXPECT_EQ(layout.getPaintScale(), 0.0f) << file;
        EXPECT_EQ(layout.getPuzzleOffsetY(), 0) << file;
        EXPECT_TRUE(layout.getCustomParameters().empty()) << file;
    }
    // Goes through the constructor that takes a picture number; a number without a layout file
    // must end in the same empty state as a missing name.
    const KORVA_PositionsObj unknownPicture(9999);
    EXPECT_TRUE(unknownPicture.getPositions().empty());
}

}  // namespace
