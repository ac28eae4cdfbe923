/** @file PngCodec.h PNG reading and writing through libpng. Pure functions: any thread.
 *
 * A damaged, truncated or oversized file is a refusal with a reason, never a crash: libpng's
 * errors return to the caller, and the picture's size is checked against the limits (libpng's own
 * user limits and a pixel count) before any pixel buffer is made.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DecodedImage.h"

namespace engine {
namespace png {

bool isPng(const uint8_t* data, size_t size);  ///< whether the data starts with the PNG signature

/// Reads the header only; false (with `error` set) when it is not a PNG within `limits`.
bool readSize(const uint8_t* data, size_t size, const DecodeLimits& limits, int& width, int& height,
              std::string& error);

/// Decodes into RGBA8; false (with `error` set) when the file is damaged or beyond `limits`.
bool decode(const uint8_t* data, size_t size, const DecodeLimits& limits, DecodedImage& out,
            std::string& error);

/// Encodes `width`×`height` RGBA8 pixels, top row first, as an RGBA PNG; empty on failure.
std::vector<uint8_t> encode(const uint8_t* rgba, int width, int height);

}  // namespace png
}  // namespace engine
