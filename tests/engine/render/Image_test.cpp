/** @file Image_test.cpp Decoding, encoding and bad input of Image. */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream file(std::string(MOONFABLE_TEST_FIXTURES "/images/") + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// An 8x6 colour JPEG with the usual four Huffman tables and two quantization tables.
std::vector<uint8_t> smallJpeg() {
    return fixture("small.jpg");
}

/// Offset of the first segment with this marker, or npos.
size_t findMarker(const std::vector<uint8_t>& bytes, uint8_t marker) {
    const uint8_t pattern[] = {0xFF, marker};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

/// A Huffman table segment whose sixteen counts add up to far more than 256 codes.
std::vector<uint8_t> oversizedHuffmanTable() {
    std::vector<uint8_t> segment = {0xFF, 0xC4, 0x00, 0x13, 0x00};
    for (int i = 0; i < 16; ++i) segment.push_back(0xFF);
    return segment;
}

/// 16x16 pixels in four 8x8 quadrants, red, green, blue and white, as RGB samples.
const Color4B kQuadrants[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
constexpr int kQuadrantSide = 16;

Color4B quadrantAt(int x, int y) {
    return kQuadrants[(y >= kQuadrantSide / 2 ? 2 : 0) + (x >= kQuadrantSide / 2 ? 1 : 0)];
}

struct JpegLayout {
    const char* what;
    J_COLOR_SPACE input;   // the samples handed to libjpeg
    J_COLOR_SPACE stored;  // the colour space of the file
    bool progressive;
};

/// The four quadrants written by libjpeg's own compressor in `layout`. CMYK samples follow the
/// inverted convention of the Adobe marker libjpeg writes with them: cyan stored as red light.
std::vector<uint8_t> quadrantsJpeg(const JpegLayout& layout, const jpeg_scan_info* scans = nullptr,
                                   int scanCount = 0) {
    const int components = layout.input == JCS_GRAYSCALE ? 1 : layout.input == JCS_CMYK ? 4 : 3;
    std::vector<uint8_t> samples;
    for (int y = 0; y < kQuadrantSide; ++y) {
        for (int x = 0; x < kQuadrantSide; ++x) {
            const Color4B c = quadrantAt(x, y);
            if (components == 1) samples.push_back(static_cast<uint8_t>((c.r + c.g + c.b) / 3));
            if (components >= 3) samples.insert(samples.end(), {c.r, c.g, c.b});
            if (components == 4) samples.push_back(255);
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = kQuadrantSide;
    info.image_height = kQuadrantSide;
    info.input_components = components;
    info.in_color_space = layout.input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, layout.stored);
    jpeg_set_quality(&info, 95, TRUE);
    if (layout.progressive) jpeg_simple_progression(&info);
    if (scans) {
        info.scan_info = scans;
        info.num_scans = scanCount;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = samples.data() + static_cast<size_t>(info.next_scanline) * kQuadrantSide * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return bytes;
}

void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(
        png, static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

/// A whole, valid RGBA PNG of transparent black, however large, in about a thousandth of its
/// decoded size. After a full flush deflate starts afresh, so every equal run of blank rows
/// compresses to the same bytes: one run is compressed and repeated, and the checksum of all those
/// zeros is worked out (Adler-32 of n zero bytes is n mod 65521 in the high half, 1 in the low).
std::vector<uint8_t> blankPng(uint32_t width, uint32_t height) {
    constexpr uint32_t kRowsPerRun = 64;
    const size_t rowBytes = 1 + static_cast<size_t>(width) * 4;  // filter byte, then RGBA
    const std::vector<uint8_t> run(rowBytes * kRowsPerRun, 0);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<uint8_t> out(deflateBound(&z, run.size()) + 64);
    const auto compress = [&](const uint8_t* in, size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(size);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        return std::vector<uint8_t>(out.data(), z.next_out);
    };
    std::vector<uint8_t> idat = compress(run.data(), run.size(), Z_FULL_FLUSH);  // with the zlib header
    const std::vector<uint8_t> repeat = compress(run.data(), run.size(), Z_FULL_FLUSH);
    for (uint32_t rows = 2 * kRowsPerRun; rows < height; rows += kRowsPerRun)
        idat.insert(idat.end(), repeat.begin(), repeat.end());
    const uint32_t tailRows = height % kRowsPerRun == 0 ? kRowsPerRun : height % kRowsPerRun;
    const std::vector<uint8_t> tail = compress(run.data(), rowBytes * tailRows, Z_FINISH);
    deflateEnd(&z);
    if (height <= kRowsPerRun) return {};  // the runs above assume more than one
    idat.insert(idat.end(), tail.begin(), tail.end() - 4);
    const uint64_t zeros = static_cast<uint64_t>(rowBytes) * height;
    appendBigEndian(idat, static_cast<uint32_t>((zeros % 65521) << 16 | 1));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    return png;
}

long residentKilobytes() {
    long pages = 0;
    long resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/// Decodes `bytes` in a child process, whose peak resident memory starts near its size at the
/// fork; returns how far that peak rose while decoding (in kilobytes), and whether the decode
/// succeeded, or -1 when the child failed.
long peakGrowthOfDecoding(const std::vector<uint8_t>& bytes, bool& decoded) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const long before = residentKilobytes();
        Image image;
        const bool ok = image.initWithImageData(bytes.data(), bytes.size());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long growth = usage.ru_maxrss - before;
        const bool sent = write(channel[1], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth);
        _exit(!sent ? 12 : ok ? 10 : 11);
    }
    close(channel[1]);
    long growth = -1;
    if (child < 0 || read(channel[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth))
        growth = -1;
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 12)
        return -1;
    decoded = WEXITSTATUS(status) == 10;
    return growth;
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

TEST(Image, JpegsOfEveryColourLayoutDecodeToTheirColours) {
    const JpegLayout layouts[] = {
        {"YCbCr, subsampled chroma", JCS_RGB, JCS_YCbCr, false},
        {"YCbCr, progressive", JCS_RGB, JCS_YCbCr, true},
        {"RGB without a colour transform", JCS_RGB, JCS_RGB, false},
        {"greyscale", JCS_GRAYSCALE, JCS_GRAYSCALE, false},
        {"Adobe CMYK", JCS_CMYK, JCS_CMYK, false},
        {"Adobe YCCK, progressive", JCS_CMYK, JCS_YCCK, true},
    };
    constexpr int kTolerance = 16;  // the compression's own error at quality 95, away from edges
    for (const JpegLayout& layout : layouts) {
        const std::vector<uint8_t> jpeg = quadrantsJpeg(layout);
        int width = 0;
        int height = 0;
        ASSERT_TRUE(Image::readSize(jpeg.data(), jpeg.size(), width, height)) << layout.what;
        EXPECT_EQ(width, kQuadrantSide) << layout.what;
        Image image;
        ASSERT_TRUE(image.initWithImageData(jpeg.data(), jpeg.size())) << layout.what;
        ASSERT_EQ(image.getWidth(), kQuadrantSide);
        ASSERT_EQ(image.getHeight(), kQuadrantSide);
        EXPECT_FALSE(image.hasAlpha()) << layout.what;
        for (const int y : {3, 12}) {
            for (const int x : {3, 12}) {
                Color4B want = quadrantAt(x, y);
                if (layout.input == JCS_GRAYSCALE) {
                    const auto grey = static_cast<uint8_t>((want.r + want.g + want.b) / 3);
                    want = Color4B(grey, grey, grey, 255);
                }
                const Color4B got = image.getPixel(x, y);
                EXPECT_NEAR(got.r, want.r, kTolerance) << layout.what << " at " << x << "," << y;
                EXPECT_NEAR(got.g, want.g, kTolerance) << layout.what << " at " << x << "," << y;
                EXPECT_NEAR(got.b, want.b, kTolerance) << layout.what << " at " << x << "," << y;
                EXPECT_EQ(got.a, 255) << layout.what;
            }
        }
    }
}

TEST(Image, AJpegNamingAQuantizationTableItNeverDefinedIsRefused) {
    // One grey component whose frame names table 1 where only table 0 exists: a decoder that
    // trusted the frame would multiply by memory it never set.
    std::vector<uint8_t> bytes = fixture("undefined-quantization-table.jpg");
    const size_t frame = findMarker(bytes, 0xC0);
    ASSERT_NE(frame, std::string::npos);
    constexpr size_t kFirstTableSelector = 12;  // marker, length, precision, size, count, id, sampling
    ASSERT_EQ(bytes[frame + kFirstTableSelector], 1);
    Image image;
    EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_FALSE(image.isValid());

    // Naming the table it defines, the same file decodes.
    bytes[frame + kFirstTableSelector] = 0;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getHeight(), 8);
}

TEST(Image, DamagedJpegsAreRefused) {
    const std::vector<uint8_t> good = smallJpeg();
    Image control;
    ASSERT_TRUE(control.initWithImageData(good.data(), good.size()));
    ASSERT_EQ(control.getWidth(), 8);

    const std::vector<uint8_t> table = oversizedHuffmanTable();
    std::vector<uint8_t> tooManyCodes = good;
    const size_t firstTable = findMarker(tooManyCodes, 0xC4);
    ASSERT_NE(firstTable, std::string::npos);
    std::copy(table.begin() + 4, table.end(),
              tooManyCodes.begin() + static_cast<std::ptrdiff_t>(firstTable + 4));
    // After the scan, where progressive files keep later tables.
    std::vector<uint8_t> tooManyCodesAfterScan = good;
    tooManyCodesAfterScan.insert(tooManyCodesAfterScan.end() - 2, table.begin(), table.end());
    // The third component's Huffman tables in the scan header: DC table 3 is never defined.
    std::vector<uint8_t> undefinedHuffman = good;
    const size_t scan = findMarker(undefinedHuffman, 0xDA);
    ASSERT_NE(scan, std::string::npos);
    undefinedHuffman[scan + 5 + 2 * 2 + 1] = 0x31;
    std::vector<uint8_t> truncated = good;
    truncated.resize(scan + 20);
    const std::vector<uint8_t> tablesOnly(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(scan));

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a Huffman table of more than 256 codes", tooManyCodes},
        {"the same after the scan", tooManyCodesAfterScan},
        {"a scan naming a Huffman table never defined", undefinedHuffman},
        {"a scan that ends inside a coefficient's bits", fixture("scan-ends-inside-a-coefficient.jpg")},
        {"a file cut short inside its scan", truncated},
        {"a frame with no scan", tablesOnly},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        Image refused;
        EXPECT_FALSE(refused.initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(refused.isValid()) << c.what;
    }
}

TEST(Image, AProgressiveJpegOfMoreScansThanEncodersWriteIsRefused) {
    // DC first, then every AC coefficient of every component in a scan of its own: 190 scans,
    // each a pass over the whole picture.
    std::vector<jpeg_scan_info> scans;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int component = 0; component < 3; ++component) {
        for (int k = 1; k < 64; ++k) scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
    }
    const JpegLayout layout = {"many scans", JCS_RGB, JCS_YCbCr, false};
    const std::vector<uint8_t> many = quadrantsJpeg(layout, scans.data(), static_cast<int>(scans.size()));
    Image image;
    EXPECT_FALSE(image.initWithImageData(many.data(), many.size()));
    const std::vector<uint8_t> usual = quadrantsJpeg({"usual scans", JCS_RGB, JCS_YCbCr, true});
    EXPECT_TRUE(image.initWithImageData(usual.data(), usual.size()));
}

TEST(Image, APictureBeyondTheLimitsIsRefusedBeforeAnyLargeAllocation) {
    // A real, whole picture: decoded it would take 1 GiB.
    const std::vector<uint8_t> huge = blankPng(16384, 16384);
    ASSERT_LT(huge.size(), 2u << 20);
    // Within the side limit but over the pixel count.
    const std::vector<uint8_t> tooManyPixels = blankPng(Image::kMaxSide, Image::kMaxSide);
    // A JPEG frame that states 16384 pixels a side.
    std::vector<uint8_t> hugeJpeg = smallJpeg();
    const size_t frame = findMarker(hugeJpeg, 0xC0);
    ASSERT_NE(frame, std::string::npos);
    const uint8_t side[] = {0x40, 0x00, 0x40, 0x00};  // height, then width, big-endian
    std::copy(std::begin(side), std::end(side), hugeJpeg.begin() + static_cast<std::ptrdiff_t>(frame + 5));

    constexpr long kMostGrowthKilobytes = 32 * 1024;
    for (const std::vector<uint8_t>* bytes :
         {&huge, &tooManyPixels, static_cast<const std::vector<uint8_t>*>(&hugeJpeg)}) {
        int width = 0;
        int height = 0;
        EXPECT_FALSE(Image::readSize(bytes->data(), bytes->size(), width, height));
        bool decoded = true;
        const long growth = peakGrowthOfDecoding(*bytes, decoded);
        ASSERT_GE(growth, 0) << "the decoding child failed";
        EXPECT_FALSE(decoded);
        EXPECT_LT(growth, kMostGrowthKilobytes);
    }

    // The same kind of file within the limits decodes: the refusal was its size.
    const std::vector<uint8_t> allowed = blankPng(2048, 2048);
    Image image;
    ASSERT_TRUE(image.initWithImageData(allowed.data(), allowed.size()));
    EXPECT_EQ(image.getWidth(), 2048);
    EXPECT_EQ(image.getPixel(2047, 2047), Color4B(0, 0, 0, 0));
}
