/** @file image_fuzz.cpp PNG and JPEG decoding into an engine image, and the picture read back. */
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    moonfable::fuzz::setUp();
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
