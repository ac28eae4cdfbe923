/** @file JpegCodec.h JPEG reading through libjpeg-turbo. Pure functions: any thread.
 *
 * A damaged, truncated or oversized file is a refusal with a reason, never a crash and never a
 * picture with grey holes: libjpeg's errors and its warnings about damaged data return to the
 * caller, and the size read from the header is checked against the limits before decompressing.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/DecodedImage.h"

namespace engine {
namespace jpeg {

bool isJpeg(const uint8_t* data, size_t size);  ///< whether the data starts with a JPEG marker

/// Reads the header only; false (with `error` set) when it is not a JPEG within `limits`.
bool readSize(const uint8_t* data, size_t size, const DecodeLimits& limits, int& width, int& height,
              std::string& error);

/// Decodes into RGBA8 (greyscale, YCbCr, RGB and Adobe CMYK/YCCK sources); false (with `error`
/// set) when the file is damaged or beyond `limits`.
bool decode(const uint8_t* data, size_t size, const DecodeLimits& limits, DecodedImage& out,
            std::string& error);

}  // namespace jpeg
}  // namespace engine
