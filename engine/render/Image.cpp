/** @file Image.cpp Decoding through libpng and libjpeg-turbo (PngCodec, JpegCodec), encoding through libpng.
 */
#include "engine/render/Image.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/PngCodec.h"

namespace engine {
namespace {
// Turns PNG or JPEG bytes into an RGBA8 buffer, and such a buffer back into a PNG file. Files are
// read whole and passed to initWithImageData, which picks a codec by asking isPng, then isJpeg.
// The pixel buffer and its dimensions are replaced together, only after a decode or size check has
// succeeded, so a refused input leaves the previous picture as it was. getPixel and setPixel rely
// on that agreement when they index the buffer.
constexpr int kChannels = 4;
constexpr const char* kTag = "image";

// Shared by readSize and initWithImageData, so a header is judged by the same bounds whether only
// its size is wanted or the whole picture.
DecodeLimits imageLimits() {
    DecodeLimits limits;
    limits.maxSide = Image::kMaxSide;
    limits.maxPixels = Image::kMaxPixels;
    return limits;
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
    // An empty file and an unreadable one end here alike, since both give no bytes.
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

bool Image::readSize(const uint8_t* data, size_t size, int& width, int& height) {
    std::string error;
    const bool read = png::isPng(data, size) ? png::readSize(data, size, imageLimits(), width, height, error)
                      : jpeg::isJpeg(data, size)
                          ? jpeg::readSize(data, size, imageLimits(), width, height, error)
                          : false;
    // The error stays empty when neither signature matches, so only a refusal explained by a codec
    // is logged.
    if (!read && !error.empty()) ENGINE_LOG_DEBUG(kTag, "header refused: %s", error.c_str());
    return read;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    DecodedImage decoded;
    // Preset for the case where no codec runs to supply a reason of its own.
    std::string error = "neither a PNG nor a JPEG";
    const bool ok = png::isPng(data, size)     ? png::decode(data, size, imageLimits(), decoded, error)
                    : jpeg::isJpeg(data, size) ? jpeg::decode(data, size, imageLimits(), decoded, error)
                                               : false;
    if (!ok) {
        ENGINE_LOG_DEBUG(kTag, "refused: %s", error.c_str());
        return false;
    }
    m_pixels = std::move(decoded.pixels);
    m_width = decoded.width;
    m_height = decoded.height;
    m_hasAlpha = decoded.hasAlpha;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ENGINE_LOG_WARN(kTag, "raw image of %dx%d refused", width, height);
        return false;
    }
    // The side check above bounds this at 8192 * 8192 * 4 = 268,435,456 bytes, which fits even a
    // 32-bit size_t. A non-null rgba must point to at least this many bytes.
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
    // An empty image has width and height 0, so every coordinate is turned away here before the
    // buffer is indexed.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B(0, 0, 0, 0);
    // Rows are packed without padding: in a picture 100 wide, x = 3, y = 2 starts at byte (2 * 100
    // + 3) * 4 = 812.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * kChannels];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Stores the four bytes as given and leaves m_hasAlpha alone, even when the new colour is
// translucent.
void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * kChannels];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

std::vector<uint8_t> Image::encodePng() const {
    if (!isValid()) return {};
    return png::encode(m_pixels.data(), m_width, m_height);
}

bool Image::saveToFile(const std::string& path) const {
    const std::vector<uint8_t> png = encodePng();
    // Covers both an image without pixels and a failed encode. Encoding comes before fopen because
    // "wb" truncates, so neither case touches an existing file.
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
    // Closed even after a short write, to free the handle. Its result counts too: buffered bytes
    // may reach the disk only now, so a full disk can first show up here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        ENGINE_LOG_WARN(kTag, "writing '%s' failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
