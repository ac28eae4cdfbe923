/** @file Image_test.cpp Decoding, encoding and bad input of Image. */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using engine::Color4B;
using engine::Image;

namespace {
// Checks that Image keeps pixels intact through PNG encoding and files, and that damaged PNG and
// JPEG bytes are refused by isSafeToDecode as well as by initWithImageData. The last four tests
// take a good picture, either one made here and encoded or the JPEG fixture, change or insert a
// few bytes at known offsets, and expect a refusal. The helper starts from an image without source
// pixels and sets them one by one; red follows the column, green the row, and alpha is partial, so
// swapped rows, swapped columns or lost alpha show up in a comparison.
void fillChecker(Image& image, int w, int h) {
    image.initWithRawData(nullptr, w, h, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y,
                           Color4B(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40),
                                   (x + y) % 2 ? 255 : 0, static_cast<uint8_t>(50 + x + y)));
        }
    }
}

/// An 8x6 colour JPEG with the usual four Huffman tables.
std::vector<uint8_t> smallJpeg() {
    // An empty result means the fixture could not be opened; the callers assert that the good
    // bytes are accepted before they alter them.
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(MOONFABLE_TEST_FIXTURES "/images/small.jpg", "rb");
    if (file == nullptr) return bytes;
    // The variable is an int because fgetc returns bytes as 0 to 255 and EOF as a negative value;
    // in a narrower type a 0xFF byte could pass for the end.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    return bytes;
}

/// A Huffman table segment whose sixteen counts add up to far more than 256 codes.
std::vector<uint8_t> oversizedHuffmanTable() {
    // The length 0x0013 is 19: two length bytes, one byte for table class and number, and sixteen
    // counts. The counts add up to 16 * 255 = 4080 codes, and no symbols follow them.
    std::vector<uint8_t> segment = {0xFF, 0xC4, 0x00, 0x13, 0x00};
    for (int i = 0; i < 16; ++i) segment.push_back(0xFF);
    return segment;
}
}  // namespace

TEST(Image, PngRoundTripKeepsEveryPixelAndTheTopRowFirst) {
    Image source;
    // Width and height differ, so exchanging them anywhere on the way would fail the size checks.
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
    // Equal lengths are asserted first so that memcmp cannot read past the shorter buffer.
    ASSERT_EQ(reloaded.getDataLen(), source.getDataLen());
    EXPECT_EQ(0, memcmp(reloaded.getData(), source.getData(), source.getDataLen()));
    std::remove(path.c_str());
}

TEST(Image, BadInputIsRefusedWithoutCrashing) {
    Image source;
    fillChecker(source, 8, 8);
    // Half the file still starts like a PNG but has lost its closing chunk.
    std::vector<uint8_t> truncated = source.encodePng();
    truncated.resize(truncated.size() / 2);
    // The first four bytes match the PNG signature and the rest do not, so a check of the opening
    // letters would not be enough.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};

    // One object takes the failed loads in turn, and the checks at the end require that none of
    // them left it half filled.
    Image image;
    EXPECT_FALSE(image.initWithImageData(truncated.data(), truncated.size()));
    EXPECT_FALSE(image.initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    EXPECT_FALSE(image.initWithImageFile("/nonexistent/picture.png"));
    EXPECT_FALSE(image.initWithRawData(nullptr, 0, 10));
    EXPECT_EQ(Image::createWithImageFile("/nonexistent/picture.png"), nullptr);
    EXPECT_FALSE(image.isValid());
    // An image without pixels answers with an empty encoding and transparent black instead of
    // reading memory it does not have.
    EXPECT_TRUE(image.encodePng().empty());
    EXPECT_EQ(image.getPixel(0, 0), Color4B(0, 0, 0, 0));
}

TEST(Image, HuffmanTablesWithTooManyCodesAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> good = smallJpeg();
    Image image;
    // The untouched file has to pass first, or the refusals below would say nothing about the
    // altered tables.
    ASSERT_TRUE(Image::isSafeToDecode(good.data(), good.size()));
    ASSERT_TRUE(image.initWithImageData(good.data(), good.size()));
    EXPECT_EQ(image.getWidth(), 8);

    // In place of the file's first table, and after the scan, where progressive files keep theirs.
    const std::vector<uint8_t> table = oversizedHuffmanTable();
    const std::vector<uint8_t> marker = {0xFF, 0xC4};
    std::vector<uint8_t> header = good;
    const auto first = std::search(header.begin(), header.end(), marker.begin(), marker.end());
    ASSERT_NE(first, header.end());
    // Skipping four bytes leaves the file's own marker and segment length in place. The 17 bytes
    // copied are the table's class and number and its sixteen counts.
    std::copy(table.begin() + 4, table.end(), first + 4);
    std::vector<uint8_t> afterScan = good;
    // The last two bytes are the end-of-image marker, so the table goes in just ahead of them.
    afterScan.insert(afterScan.end() - 2, table.begin(), table.end());
    // Behind fill bytes and a stray 0xFF 0x00 after the scan, where the decoder still finds it.
    std::vector<uint8_t> afterStray = good;
    afterStray.insert(afterStray.end() - 2, table.begin(), table.end());
    const std::vector<uint8_t> stray = {0xFF, 0xFF, 0xFF, 0x00, 0x00};
    // The table is already in place, so stepping back over the two marker bytes and the table's 21
    // bytes puts the stray bytes directly in front of it.
    afterStray.insert(afterStray.end() - 2 - static_cast<std::ptrdiff_t>(table.size()), stray.begin(),
                      stray.end());

    for (const std::vector<uint8_t>* bad : {&header, &afterScan, &afterStray}) {
        Image refused;
        EXPECT_FALSE(Image::isSafeToDecode(bad->data(), bad->size()));
        EXPECT_FALSE(refused.initWithImageData(bad->data(), bad->size()));
        EXPECT_FALSE(refused.isValid());
    }
}

TEST(Image, AScanNamingAHuffmanTableNoSegmentDefinedIsRefusedBeforeDecoding) {
    const std::vector<uint8_t> good = smallJpeg();
    ASSERT_TRUE(Image::isSafeToDecode(good.data(), good.size()));
    // This marker opens the scan header, which names the Huffman tables used by the components.
    const uint8_t kScan[] = {0xFF, 0xDA};
    const auto scan = std::search(good.begin(), good.end(), std::begin(kScan), std::end(kScan));
    ASSERT_NE(scan, good.end());
    // Two marker bytes and two length bytes come before the component count, hence index 4.
    const size_t components = scan[4];
    ASSERT_EQ(components, 3u);
    // The table selectors of the third component: DC table 3 and AC table 2 are never defined.
    for (const uint8_t selectors : {uint8_t{0x31}, uint8_t{0x12}, uint8_t{0xF1}}) {
        std::vector<uint8_t> bad = good;
        // From offset 5 a component takes two bytes, its id and its selectors, so the third one's
        // selectors lie at 5 + 4 + 1 = 10. The high half names the DC table and the low half the
        // AC table: 0x31 is DC 3 with AC 1, 0x12 is DC 1 with AC 2, and 0xF1 asks for DC 15,
        // beyond the four possible. The position is taken as an index because the iterator belongs
        // to another vector.
        bad[static_cast<size_t>(scan - good.begin()) + 5 + 2 * 2 + 1] = selectors;
        Image refused;
        EXPECT_FALSE(Image::isSafeToDecode(bad.data(), bad.size())) << int{selectors};
        EXPECT_FALSE(refused.initWithImageData(bad.data(), bad.size())) << int{selectors};
    }
}

TEST(Image, AFewBytesClaimingGigabytesAreRefusedBeforeDecoding) {
    Image source;
    fillChecker(source, 8, 8);
    const std::vector<uint8_t> png = source.encodePng();
    // The 8 signature bytes and the header chunk's length and type, 4 bytes each, come first: 8 +
    // 4 + 4 = 16.
    constexpr size_t kWidthAt = 16;       // in the header chunk, big-endian
    // The header chunk holds 13 bytes of data and a 4-byte checksum after offset 16, so the next
    // chunk starts at 16 + 13 + 4 = 33.
    constexpr size_t kDataLengthAt = 33;  // the compressed-data chunk that follows the header
    ASSERT_GT(png.size(), kDataLengthAt + 8);
    // Confirms the offset before anything is overwritten: a chunk's type follows its 4-byte
    // length.
    ASSERT_EQ(std::string(png.begin() + kDataLengthAt + 4, png.begin() + kDataLengthAt + 8), "IDAT");
    // The values are big-endian: 0x4E20 is 20000, and 0x7FFFFFF0 lies just below 2^31.
    const struct {
        const char* what;
        size_t at;
        uint8_t bytes[4];
    } cases[] = {{"20000 pixels wide", kWidthAt, {0x00, 0x00, 0x4E, 0x20}},
                 {"2 GB of compressed data", kDataLengthAt, {0x7F, 0xFF, 0xFF, 0xF0}}};
    for (const auto& c : cases) {
        std::vector<uint8_t> claim = png;
        // Four bytes are replaced and none added, so the claim grows while the data stays as small
        // as before.
        std::copy(c.bytes, c.bytes + 4, claim.begin() + static_cast<std::ptrdiff_t>(c.at));
        Image image;
        EXPECT_FALSE(Image::isSafeToDecode(claim.data(), claim.size())) << c.what;
        EXPECT_FALSE(image.initWithImageData(claim.data(), claim.size())) << c.what;
    }
}

TEST(Image, AnEmptyFirstCompressedDataChunkIsRefusedBeforeDecoding) {
    Image source;
    fillChecker(source, 8, 8);
    const std::vector<uint8_t> png = source.encodePng();
    constexpr size_t kDataChunkAt = 33;  // the compressed-data chunk that follows the header
    ASSERT_EQ(std::string(png.begin() + kDataChunkAt + 4, png.begin() + kDataChunkAt + 8), "IDAT");
    // Length 0, "IDAT", and the chunk type's CRC-32 (the checksum of an empty chunk covers its type).
    const std::vector<uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    // Works on a fresh copy of the good file, so the two placements do not build on each other.
    const auto withEmptyChunkAt = [&](size_t at) {
        std::vector<uint8_t> bytes = png;
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), empty.begin(), empty.end());
        return bytes;
    };

    const std::vector<uint8_t> emptyFirst = withEmptyChunkAt(kDataChunkAt);
    Image refused;
    EXPECT_FALSE(Image::isSafeToDecode(emptyFirst.data(), emptyFirst.size()));
    EXPECT_FALSE(refused.initWithImageData(emptyFirst.data(), emptyFirst.size()));

    // After the data an empty chunk is harmless: the picture still decodes.
    const size_t dataLength = (static_cast<size_t>(png[kDataChunkAt + 2]) << 8) | png[kDataChunkAt + 3];
    // A chunk adds 12 bytes to its data, for length, type and checksum, so this is the first byte
    // after the compressed data.
    const std::vector<uint8_t> emptyAfter = withEmptyChunkAt(kDataChunkAt + 12 + dataLength);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(emptyAfter.data(), emptyAfter.size()));
    EXPECT_EQ(decoded.getPixel(3, 2), source.getPixel(3, 2));
}
