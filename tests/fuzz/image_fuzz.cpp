/** @file image_fuzz.cpp PNG and JPEG decoding into an engine image, and the picture read back.
 *
 * Inputs whose header claims more than kMaxFuzzPixels are only checked, not decoded: a few bytes
 * can state a picture of 16384 pixels a side, which the engine accepts and which takes seconds to
 * decode into zeros, and the decoder's paths are the same for smaller pictures.
 */
#include <stb/stb_image.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
    constexpr long long kMaxFuzzPixels = 4 << 20;
    if (engine::Image::isSafeToDecode(bytes, size)) {
        int claimedWidth = 0;
        int claimedHeight = 0;
        int channels = 0;
        stbi_info_from_memory(bytes, static_cast<int>(size), &claimedWidth, &claimedHeight, &channels);
        if (static_cast<long long>(claimedWidth) * claimedHeight > kMaxFuzzPixels) return 0;
    }
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageData(bytes, size)) {
        if (image->isValid()) std::abort();  // a refused picture must not look like one
        return 0;
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    if (width <= 0 || height <= 0 ||
        image->getDataLen() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        std::abort();
    }
    (void)image->getPixel(0, 0);
    (void)image->getPixel(width - 1, height - 1);
    (void)image->getPixel(width, height);
    moonfable::fuzz::endFrame();
    return 0;
}
