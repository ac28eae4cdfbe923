/** @file Image.h Decoded pictures in memory: RGBA8, top row first, with raw pixel access.
 *
 * Decodes PNG and JPEG (files or memory) and encodes PNG. Pixels are always four bytes each and
 * never premultiplied; hasAlpha says whether the source had an alpha channel. Needs no GL, so
 * any thread may decode, but an Image is a Ref and so belongs to the main thread once shared.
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

    bool initWithImageFile(const std::string& path);           ///< false when unreadable (logged)
    bool initWithImageData(const uint8_t* data, size_t size);  ///< PNG or JPEG bytes; false when undecodable
    /// Whether `data` may be handed to the decoder (initWithImageData checks it first): a PNG or
    /// JPEG header of at most 16384 pixels a side, no JPEG Huffman table with more codes than the
    /// format allows (the decoder would write past its tables), and no PNG chunk that runs past the
    /// end (the decoder would first allocate what it states). Pure, any thread.
    static bool isSafeToDecode(const uint8_t* data, size_t size);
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
    bool adoptDecoded(uint8_t* pixels, int width, int height, int channels);

    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = true;
};

}  // namespace engine
