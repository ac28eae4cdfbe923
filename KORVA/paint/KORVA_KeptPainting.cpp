/** @file KORVA_KeptPainting.cpp Writing, reading, fitting and setting aside a kept painting. */
#include "KORVA/paint/KORVA_KeptPainting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace {
constexpr const char* kTag = "paint";
// The bytes are spelled out one by one, so no terminator joins the comparison and the array's size
// is exactly what parsePngSize() compares.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
/// Signature, the first chunk's length and type, then the header's width and height.
constexpr size_t kPngSizeBytes = 24;
constexpr uint32_t kHeaderLength = 13;
constexpr size_t kBytesPerPixel = 4;
/// A PNG is never much larger than its raw pixels (a filter byte a row, zlib's stored blocks): a
/// file beyond this for its stated size is not one the game wrote.
constexpr int64_t kSlackBytes = int64_t{1} << 20;

// Each byte is widened to unsigned 32 bits before the shift, because a plain uint8_t would promote
// to signed int and a top byte of 0x80 or more would reach the sign bit. Bytes 00 00 04 B0 give 4
// * 256 + 176 = 1200.
uint32_t bigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

/// A descriptor closed when it goes.
class OpenFile final {
public:
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO under this
    // name from stalling the thread until a writer appears. A failed open leaves -1, which callers
    // test through fd().
    explicit OpenFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)) {}
    // Not copyable: two owners would close the same descriptor number twice, and by the second
    // time it could belong to another file.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// read() may return fewer bytes than asked, so the loop goes on until `size` is used up. End of
// file before that counts as failure, and `out` is then partly filled.
bool readExactly(int fd, uint8_t* out, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, out, size);
        // A signal interrupted the call before anything was read, so the same request is simply
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Needs kPngSizeBytes readable bytes: signature at 0, chunk length at 8, type at 12, width at 16,
// height at 20. On failure `width` and `height` keep the values they came with.
bool parsePngSize(const uint8_t* bytes, int& width, int& height) {
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), bytes)) return false;
    if (bigEndian(bytes + 8) != kHeaderLength || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = bigEndian(bytes + 16);
    const uint32_t h = bigEndian(bytes + 20);
    // The format allows 2^31 - 1 a side; zero is not a picture.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

/// Whether an older window-sized file could have been this size.
bool couldBeAWindow(int width, int height) {
    // The sides are tested as well as the area, since a long thin picture can have few pixels.
    // 8192 × 5120 is exactly the 41943040 pixels allowed and passes; 8192 × 5121 does not.
    return width <= KORVA_KeptPainting::kLargestWindowSide &&
           height <= KORVA_KeptPainting::kLargestWindowSide &&
           static_cast<int64_t>(width) * height <= KORVA_KeptPainting::kLargestWindowPixels;
}

/// The file's bytes once its header says `width` × `height` and its size fits that; empty otherwise.
std::vector<uint8_t> readChecked(const std::string& path, int& width, int& height, std::string& why) {
    std::vector<uint8_t> bytes;
    const OpenFile file(path);
    struct stat info {};
    // The type is asked of the open descriptor, not of the path, so the file checked is the file
    // read below even if the name is replaced meanwhile.
    if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return bytes;
    }
    uint8_t head[kPngSizeBytes];
    if (!readExactly(file.fd(), head, sizeof head) || !parsePngSize(head, width, height)) {
        why = "not a PNG";
        return bytes;
    }
    const int64_t rawBytes = static_cast<int64_t>(width) * height * static_cast<int64_t>(kBytesPerPixel);
    // This runs before the buffer is sized, so the header and the file's length bound the
    // allocation. It also holds for files of the picture's own size. A 1920 × 1080 file may take
    // 8294400 + 1048576 = 9342976 bytes.
    if (!couldBeAWindow(width, height) || info.st_size > rawBytes + kSlackBytes) {
        why = "a size no painting has";
        return bytes;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    // The descriptor already stands past the header, so those 24 bytes are copied in and the next
    // read continues from there.
    std::copy(head, head + sizeof head, bytes.begin());
    if (!readExactly(file.fd(), bytes.data() + sizeof head, bytes.size() - sizeof head)) {
        why = "cut short";
        bytes.clear();
    }
    return bytes;
}

/// The painting's pixel at (x, y) (top row first), premultiplied, or transparent outside it.
std::array<float, 4> premultipliedAt(const engine::Image& image, int x, int y) {
    // Treating the outside as transparent lets fitOnto() ask for neighbours beyond the border; the
    // painting's edge then fades out instead of being repeated.
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return {0.0f, 0.0f, 0.0f, 0.0f};
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * kBytesPerPixel;
    // Only the colours are scaled; alpha stays in 0 to 255, the range fitOnto() expects when it
    // divides it out again. Red 200 at alpha 128 becomes about 100.4.
    const float a = p[3] / 255.0f;
    return {p[0] * a, p[1] * a, p[2] * a, static_cast<float>(p[3])};
}

}  // namespace

KORVA_KeptPainting::KORVA_KeptPainting(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string KORVA_KeptPainting::getPath() const {
    return engine::FileUtils::sharedInstance().getWritableFilePath(m_fileName);
}

bool KORVA_KeptPainting::exists() const {
    // lstat() looks at the name itself, so even a dangling link counts as existing; read() then
    // fails to open it and sets it aside rather than reporting None.
    const std::string path = getPath();
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool KORVA_KeptPainting::readPngSize(const std::string& path, int& width, int& height) {
    const OpenFile file(path);
    uint8_t head[kPngSizeBytes];
    return file.fd() >= 0 && readExactly(file.fd(), head, sizeof head) && parsePngSize(head, width, height);
}

KORVA_KeptPainting::Reading KORVA_KeptPainting::read(int width, int height, const OldFrame& oldFrame) const {
    Reading reading;
    if (!exists() || width <= 0 || height <= 0) return reading;
    const std::string path = getPath();
    int fileWidth = 0;
    int fileHeight = 0;
    std::string why;
    const std::vector<uint8_t> bytes = readChecked(path, fileWidth, fileHeight, why);
    const bool pictureSized = fileWidth == width && fileHeight == height;
    // The test on `bytes` keeps a reason readChecked() has already given from being overwritten.
    // Past this point an empty `why` means there are bytes to decode, and a size other than the
    // picture's implies a callable `oldFrame`.
    if (!bytes.empty() && !pictureSized && !oldFrame) why = "another picture's size";
    engine::RefPtr<engine::Image> decoded;
    if (why.empty()) {
        decoded = engine::RefPtr<engine::Image>(new engine::Image());
        decoded->release();  // the RefPtr holds the only reference
        if (!decoded->initWithImageData(bytes.data(), bytes.size())) why = "undecodable";
    }
    if (!why.empty()) {
        ENGINE_LOG_WARN(kTag, "kept painting %s is %s (%dx%d): set aside, the page starts empty",
                        path.c_str(), why.c_str(), fileWidth, fileHeight);
        moveAside();
        reading.found = Found::Damaged;
        return reading;
    }
    // Equal size decides alone: an older file whose window happened to match the picture is taken
    // as it is, without asking `oldFrame`.
    if (pictureSized) {
        reading.found = Found::Picture;
        reading.painting = decoded;
        return reading;
    }
    const engine::Size window(static_cast<float>(fileWidth), static_cast<float>(fileHeight));
    reading.painting = engine::RefPtr<engine::Image>(fitOnto(*decoded, oldFrame(window), width, height));
    // An empty rectangle from `oldFrame` ends here too, as fitOnto() gives null for it.
    if (!reading.painting) {
        moveAside();
        reading.found = Found::Damaged;
        return reading;
    }
    reading.found = Found::Fitted;
    // Read once: from now on the file is in the picture's pixels, whatever the window.
    if (!write(*reading.painting))
        ENGINE_LOG_WARN(kTag, "kept painting %s fitted but not written anew", path.c_str());
    ENGINE_LOG_INFO(kTag, "kept painting %s of a %dx%d window fitted onto the %dx%d picture", path.c_str(),
                    fileWidth, fileHeight, width, height);
    return reading;
}

bool KORVA_KeptPainting::write(const engine::Image& painting) const {
    const std::string path = getPath();
    if (path.empty()) {
        ENGINE_LOG_WARN(kTag, "no writable folder: painting %s not kept", m_fileName.c_str());
        return false;
    }
    // Encoding is finished before the file is touched, so a failed encoding leaves the kept
    // painting as it was.
    const std::vector<uint8_t> png = painting.encodePng();
    if (png.empty() || !engine::FileUtils::writeDataToFile(png, path)) {
        ENGINE_LOG_WARN(kTag, "painting %s not kept", path.c_str());
        return false;
    }
    return true;
}

bool KORVA_KeptPainting::remove() const {
    const std::string path = getPath();
    if (path.empty()) return false;
    // A file that was not there counts as success, so calling this twice is harmless.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool KORVA_KeptPainting::moveAside() const {
    const std::string path = getPath();
    if (path.empty()) return false;
    // The copy stays in the same folder, which keeps the rename within one file system.
    const std::string aside = path + kDamagedSuffix;
    // rename() replaces an older copy of the same kind, never anything else.
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    ENGINE_LOG_WARN(kTag, "%s could not be set aside: %s", path.c_str(), std::strerror(errno));
    return false;
}

engine::Image* KORVA_KeptPainting::fitOnto(const engine::Image& painting, const engine::Rect& frame,
                                           int width, int height) {
    if (width <= 0 || height <= 0 || !painting.isValid() || frame.size.width <= 0.0f ||
        frame.size.height <= 0.0f)
        return nullptr;
    auto* fitted = new engine::Image();
    // Autoreleased before it is filled, so the early return below leaks nothing.
    fitted->autorelease();
    if (!fitted->initWithRawData(nullptr, width, height)) return nullptr;
    // Window pixels per picture pixel: a frame 500 wide under a picture 1000 wide gives 0.5.
    const float stepX = frame.size.width / static_cast<float>(width);
    const float stepY = frame.size.height / static_cast<float>(height);
    // Needed to turn the frame's upward y into rows counted from the top. With a window 100 high,
    // a frame from y 10 to 90 and a picture 80 high, row 0 lands at 100 - 89.5 - 0.5 = 10.
    const float windowHeight = static_cast<float>(painting.getHeight());
    uint8_t* out = fitted->getMutableData();
    for (int row = 0; row < height; ++row) {
        // The picture row's centre in the window, as a row from the window's top, pixel centres at .5.
        const float fromTop = windowHeight - (frame.getMaxY() - (row + 0.5f) * stepY) - 0.5f;
        // floor() rather than a bare cast, which rounds towards zero: -0.3 must give row -1 with a
        // weight of 0.7, not row 0 with -0.3.
        const int y0 = static_cast<int>(std::floor(fromTop));
        const float fy = fromTop - static_cast<float>(y0);
        for (int column = 0; column < width; ++column) {
            const float across = frame.origin.x + (column + 0.5f) * stepX - 0.5f;
            const int x0 = static_cast<int>(std::floor(across));
            const float fx = across - static_cast<float>(x0);
            // Blended premultiplied, so a transparent neighbour darkens nothing.
            const std::array<float, 4> a = premultipliedAt(painting, x0, y0);
            const std::array<float, 4> b = premultipliedAt(painting, x0 + 1, y0);
            const std::array<float, 4> c = premultipliedAt(painting, x0, y0 + 1);
            const std::array<float, 4> d = premultipliedAt(painting, x0 + 1, y0 + 1);
            std::array<float, 4> mix{};
            for (size_t k = 0; k < mix.size(); ++k)
                mix[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (c[k] * (1 - fx) + d[k] * fx) * fy;
            uint8_t* p = out + (static_cast<size_t>(row) * width + column) * kBytesPerPixel;
            const float alpha = mix[3];
            if (alpha < 0.5f) continue;  // stays transparent
            // Undoes the premultiplying; the skip above also keeps this from dividing by zero.
            // Full red at alpha 200, blended half and half with a transparent pixel, gives 100 for
            // both red and alpha, and 100 * 2.55 restores red to 255.
            const float unmultiply = 255.0f / alpha;
            for (size_t k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::clamp(std::lround(mix[k] * unmultiply), 0L, 255L));
            p[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha), 0L, 255L));
        }
    }
    return fitted;
}
