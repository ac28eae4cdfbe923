/** @file DecodedImage.h What the PNG and JPEG readers hand back, and the limits they are held to.
 *
 * The readers (PngCodec, JpegCodec) are pure functions of their input: any thread may call them.
 * Image is their one caller in the engine; a host that decodes pictures another way (a browser's
 * own decoder) fills the same struct.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Checked against the picture's header before any pixel buffer is made.
struct DecodeLimits {
    int maxSide = 0;         ///< widest or tallest picture accepted, in pixels
    uint64_t maxPixels = 0;  ///< width times height accepted
};

struct DecodedImage {
    std::vector<uint8_t> pixels;  ///< width*height RGBA8 pixels, top row first, not premultiplied
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  ///< the source had an alpha channel or a transparent colour
};

}  // namespace engine
