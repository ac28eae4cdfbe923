/** @file Image.h Decoded pictures in memory: RGBA8, top row first, with raw pixel access.
 *
 * Decodes PNG and JPEG (files or memory) and encodes PNG, through libpng and libjpeg-turbo. Pixels are always
 * four bytes each and never premultiplied; hasAlpha says whether the source had an alpha channel. Needs no
 * GL, so any thread may decode, but an Image is a Ref and so belongs to the main thread once shared.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image final : public Ref {
public:
    Image() = default;
    static Image* create();                                      ///< empty; autoreleased
    static Image* createWithImageFile(const std::string& path);  ///< autoreleased; nullptr when unreadable

    bool initWithImageFile(const std::string& path);  ///< false when unreadable (logged)
    /// PNG (libpng) or JPEG (libjpeg-turbo) bytes; false when damaged, truncated or beyond the
    /// limits below, which are checked against the header before any pixel buffer is made.
    bool initWithImageData(const uint8_t* data, size_t size);
    /// The size a decode of `data` would give, read from its header only; false when it is not a
    /// PNG or JPEG header within the limits below. Pure, any thread.
    static bool readSize(const uint8_t* data, size_t size, int& width, int& height);

    /// Widest or tallest picture decoded or made, in pixels: within what GLES 2 devices draw as one
    /// texture, four times the widest picture the game ships.
    static constexpr int kMaxSide = 8192;
    /// Most pixels a decoded picture may have (64 MiB as RGBA8): a dozen times the largest picture
    /// the game ships; a file that claims more is damaged or hostile.
    static constexpr uint64_t kMaxPixels = 4096ull * 4096ull;
    /// Copies `width`×`height` RGBA8 pixels, top row first; nullptr pixels gives transparent black.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool hasAlpha = true);

    bool isValid() const { return m_width > 0 && m_height > 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool hasAlpha() const { return m_hasAlpha; }
    const uint8_t* getData() const { return m_pixels.data(); }
    uint8_t* getMutableData() { return m_pixels.data(); }  ///< width*height*4 bytes, writable in place
    size_t getDataLen() const { return m_pixels.size(); }
    /// The pixel in column x of row y counted from the top; transparent black outside the image.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);  ///< ignored outside the image

    std::vector<uint8_t> encodePng() const;          ///< empty on failure
    bool saveToFile(const std::string& path) const;  ///< writes PNG with alpha; false on failure (logged)

private:
    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = true;
};

}  // namespace engine
