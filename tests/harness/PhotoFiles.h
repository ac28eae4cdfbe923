/** @file PhotoFiles.h Picture files as a family brings them, made in memory: JPEGs (with or without a
 * camera's orientation tag), PNGs, pictures stored turned as a camera stores them, and damaged or
 * oversized files. For the family pictures' tests and their fuzz seeds.
 *
 * Pixels are RGBA8, top row first. Plain code; any thread.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moonfable::test {

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

/// A `width` × `height` picture whose pixel (x, y) is `paint(x, y)` as {r, g, b, a}.
Rgba paintedRgba(int width, int height, const std::function<std::vector<uint8_t>(int x, int y)>& paint);
/// An upright test picture: a red band over the top quarter, a blue band over the bottom quarter,
/// a green square at the left end of the middle, white elsewhere. Which way up and which way round
/// it stands can be read from it at any size.
Rgba uprightMarkers(int width, int height);
/// How a camera stores `upright` when it writes Exif orientation `orientation` (1 … 8): the pixels
/// the orientation tag says to turn back.
Rgba storedAsCamera(const Rgba& upright, int orientation);

/// A baseline JPEG of `picture` (quality 90), no Exif block.
std::vector<uint8_t> jpegOf(const Rgba& picture);
/// `jpeg` with an Exif block naming `orientation` inserted after its start marker, in big-endian
/// ("MM") or little-endian ("II") TIFF order.
std::vector<uint8_t> withExifOrientation(const std::vector<uint8_t>& jpeg, int orientation, bool bigEndian);
/// `jpeg` with this raw Exif payload (after "Exif\0\0") inserted: for damaged blocks.
std::vector<uint8_t> withExifBlock(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& tiff);
/// A PNG of `picture`.
std::vector<uint8_t> pngOf(const Rgba& picture);
/// A small, complete PNG whose header states `width` × `height` (its data is one deflated empty
/// block, so nothing of that size is ever behind it).
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height);

/// Writes `bytes` to `path`; false when it cannot.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace moonfable::test
