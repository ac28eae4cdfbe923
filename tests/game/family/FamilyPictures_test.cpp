/** @file FamilyPictures_test.cpp A family's pictures as the game keeps them: upright whatever way the
 * camera stored them, fitted to the game's picture size, refused with a reason and nothing kept
 * when they are no good, an outline for a line drawing, and all of a picture gone when removed. */
#include "game/family/FamilyPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "engine/render/Image.h"
#include "game/PuzzleProgress.h"
#include "game/content/KORVA_PictureFiles.h"
#include "tests/harness/LineArtDrawing.h"
#include "tests/harness/PhotoFiles.h"
#include "tests/harness/SceneTest.h"

using namespace moonfable::test;

namespace {

// Shared steps for the tests below: bytes go in through add(), which hands back the picture's key,
// and kept() or familyFiles() then look at what was stored. A key of 0 means the picture was
// refused.
class FamilyPicturesTest : public SceneTest {
protected:
    /// The picture kept under `key`, decoded.
    engine::RefPtr<engine::Image> kept(int key) {
        // The new image starts with one reference and the pointer takes a second, so release()
        // leaves the pointer as sole owner. Without it the image would outlive the test.
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        EXPECT_TRUE(image->initWithImageFile(FamilyPictures::pictureFile(key))) << key;
        return image;
    }
    // Runs the two stages on bytes in memory: prepare() works on the raw bytes and keep() stores
    // its result, giving the key, or reporting why not through `refusal`.
    int add(const std::vector<uint8_t>& bytes, FamilyPictures::Refusal& refusal) {
        return FamilyPictures::keep(FamilyPictures::prepare(bytes.data(), bytes.size()), refusal);
    }
    // For pictures that ought to be accepted. A refusal is recorded as a failure but does not stop
    // the test, so callers that go on to use the key check it against 0 first.
    int add(const std::vector<uint8_t>& bytes) {
        FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
        const int key = add(bytes, refusal);
        EXPECT_EQ(refusal, FamilyPictures::Refusal::None);
        return key;
    }
    /// The names of the files in the writable folder that belong to family pictures.
    std::vector<std::string> familyFiles() const {
        std::vector<std::string> names;
        // Looks at the top level of the folder only; files in folders below it are not seen.
        for (const auto& entry : std::filesystem::directory_iterator(scratch().path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind("Family_", 0) == 0) names.push_back(name);
        }
        return names;
    }
};

/// The colour of the upright markers' part under (x, y) of a w × h picture: r, b, g or w.
char markerAt(const engine::Image& image, float fx, float fy) {
    // fx and fy are fractions of the picture, from 0 up to but not including 1, so one call suits
    // any size. On a 1536 × 1152 picture (0.5, 0.1) reads pixel (768, 115).
    const engine::Color4B c =
        image.getPixel(static_cast<int>(fx * image.getWidth()), static_cast<int>(fy * image.getHeight()));
    // The limits leave room for colours shifted by JPEG and by scaling. A blend of two markers
    // falls through to '?', which matches no expected letter.
    if (c.r > 180 && c.g < 90 && c.b < 90) return 'r';
    if (c.b > 180 && c.r < 90 && c.g < 90) return 'b';
    if (c.g > 150 && c.r < 90 && c.b < 90) return 'g';
    if (c.r > 220 && c.g > 220 && c.b > 220) return 'w';
    return '?';
}

TEST_F(FamilyPicturesTest, APhotoStandsUprightWhicheverWayTheCameraStoredIt) {
    const Rgba upright = uprightMarkers(400, 300);
    // The eight values Exif defines. Even ones are written big-endian and odd ones little-endian,
    // so both byte orders go through the whole path.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Rgba stored = storedAsCamera(upright, orientation);
        const int key = add(withExifOrientation(jpegOf(stored), orientation, orientation % 2 == 0));
        ASSERT_NE(key, 0) << orientation;
        const auto picture = kept(key);
        // 400 × 300 grows by 3.84 to 1536 × 1152. Orientations 5 to 8 are stored as 300 × 400, so
        // fitting one without turning it would give 864 × 1152 instead.
        EXPECT_EQ(picture->getWidth(), 1536) << orientation;
        EXPECT_EQ(picture->getHeight(), 1152) << orientation;
        // Four different sides tell all eight orientations apart: a mirror image swaps green and
        // white, upside down swaps red and blue, and a quarter turn moves red off the top.
        EXPECT_EQ(markerAt(*picture, 0.5f, 0.1f), 'r') << "red on top, orientation " << orientation;
        EXPECT_EQ(markerAt(*picture, 0.5f, 0.9f), 'b') << "blue below, orientation " << orientation;
        EXPECT_EQ(markerAt(*picture, 0.08f, 0.5f), 'g') << "green on the left, orientation " << orientation;
        EXPECT_EQ(markerAt(*picture, 0.92f, 0.5f), 'w') << "orientation " << orientation;
    }
}

TEST_F(FamilyPicturesTest, PicturesAreFittedToTheGamesPictureSize) {
    struct Case {
        int width, height, fittedWidth, fittedHeight;
    };
    // The scale is the smaller of 1536 / width and 1152 / height, so the shape is kept and small
    // pictures grow. For 300 × 400 that is the smaller of 5.12 and 2.88, giving 864 × 1152; for
    // 2000 × 500 it is 0.768, giving 1536 × 384.
    for (const Case& c : {Case{4000, 3000, 1536, 1152}, Case{300, 400, 864, 1152}, Case{2000, 500, 1536, 384},
                          Case{64, 64, 1152, 1152}}) {
        const int key = add(pngOf(uprightMarkers(c.width, c.height)));
        ASSERT_NE(key, 0);
        const auto picture = kept(key);
        EXPECT_EQ(picture->getWidth(), c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(picture->getHeight(), c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(markerAt(*picture, 0.5f, 0.1f), 'r');
    }
    // Each picture was added under its own key and none took the place of another.
    EXPECT_EQ(FamilyPictures::keys().size(), 4u);
}

TEST_F(FamilyPicturesTest, AFileThatIsNoGoodIsRefusedWithAReasonAndNothingIsKept) {
    const std::vector<uint8_t> jpeg = jpegOf(uprightMarkers(400, 300));
    const std::string text = "Dear diary, today we went to the park.";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        FamilyPictures::Refusal refusal;
    };
    // One case for each reason. The two made by pngClaiming() differ only in the size they state,
    // so that size alone decides between TooLarge and Undecodable. 40 × 30 is too small, though 64
    // × 64 is accepted in the test above.
    const std::vector<Case> cases = {
        {"60 megapixels", pngClaiming(10000, 6000), FamilyPictures::Refusal::TooLarge},
        {"cut short",
         std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3)),
         FamilyPictures::Refusal::CutShort},
        {"no picture", std::vector<uint8_t>(text.begin(), text.end()), FamilyPictures::Refusal::NotAPicture},
        {"too small", pngOf(uprightMarkers(40, 30)), FamilyPictures::Refusal::TooSmall},
        {"no picture data", pngClaiming(300, 200), FamilyPictures::Refusal::Undecodable},
    };
    for (const Case& c : cases) {
        // The name does not begin with "Family_", so the incoming file itself is not counted by
        // familyFiles() at the end.
        const std::string path = scratch().file(std::string("incoming-") + c.name);
        ASSERT_TRUE(writeFile(path, c.bytes));
        FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
        EXPECT_EQ(FamilyPictures::addFile(path, refusal), 0) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        // Told in words, not by the key.
        const char* key = FamilyPictures::messageKeyFor(refusal);
        EXPECT_NE(std::string(KORVA_LocalizedString(key, "")), key) << c.name;
    }
    // Paths that give no file to read must come back as a plain 0 too, like bytes that are no
    // picture.
    FamilyPictures::Refusal refusal = FamilyPictures::Refusal::None;
    EXPECT_EQ(FamilyPictures::addFile(scratch().path(), refusal), 0) << "a folder";
    EXPECT_EQ(FamilyPictures::addFile(scratch().file("missing.jpg"), refusal), 0);
    EXPECT_EQ(refusal, FamilyPictures::Refusal::NotAPicture);
    // Looks in three places, the list of keys, the folder and the stored setting, because a
    // refused picture could leave a trace in one and not in the others.
    EXPECT_TRUE(FamilyPictures::keys().empty());
    EXPECT_TRUE(familyFiles().empty());
    EXPECT_EQ(settings_keys::readSetting(settings_keys::kFamilyPictures), "");
}

TEST_F(FamilyPicturesTest, ALineDrawingGetsAnOutlineAndAPhotoDoesNot) {
    // Drawn at the game's full picture size, so fitting does not scale it and the drawing's own
    // coordinates can be used on the outline.
    const LineArtDrawing drawing(1536, 1152, 4, 3, 3.0f, 90, {1, 2, 3, 4});
    Rgba lines{drawing.width(), drawing.height(), drawing.rgba()};
    const int drawn = add(pngOf(lines));
    const int photo = add(jpegOf(uprightMarkers(400, 300)));
    const int blank = add(pngOf(paintedRgba(200, 150, [](int, int) {
        return std::vector<uint8_t>{255, 255, 255, 255};
    })));
    ASSERT_NE(drawn, 0);
    EXPECT_EQ(FamilyPictures::outlineFile(photo), "");
    EXPECT_EQ(FamilyPictures::outlineFile(blank), "") << "a blank page is nothing to colour";
    ASSERT_NE(FamilyPictures::outlineFile(drawn), "");

    engine::RefPtr<engine::Image> outline(new engine::Image());
    outline->release();
    ASSERT_TRUE(outline->initWithImageFile(FamilyPictures::outlineFile(drawn)));
    // Equal widths confirm that no scaling took place, which the pixel positions below depend on.
    ASSERT_EQ(outline->getWidth(), drawing.width());
    int x = 0, y = 0;
    drawing.centreOf(0, x, y);
    EXPECT_EQ(outline->getPixel(x, y).a, 0) << "paper is clear";
    // Across the wall to the right of the first shape, away from its gap: its core as dark as the
    // grey ink over white.
    const LineArtDrawing::Shape& first = drawing.shapes()[0];
    // Shape edges are fractions of a pixel, so the wall may be centred slightly to either side of
    // this whole number.
    const int wallX = static_cast<int>(first.x1);
    y = static_cast<int>(first.y0 + (first.y1 - first.y0) / 4.0f);
    int darkest = 0;
    // Seven pixels across the wall take in its soft edges as well as its core. The highest alpha
    // among them is the core.
    for (int dx = -3; dx <= 3; ++dx) {
        const engine::Color4B wall = outline->getPixel(wallX + dx, y);
        // The outline's ink is black, and the darkness of a line is carried by alpha alone. That
        // holds for the clear pixels beside the wall too.
        EXPECT_EQ(wall.r, 0);
        darkest = std::max<int>(darkest, wall.a);
    }
    // Black at alpha 165 over white shows as 255 - 165 = 90, the grey the line was drawn in. Full
    // black would give 255 here.
    EXPECT_NEAR(darkest, 255 - 90, 4) << "a grey line keeps its tone";
}

TEST_F(FamilyPicturesTest, RemovingAPictureTakesItsFilesItsStarsAndItsPainting) {
    const int first = add(jpegOf(uprightMarkers(400, 300)));
    // The second picture stays to the end, to show that removal touches only the key it is given.
    const int second = add(jpegOf(uprightMarkers(300, 400)));
    ASSERT_NE(first, second);
    EXPECT_EQ(FamilyPictures::keys(), (std::vector<int>{first, second}));
    PuzzleProgress::markCompleted(first, KORVA_PuzzleSize::Easy);
    // A painting is stored apart from the picture's own files, so it is put in place by hand here
    // to see whether remove() finds it.
    const std::string painting =
        engine::FileUtils::sharedInstance().getWritableFilePath(picture_files::keptPainting(first));
    ASSERT_TRUE(writeFile(painting, pngOf(uprightMarkers(80, 60))));

    EXPECT_TRUE(FamilyPictures::remove(first));
    // The key is no longer known, so a second removal reports that there was nothing to remove.
    EXPECT_FALSE(FamilyPictures::remove(first));
    EXPECT_EQ(FamilyPictures::keys(), (std::vector<int>{second}));
    EXPECT_EQ(PuzzleProgress::completedCount(first), 0);
    EXPECT_FALSE(std::filesystem::exists(painting));
    EXPECT_FALSE(std::filesystem::exists(FamilyPictures::pictureFile(first)));
    EXPECT_TRUE(std::filesystem::exists(FamilyPictures::pictureFile(second)));
    // A number is never given twice: a painting or stars left anywhere cannot pass to a new picture.
    EXPECT_GT(add(jpegOf(uprightMarkers(400, 300))), second);
}

TEST_F(FamilyPicturesTest, ADamagedListKeepsTheEntriesItCanRead) {
    // Kept: 1003 and 1001, in the order listed and not sorted. Dropped: the word, the empty entry,
    // the repeated 1003, 7, a number too big for a 32-bit int, and 1002x, which is not read as
    // 1002 despite its leading digits. No picture files are written here, so the list alone
    // decides.
    settings_keys::writeSetting(settings_keys::kFamilyPictures,
                                std::string("1003,abc,,1001,1003,7,99999999999,1002x"));
    EXPECT_EQ(FamilyPictures::keys(), (std::vector<int>{1003, 1001}));
}

}  // namespace
