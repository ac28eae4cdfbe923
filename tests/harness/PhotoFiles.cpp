/** @file PhotoFiles.cpp JPEGs by stb's writer (its own private copy), PNGs by the engine's encoder. */
#include "tests/harness/PhotoFiles.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC  // this copy stays in this file, whatever the engine links
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <fstream>

#include "engine/render/Image.h"

namespace moonfable::test {
namespace {

// Paints small pictures in memory and turns them into JPEG or PNG bytes, including photos stored
// sideways with an Exif orientation and PNGs whose header claims a size of the caller's choice.
// For a camera photo, a painted upright picture goes through storedAsCamera(), then jpegOf(), then
// withExifOrientation() with the same orientation number, so that a correct reader shows it
// upright again. Pictures are rows of four-byte pixels, top row first, and the helpers index them
// without bounds checks.
constexpr int kJpegQuality = 90;
constexpr size_t kChannels = 4;

const uint8_t* at(const Rgba& picture, int x, int y) {
    // Widening before the multiplication keeps the offset of a large picture from overflowing int.
    return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * kChannels];
}

/// A picture of `width` × `height` whose pixel (x, y) is `source`'s pixel `from(x, y)`.
Rgba remapped(const Rgba& source, int width, int height,
              const std::function<void(int, int, int&, int&)>& from) {
    Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height * kChannels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sx = 0, sy = 0;
            // The walk goes over the target and asks for the source, so each output pixel is
            // written exactly once. `from` must answer with a position inside `source`.
            from(x, y, sx, sy);
            const uint8_t* p = at(source, sx, sy);
            std::copy(p, p + kChannels, &out.pixels[(static_cast<size_t>(y) * width + x) * kChannels]);
        }
    }
    return out;
}

void appendBigEndian16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void appendBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    appendBigEndian16(out, v >> 16);
    appendBigEndian16(out, v & 0xffff);
}

// The bitwise CRC-32 that PNG chunks carry. 0u - (crc & 1u) is all ones when the low bit is set
// and zero otherwise, so the polynomial is mixed in without a branch.
uint32_t crc32Of(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    appendBigEndian32(png, static_cast<uint32_t>(data.size()));
    // Taken after the length, since the checksum covers the type and the data but not the length.
    // For 13 bytes of data the length says 13 and the checksum runs over 17.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian32(png, crc32Of(&png[start], png.size() - start));
}

}  // namespace

Rgba paintedRgba(int width, int height, const std::function<std::vector<uint8_t>(int x, int y)>& paint) {
    Rgba out;
    out.width = width;
    out.height = height;
    out.pixels.reserve(static_cast<size_t>(width) * height * kChannels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<uint8_t> p = paint(x, y);
            // `paint` must return at least four bytes; further ones are ignored.
            out.pixels.insert(out.pixels.end(), p.begin(), p.begin() + kChannels);
        }
    }
    return out;
}

// Every edge can be told from the others, so any turn or mirroring shows. At 60 x 80, rows 0 to 19
// are red, rows 60 to 79 blue, and the green mark covers columns 0 to 9 of rows 30 to 49.
Rgba uprightMarkers(int width, int height) {
    return paintedRgba(width, height, [width, height](int x, int y) -> std::vector<uint8_t> {
        if (y < height / 4) return {220, 30, 30, 255};
        if (y >= height - height / 4) return {30, 30, 220, 255};
        if (x < width / 6 && y >= height * 3 / 8 && y < height * 5 / 8) return {30, 200, 30, 255};
        return {255, 255, 255, 255};
    });
}

// Each mapping says which upright pixel lands at stored (x, y). For orientation 6, an upright 4 x
// 2 picture is stored 2 x 4, and stored (0, 0) takes upright (3, 0), the top right corner, where a
// clockwise quarter turn puts it back. Orientation 1 and unknown numbers return the picture
// unchanged.
Rgba storedAsCamera(const Rgba& u, int orientation) {
    const int w = u.width, h = u.height;
    switch (orientation) {
        case 2:
            return remapped(u, w, h, [w](int x, int y, int& sx, int& sy) { sx = w - 1 - x, sy = y; });
        case 3:
            return remapped(u, w, h,
                            [w, h](int x, int y, int& sx, int& sy) { sx = w - 1 - x, sy = h - 1 - y; });
        case 4:
            return remapped(u, w, h, [h](int x, int y, int& sx, int& sy) { sx = x, sy = h - 1 - y; });
        // Sideways: the stored picture is the upright one turned the other way.
        case 5:
            return remapped(u, h, w, [](int x, int y, int& sx, int& sy) { sx = y, sy = x; });
        case 6:  // shown turned a quarter clockwise: stored a quarter anticlockwise
            return remapped(u, h, w, [w](int x, int y, int& sx, int& sy) { sx = w - 1 - y, sy = x; });
        case 7:
            return remapped(u, h, w,
                            [w, h](int x, int y, int& sx, int& sy) { sx = w - 1 - y, sy = h - 1 - x; });
        case 8:  // shown turned a quarter anticlockwise: stored a quarter clockwise
            return remapped(u, h, w, [h](int x, int y, int& sx, int& sy) { sx = y, sy = h - 1 - x; });
        default:
            return u;
    }
}

std::vector<uint8_t> jpegOf(const Rgba& picture) {
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            // The writer hands its output over in pieces, so each call must append. JPEG has no
            // alpha, so the fourth channel is dropped.
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, picture.width, picture.height, static_cast<int>(kChannels), picture.pixels.data(),
        kJpegQuality);
    return out;
}

std::vector<uint8_t> withExifBlock(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff) {
    std::vector<uint8_t> segment = {0xFF, 0xE1};
    // The length counts its own two bytes and the six of the Exif mark, but not the FF E1 before
    // them. It has 16 bits, so `tiff` may hold at most 65527 bytes. `jpeg` must have at least its
    // two opening bytes.
    appendBigEndian16(segment, static_cast<uint32_t>(2 + 6 + tiff.size()));
    const char exif[6] = {'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), exif, exif + 6);
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);  // the start-of-image marker
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

std::vector<uint8_t> withExifOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool bigEndian) {
    std::vector<uint8_t> tiff;
    // Every number goes through these two helpers, so one flag sets the byte order of the whole
    // block: 0x0112 becomes 01 12 when big-endian and 12 01 otherwise.
    auto u16 = [&tiff, bigEndian](uint32_t v) {
        if (bigEndian) {
            tiff.push_back(static_cast<uint8_t>(v >> 8)), tiff.push_back(static_cast<uint8_t>(v));
        } else {
            tiff.push_back(static_cast<uint8_t>(v)), tiff.push_back(static_cast<uint8_t>(v >> 8));
        }
    };
    auto u32 = [&u16, bigEndian](uint32_t v) {
        if (bigEndian) {
            u16(v >> 16), u16(v & 0xffff);
        } else {
            u16(v & 0xffff), u16(v >> 16);
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    // The header is 8 bytes long, so the offset is 8. With the count, one 12-byte entry and the
    // closing offset, the block comes to 26 bytes.
    u32(8);       // the first directory follows the header
    u16(1);       // one entry
    u16(0x0112);  // orientation
    u16(3);       // SHORT
    u32(1);
    // A SHORT fills the first two bytes of the four-byte value field in either byte order. Written
    // with u32, a big-endian value would land in the last two. The number is not checked, so a
    // test can also store one outside 1 to 8.
    u16(static_cast<uint32_t>(orientation));
    u16(0);  // the rest of the value field
    u32(0);  // no next directory
    return withExifBlock(jpeg, tiff);
}

std::vector<uint8_t> pngOf(const Rgba& picture) {
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    // An empty result tells the caller that the image did not accept the pixels.
    if (!image->initWithRawData(picture.pixels.data(), picture.width, picture.height, true)) return {};
    return image->encodePng();
}

// Only the header follows the arguments; the data chunk is the same few bytes for any size. The
// chunk checksums are computed properly, so a reader gets as far as the claimed size without
// allocating anything here.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> header;
    appendBigEndian32(header, width);
    appendBigEndian32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    appendChunk(png, "IEND", {});
    return png;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the bytes as they are. A path that cannot be opened puts the stream in a
    // failed state, the write then does nothing, and the result is false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace moonfable::test
