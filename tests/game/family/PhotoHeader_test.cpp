/** @file PhotoHeader_test.cpp What a picture file's first bytes say: its kind and size, which way up
 * a camera took it (read safely from any Exif block), and whether the file was cut short. */
#include "game/family/PhotoHeader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/PhotoFiles.h"

using namespace moonfable::test;

namespace {

// The sides differ, so a width and height that were swapped would show.
std::vector<uint8_t> smallJpeg() {
    return jpegOf(uprightMarkers(120, 80));
}

// Callers often pass a temporary that is gone before the fields are checked, so what the header
// reports must not depend on the bytes staying alive.
PhotoHeader headerOf(const std::vector<uint8_t>& bytes) {
    return PhotoHeader::read(bytes.data(), bytes.size());
}

TEST(PhotoHeader, ReadsTheKindAndSizeOfCompleteFiles) {
    const PhotoHeader jpeg = headerOf(smallJpeg());
    EXPECT_EQ(jpeg.format, PhotoHeader::Format::Jpeg);
    EXPECT_EQ(jpeg.width, 120);
    EXPECT_EQ(jpeg.height, 80);
    // No orientation was written into this file, and a picture that states none counts as upright.
    EXPECT_EQ(jpeg.orientation, PhotoHeader::kUpright);
    EXPECT_TRUE(jpeg.complete);

    const PhotoHeader png = headerOf(pngOf(uprightMarkers(33, 70)));
    EXPECT_EQ(png.format, PhotoHeader::Format::Png);
    EXPECT_EQ(png.width, 33);
    EXPECT_EQ(png.height, 70);
    EXPECT_TRUE(png.complete);

    // A header states what it likes: 60 megapixels in a few dozen bytes.
    const PhotoHeader claimed = headerOf(pngClaiming(10000, 6000));
    EXPECT_EQ(claimed.format, PhotoHeader::Format::Png);
    EXPECT_EQ(claimed.pixels(), int64_t{60'000'000});
}

TEST(PhotoHeader, FindsEveryCameraOrientationInEitherByteOrder) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // MM marks a big-endian Exif block and II a little-endian one. The same number is stored
        // with its bytes swapped, so reading with the wrong order would not find it.
        for (const bool bigEndian : {true, false}) {
            const PhotoHeader header = headerOf(withExifOrientation(smallJpeg(), orientation, bigEndian));
            EXPECT_EQ(header.orientation, orientation) << (bigEndian ? "MM " : "II ") << orientation;
            // Orientations 5 to 8 involve a quarter turn, so the stored 120 × 80 stands 80 wide
            // once upright. 1 to 4 only flip or turn it half round, and the width stays 120.
            EXPECT_EQ(header.turnsSideways(), orientation >= 5);
            EXPECT_EQ(header.uprightWidth(), orientation >= 5 ? 80 : 120);
            // The added Exif block must not upset the search for the end of the file.
            EXPECT_TRUE(header.complete);
        }
    }
}

TEST(PhotoHeader, ADamagedExifBlockReadsAsUprightAndNeverPastItsEnd) {
    struct Case {
        const char* name;
        // The block from its byte order mark onwards, which is the form orientationInExif() takes.
        std::vector<uint8_t> tiff;
    };
    // A block is a byte order mark, the number 42, a four-byte offset to the directory, then an
    // entry count and twelve-byte entries. Each case spoils one of these. The offset 0xfffffff0
    // would wrap to 0 if 16 were added in 32 bits, and so pass a careless bounds check. The entry
    // that is not a short holds 6 where a short would be, so a reader that ignored the type would
    // turn the picture.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"no byte order", {'X', 'X', 0, 42, 0, 0, 0, 8}},
        {"wrong magic", {'M', 'M', 0, 43, 0, 0, 0, 8}},
        {"directory past the end", {'M', 'M', 0, 42, 0xff, 0xff, 0xff, 0xf0}},
        {"directory at the very end", {'M', 'M', 0, 42, 0, 0, 0, 8}},
        // Claims 65535 entries with room for none.
        {"entries past the end", {'M', 'M', 0, 42, 0, 0, 0, 8, 0xff, 0xff, 0x01, 0x12}},
        {"orientation not a short",
         {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 4, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0}},
        {"orientation 9",
         {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 0}},
        {"orientation 0",
         {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PhotoHeader header = headerOf(withExifBlock(smallJpeg(), c.tiff));
        // Damage in the Exif block costs only the orientation; the file is still known as a JPEG.
        EXPECT_EQ(header.format, PhotoHeader::Format::Jpeg) << c.name;
        EXPECT_EQ(header.orientation, PhotoHeader::kUpright) << c.name;
        // Read again without the JPEG around it: here nothing follows the block, so a read past
        // its end leaves the vector instead of landing in more picture data. For the empty case
        // the pointer may be null.
        EXPECT_EQ(PhotoHeader::orientationInExif(c.tiff.data(), c.tiff.size()), PhotoHeader::kUpright)
            << c.name;
    }
}

TEST(PhotoHeader, TellsAFileCutShortAndOneThatIsNoPicture) {
    const std::vector<uint8_t> jpeg = smallJpeg();
    const std::vector<uint8_t> png = pngOf(uprightMarkers(120, 80));
    // Half the file loses picture data, while two bytes less loses only the marker that ends a
    // JPEG.
    for (const size_t keep : {jpeg.size() / 2, jpeg.size() - 2}) {
        const std::vector<uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<long>(keep));
        const PhotoHeader header = headerOf(cut);
        // The kind is still known, which lets a file cut short be told from one that was never a
        // picture.
        EXPECT_EQ(header.format, PhotoHeader::Format::Jpeg) << keep;
        EXPECT_FALSE(header.complete) << keep;
    }
    const std::vector<uint8_t> cutPng(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_FALSE(headerOf(cutPng).complete);
    // Cut inside the header itself: not even a size.
    EXPECT_EQ(headerOf(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20)).format,
              PhotoHeader::Format::None);
    // A PNG's signature, chunk length, chunk type and width fill exactly 20 bytes, so the height
    // is missing and no size can be given.
    EXPECT_EQ(headerOf(std::vector<uint8_t>(png.begin(), png.begin() + 20)).format,
              PhotoHeader::Format::None);

    const std::string text = "Grocery list: milk, eggs, bread.";
    EXPECT_EQ(PhotoHeader::read(reinterpret_cast<const uint8_t*>(text.data()), text.size()).format,
              PhotoHeader::Format::None);
    // Null with a length of zero is a valid call and gives no format.
    EXPECT_EQ(PhotoHeader::read(nullptr, 0).format, PhotoHeader::Format::None);
}

}  // namespace
