/** @file Image.cpp Decoding through stb_image, encoding through stb_image_write. */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {
constexpr int kChannels = 4;
constexpr const char* kTag = "image";
/// Beyond this a picture is surely corrupt rather than real content (and would overflow int sizes).
constexpr int kMaxSide = 16384;
/// A JPEG names its Huffman tables 0 to 3 in each of its two classes (DC, AC).
constexpr size_t kHuffmanTableIds = 4;

/// Whether every table a scan header names was defined before it: the DC table where the scan
/// decodes DC coefficients (its spectral start is 0, and it is not a refinement pass) and the AC
/// table where it decodes AC coefficients (its spectral end is above 0). `header` is the segment
/// after its length field; a header cut short is left to the decoder, which refuses it.
bool scanTablesAreDefined(const uint8_t* header, size_t length, const bool (&defined)[2][kHuffmanTableIds]) {
    if (length < 1) return true;
    const size_t components = header[0];
    if (length < 1 + 2 * components + 3) return true;
    const uint8_t spectralStart = header[1 + 2 * components];
    const uint8_t spectralEnd = header[2 + 2 * components];
    const uint8_t approximationHigh = header[3 + 2 * components] >> 4;
    const bool usesDc = spectralStart == 0 && approximationHigh == 0;
    const bool usesAc = spectralEnd > 0;
    for (size_t c = 0; c < components; ++c) {
        const size_t dc = header[2 + 2 * c] >> 4;
        const size_t ac = header[2 + 2 * c] & 0x0F;
        if (usesDc && (dc >= kHuffmanTableIds || !defined[0][dc])) return false;
        if (usesAc && (ac >= kHuffmanTableIds || !defined[1][ac])) return false;
    }
    return true;
}

/// Walks a JPEG's segments (and the markers between entropy-coded scans, where progressive files
/// define more tables) the way the decoder finds them, and checks every Huffman table segment and
/// every scan. The decoder in this stb release trusts the sixteen code counts of a table and writes
/// past its tables when they add up to more than the 256 codes the format allows, and it decodes a
/// scan with a table no segment defined, reading memory it never set.
bool jpegTablesAreSound(const uint8_t* data, size_t size) {
    constexpr uint8_t kMarker = 0xFF;
    constexpr uint8_t kStartOfImage = 0xD8;
    constexpr uint8_t kEndOfImage = 0xD9;
    constexpr uint8_t kHuffmanTables = 0xC4;
    constexpr uint8_t kStartOfScan = 0xDA;
    constexpr size_t kMaxCodes = 256;
    constexpr size_t kCountsPerTable = 16;
    const auto isRestart = [](uint8_t m) { return m >= 0xD0 && m <= 0xD7; };

    size_t at = 0;
    // The next marker code at or after `at`, skipping anything that is not one (the decoder
    // resynchronises the same way, and reads on past a stray 0xFF 0x00); 0 at the end of the data.
    const auto nextMarker = [&]() -> uint8_t {
        for (;;) {
            while (at < size && data[at] != kMarker) ++at;
            while (at < size && data[at] == kMarker) ++at;
            if (at >= size) return 0;
            const uint8_t code = data[at++];
            if (code != 0) return code;
        }
    };
    if (size < 2 || data[0] != kMarker || nextMarker() != kStartOfImage) return true;  // not a JPEG
    bool defined[2][kHuffmanTableIds] = {};                                            // [DC, AC][table id]
    for (uint8_t marker = nextMarker(); marker != 0 && marker != kEndOfImage; marker = nextMarker()) {
        if (isRestart(marker) || marker == 0x01) continue;  // no length
        if (at + 2 > size) return true;
        const size_t length = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
        const size_t end = std::min(size, at + length);
        if (marker == kHuffmanTables) {
            for (size_t table = at + 2; table < end;) {
                size_t codes = 0;
                for (size_t i = 0; i < kCountsPerTable && table + 1 + i < size; ++i)
                    codes += data[table + 1 + i];
                if (codes > kMaxCodes) return false;
                const size_t tableClass = data[table] >> 4;
                const size_t id = data[table] & 0x0F;
                if (tableClass < 2 && id < kHuffmanTableIds) defined[tableClass][id] = true;
                table += 1 + kCountsPerTable + codes;
            }
        }
        if (marker == kStartOfScan &&
            !scanTablesAreDefined(data + at + 2, end - std::min(end, at + 2), defined))
            return false;
        at = std::max(at + 2, end);
        if (marker == kStartOfScan) {
            // Entropy-coded data: a marker byte there is followed by 0 (a stuffed 0xFF) or a restart.
            while (at + 1 < size && !(data[at] == kMarker && data[at + 1] != 0 && !isRestart(data[at + 1])))
                ++at;
        }
    }
    return true;
}

/// Whether every PNG chunk up to the end chunk lies within the data, and the compressed data does
/// not begin with an empty chunk. The decoder grows its buffer to a compressed-data chunk's stated
/// length before reading it, so a few bytes that state 2 GB would have it ask for 2 GB; a chunk that
/// runs past the end cannot be decoded anyway. An empty first compressed-data chunk has it copy zero
/// bytes into a buffer it has not made yet, which is undefined behaviour.
bool pngChunksAreWhole(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr size_t kChunkOverhead = 12;  // length, type, checksum
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return true;
    bool dataSeen = false;
    for (size_t at = sizeof kSignature; at + 8 <= size;) {
        const size_t length = (static_cast<size_t>(data[at]) << 24) |
                              (static_cast<size_t>(data[at + 1]) << 16) |
                              (static_cast<size_t>(data[at + 2]) << 8) | data[at + 3];
        if (length > size - at - 8) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) break;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) {
            if (length == 0 && !dataSeen) return false;
            dataSeen = true;
        }
        at += kChunkOverhead + length;
    }
    return true;
}

void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

Image* Image::createWithImageFile(const std::string& path) {
    auto* image = new Image();
    if (!image->initWithImageFile(path)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<uint8_t> bytes = FileUtils::sharedInstance().getDataFromFile(path);
    if (bytes.empty()) {
        ENGINE_LOG_WARN(kTag, "cannot read '%s'", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        ENGINE_LOG_WARN(kTag, "'%s' is not a decodable PNG or JPEG", path.c_str());
        return false;
    }
    return true;
}

bool Image::isSafeToDecode(const uint8_t* data, size_t size) {
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    if (!jpegTablesAreSound(data, size) || !pngChunksAreWhole(data, size)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // Read the size first: a few bytes can claim a picture that takes gigabytes to decode.
    return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) != 0 &&
           width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!isSafeToDecode(data, size)) {
        ENGINE_LOG_DEBUG(kTag, "refused before decoding: not a sound PNG or JPEG of at most %d pixels a side",
                         kMaxSide);
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    uint8_t* pixels =
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, kChannels);
    if (!pixels) {
        ENGINE_LOG_DEBUG(kTag, "decode failed: %s", stbi_failure_reason());
        return false;
    }
    return adoptDecoded(pixels, width, height, channels);
}

bool Image::adoptDecoded(uint8_t* pixels, int width, int height, int channels) {
    const bool sane = width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
    if (sane) {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kChannels;
        m_pixels.assign(pixels, pixels + bytes);
        m_width = width;
        m_height = height;
        // Grey+alpha and RGBA sources carry alpha; stb reports the source's channel count.
        m_hasAlpha = channels == 2 || channels == 4;
    }
    stbi_image_free(pixels);
    return sane;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ENGINE_LOG_WARN(kTag, "raw image of %dx%d refused", width, height);
        return false;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kChannels;
    if (rgba) {
        m_pixels.assign(rgba, rgba + bytes);
    } else {
        m_pixels.assign(bytes, 0);
    }
    m_width = width;
    m_height = height;
    m_hasAlpha = hasAlpha;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * kChannels];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * kChannels];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    if (!isValid()) return out;
    const int ok = stbi_write_png_to_func(appendToVector, &out, m_width, m_height, kChannels, m_pixels.data(),
                                          m_width * kChannels);
    if (!ok) out.clear();
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    const std::vector<uint8_t> png = encodePng();
    if (png.empty()) {
        ENGINE_LOG_WARN(kTag, "nothing to save to '%s'", path.c_str());
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ENGINE_LOG_WARN(kTag, "cannot open '%s' for writing", path.c_str());
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ENGINE_LOG_WARN(kTag, "writing '%s' failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
