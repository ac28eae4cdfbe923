/** @file image_fuzz.cpp PNG and JPEG decoding into an engine image, the picture read back, and
 * the PNG writer's round trip of what decoded.
 *
 * Inputs whose header claims more than kMaxFuzzPixels are only read to their header, not decoded:
 * a few bytes can state a picture within the engine's limits that takes a second to decode into
 * grey, and the decoders' paths are the same for smaller pictures.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/Image.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
constexpr long long kMaxFuzzPixels = 4 << 20;
/// Pictures at most this large are also written as PNG and read back, which must give them again.
constexpr long long kMaxRoundTripPixels = 1 << 16;

void checkRoundTrip(const engine::Image& image) {
    const std::vector<uint8_t> png = image.encodePng();
    engine::Image again;
    if (png.empty() || !again.initWithImageData(png.data(), png.size()) ||
        again.getWidth() != image.getWidth() || again.getHeight() != image.getHeight() ||
        std::memcmp(again.getData(), image.getData(), image.getDataLen()) != 0) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    int claimedWidth = 0;
    int claimedHeight = 0;
    const bool sized = engine::Image::readSize(bytes, size, claimedWidth, claimedHeight);
    if (sized && static_cast<long long>(claimedWidth) * claimedHeight > kMaxFuzzPixels) return 0;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(bytes, size)) {
        if (image->isValid()) std::abort();  // a refused picture must not look like one
        return 0;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    // What decodes has a header that reads, and that header told the truth.
    if (!sized || width != claimedWidth || height != claimedHeight || width <= 0 || height <= 0 ||
        image->getDataLen() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::abort();
    }
    (void)image->getPixel(0, 0);
    (void)image->getPixel(width - 1, height - 1);
    (void)image->getPixel(width, height);
    if (static_cast<long long>(width) * height <= kMaxRoundTripPixels) checkRoundTrip(*image);
    moonfable::fuzz::endFrame();
    return 0;
}
