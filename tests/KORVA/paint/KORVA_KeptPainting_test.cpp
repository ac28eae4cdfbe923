/** @file KORVA_KeptPainting_test.cpp The kept painting's file, on real files: written whole, read
 * back, a file of the older window-sized kind fitted onto the picture and written anew, and every
 * kind of bad file set aside before anything replaces it, a huge one without being decoded. */
#include "KORVA/paint/KORVA_KeptPainting.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestImages.h"

using engine::Color4B;

namespace {

constexpr const char* kName = "Painting_4.png";
constexpr int kWidth = 96;
constexpr int kHeight = 72;
const Color4B kRed(220, 20, 20, 255);
const Color4B kClear(0, 0, 0, 0);

class KORVA_KeptPaintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_folder.path().empty());
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
    }
    void TearDown() override { engine::FileUtils::sharedInstance().setWritablePath(""); }

    std::string path() const { return m_folder.file(kName); }
    std::string aside() const { return path() + KORVA_KeptPainting::kDamagedSuffix; }
    static std::vector<uint8_t> bytesOf(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    ScratchFolder m_folder;
};

/// A painting of the test picture's size: red in its left half.
engine::Image* leftHalfRed(int width = kWidth, int height = kHeight) {
    return moonfable::test::paintedImage(width, height,
                                         [width](int x, int) { return x < width / 2 ? kRed : kClear; });
}

/// The PNG chunk `type` around `data`, with its length and CRC.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    const auto be32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
    };
    be32(static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

/// A whole, valid RGBA PNG of `side` × `side` transparent pixels: a megabyte on disk that a decoder
/// would make a gigabyte of.
std::vector<uint8_t> hugeBlankPng(uint32_t side) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    for (int i = 0; i < 2; ++i) {
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(side >> shift));
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    z_stream z{};
    // Runs of zeros: the run-length strategy packs a gigabyte into a megabyte in a second.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE);
    const std::vector<uint8_t> row(1 + static_cast<size_t>(side) * 4, 0);
    std::vector<uint8_t> packed;
    std::vector<uint8_t> buffer(1 << 16);
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && z.avail_in > 0));
    }
    deflateEnd(&z);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

/// One "VmHWM:" / "VmRSS:" figure of the process, in megabytes; -1 when the system has none.
long statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string key = field;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size())) / 1024;  // kilobytes
    }
    return -1;
}

/// Starts the process's peak resident memory afresh at what it holds now (Linux: clear_refs 5),
/// so what earlier tests in this process took, or a sanitizer still holds, does not count.
/// Returns what it holds now in megabytes, or 0 when the peak cannot be restarted.
long restartPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    const long now = statusMegabytes("VmRSS:");
    return refs && now >= 0 ? now : 0;
}

/// The process's peak resident memory since it started or restartPeak() last ran, in megabytes.
long peakMegabytes() {
    const long peak = statusMegabytes("VmHWM:");
    if (peak >= 0) return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

TEST_F(KORVA_KeptPaintingTest, APaintingWrittenIsReadBackAsItWasAndRemovedByEraseAll) {
    const KORVA_KeptPainting kept(kName);
    EXPECT_FALSE(kept.exists());
    EXPECT_EQ(kept.read(kWidth, kHeight).found, KORVA_KeptPainting::Found::None);
    const engine::RefPtr<engine::Image> painting(leftHalfRed());
    ASSERT_TRUE(kept.write(*painting));
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp")) << "written whole, then renamed";
    int width = 0, height = 0;
    ASSERT_TRUE(KORVA_KeptPainting::readPngSize(path(), width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);

    const KORVA_KeptPainting::Reading reading = kept.read(kWidth, kHeight);
    ASSERT_EQ(reading.found, KORVA_KeptPainting::Found::Picture);
    EXPECT_EQ(std::vector<uint8_t>(reading.painting->getData(),
                                   reading.painting->getData() + reading.painting->getDataLen()),
              std::vector<uint8_t>(painting->getData(), painting->getData() + painting->getDataLen()));
    EXPECT_TRUE(kept.remove());
    EXPECT_FALSE(kept.exists());
    EXPECT_TRUE(kept.remove()) << "nothing left to remove is no failure";
}

TEST_F(KORVA_KeptPaintingTest, AnOldWindowSizedFileIsFittedByTheOldFrameAndWrittenAnewOnce) {
    // The older game kept the whole window: a 300 × 200 window with the picture drawn at half its
    // size, its lower-left corner at (60, 40). The picture's left half was red.
    const engine::Rect frame(60.0f, 40.0f, kWidth / 2.0f, kHeight / 2.0f);
    const engine::RefPtr<engine::Image> window(
        moonfable::test::paintedImage(300, 200, [&frame](int x, int row) {
            const float up = 200.0f - row - 0.5f;
            const bool inPicture =
                x >= frame.getMinX() && x < frame.getMaxX() && up >= frame.getMinY() && up < frame.getMaxY();
            return inPicture && x < frame.getMidX() ? kRed : kClear;
        }));
    ASSERT_TRUE(window->saveToFile(path()));
    const KORVA_KeptPainting kept(kName);
    int asked = 0;
    const auto oldFrame = [&asked, &frame](const engine::Size& size) {
        ++asked;
        EXPECT_EQ(size, engine::Size(300, 200)) << "the old file's size is the window it came from";
        return frame;
    };

    const KORVA_KeptPainting::Reading reading = kept.read(kWidth, kHeight, oldFrame);
    ASSERT_EQ(reading.found, KORVA_KeptPainting::Found::Fitted);
    ASSERT_EQ(reading.painting->getWidth(), kWidth);
    ASSERT_EQ(reading.painting->getHeight(), kHeight);
    // Away from the half's edge, where the window's coarser pixels blend, the halves are exact.
    for (const int row : {2, kHeight / 2, kHeight - 3}) {
        EXPECT_EQ(reading.painting->getPixel(4, row), kRed) << row;
        EXPECT_EQ(reading.painting->getPixel(kWidth / 2 - 4, row), kRed) << row;
        EXPECT_EQ(reading.painting->getPixel(kWidth / 2 + 4, row).a, 0) << row;
        EXPECT_EQ(reading.painting->getPixel(kWidth - 3, row).a, 0) << row;
    }
    int width = 0, height = 0;
    ASSERT_TRUE(KORVA_KeptPainting::readPngSize(path(), width, height));
    EXPECT_EQ(width, kWidth) << "written anew in the picture's pixels";
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(kept.read(kWidth, kHeight, oldFrame).found, KORVA_KeptPainting::Found::Picture);
    EXPECT_EQ(asked, 1) << "read once as an old file";
}

TEST_F(KORVA_KeptPaintingTest, EveryKindOfBadFileIsSetAsideWhole) {
    const std::vector<uint8_t> picture = [] {
        const engine::RefPtr<engine::Image> image(leftHalfRed());
        return image->encodePng();
    }();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cutShort(picture.begin(), picture.begin() + static_cast<long>(picture.size() / 2));
    std::vector<uint8_t> wrongSize = [] {
        const engine::RefPtr<engine::Image> image(leftHalfRed(kWidth + 1, kHeight));
        return image->encodePng();
    }();
    const std::vector<Case> cases = {
        {"not a picture", {'n', 'o', 't', ' ', 'p', 'n', 'g'}},
        {"an empty file", {}},
        {"a header and no more", std::vector<uint8_t>(picture.begin(), picture.begin() + 24)},
        {"cut short", cutShort},
        {"another picture's size, with no old frame to place it", wrongSize},
    };
    const KORVA_KeptPainting kept(kName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(path(), c.bytes);
        const KORVA_KeptPainting::Reading reading = kept.read(kWidth, kHeight);
        EXPECT_EQ(reading.found, KORVA_KeptPainting::Found::Damaged);
        EXPECT_FALSE(reading.painting);
        EXPECT_FALSE(kept.exists()) << "out of the way of the next painting";
        EXPECT_EQ(bytesOf(aside()), c.bytes) << "one copy, the newest bad one";
    }
}

TEST_F(KORVA_KeptPaintingTest, SomethingThatIsNoFileAtThePaintingsNameIsSetAsideWithoutBeingRead) {
    // A pipe would hold a reader for ever, a folder cannot be read at all.
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    const KORVA_KeptPainting kept(kName);
    EXPECT_EQ(kept.read(kWidth, kHeight).found, KORVA_KeptPainting::Found::Damaged);
    struct stat info {};
    ASSERT_EQ(::lstat(aside().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    std::filesystem::remove(aside());
    std::filesystem::create_directory(path());
    EXPECT_EQ(kept.read(kWidth, kHeight).found, KORVA_KeptPainting::Found::Damaged);
    EXPECT_TRUE(std::filesystem::is_directory(aside()));
}

TEST_F(KORVA_KeptPaintingTest, AHugePaintingIsRefusedFromItsHeaderWithoutALargeAllocation) {
    const std::vector<uint8_t> huge = hugeBlankPng(16384);
    ASSERT_LT(huge.size(), size_t{2} << 20) << "a megabyte or so on disk";
    put(path(), huge);
    int width = 0, height = 0;
    ASSERT_TRUE(KORVA_KeptPainting::readPngSize(path(), width, height));
    ASSERT_EQ(width, 16384);
    const KORVA_KeptPainting kept(kName);
    const long before = restartPeak();
    // Offered as an old window-sized file too: no window was ever that large.
    const KORVA_KeptPainting::Reading reading =
        kept.read(kWidth, kHeight, [](const engine::Size&) { return engine::Rect(0, 0, 10, 10); });
    EXPECT_EQ(reading.found, KORVA_KeptPainting::Found::Damaged);
    EXPECT_EQ(bytesOf(aside()).size(), huge.size());
    EXPECT_LT(peakMegabytes() - before, 300) << "decoded, it would take a gigabyte";
}

TEST_F(KORVA_KeptPaintingTest, AWriteThatCannotBeMadeLeavesTheKeptFileAsItWas) {
    const KORVA_KeptPainting kept(kName);
    const engine::RefPtr<engine::Image> painting(leftHalfRed());
    ASSERT_TRUE(kept.write(*painting));
    const std::vector<uint8_t> before = bytesOf(path());
    std::filesystem::create_directory(path() + ".tmp");
    const engine::RefPtr<engine::Image> other(
        moonfable::test::paintedImage(kWidth, kHeight, [](int, int) { return kRed; }));
    EXPECT_FALSE(kept.write(*other));
    EXPECT_EQ(bytesOf(path()), before);
}
