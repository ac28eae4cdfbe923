/** @file Texture2D.h A GL texture with its pixel size and how it was uploaded.
 *
 * Main thread with a current GL context. Pictures from an Image are uploaded premultiplied
 * (sprites then blend with ONE, ONE_MINUS_SRC_ALPHA and render textures keep correct alpha).
 * Content size is in points; the engine draws one point per texture pixel. Row 0 of the GL
 * texture is the Image's top row, so a sprite maps texture v = 0 to its top edge.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D final : public Ref {
public:
    /// Uploads the image's pixels premultiplied. Autoreleased; nullptr for an invalid image or a GL failure.
    static Texture2D* createWithImage(const Image* image);
    /// Uploads `width`×`height` RGBA8 pixels as given (nullptr: contents undefined, for render targets).
    static Texture2D* createWithData(const uint8_t* rgba, int width, int height, bool premultiplied);

    bool initWithImage(const Image* image);
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    /// Uploads one coverage byte a pixel, sampled as black with that alpha: a quarter of the memory of
    /// RGBA for masks that only a stencil pass reads. Cannot be rendered into. False on a GL failure.
    bool initWithAlpha(const uint8_t* alpha, int width, int height);
    /// Replaces every pixel (same size, premultiplied as the image path does). False on size mismatch.
    bool updateWithImage(const Image* image);
    /// Replaces the `width`×`height` pixels at (x, y), rows from the texture's first (GL) row, with
    /// RGBA8 bytes taken as they are. False (nothing changed) when the rectangle leaves the texture.
    bool updateRegion(int x, int y, int width, int height, const uint8_t* rgba);

    uint32_t getName() const { return m_name; }  ///< the GL texture id; 0 when not created
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    /// The picture's size in points: its pixel size, unless its pixels were made fewer (setContentSize).
    Size getContentSize() const { return m_contentSize; }
    /// A picture kept at fewer pixels than it was drawn at: sprites still lay it out at `size` and
    /// sample the whole texture over it. Reset to the pixel size by every upload.
    void setContentSize(const Size& size) { m_contentSize = size; }
    /// Every pixel opaque (alpha 255), as found when the picture was uploaded from an image.
    bool isOpaque() const { return m_opaque; }
    /// Every pixel the same opaque colour (premultiplied), as found when uploaded from an image: such
    /// a picture drawn over the whole screen is a clear. False when the pixels differ or were not seen.
    bool isOneColour(Color4B& colour) const {
        colour = m_oneColour;
        return m_isOneColour;
    }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    bool hasAlpha() const { return m_hasAlpha; }
    size_t getByteSize() const { return static_cast<size_t>(m_width) * m_height * m_bytesPerPixel; }

    /// Changes whenever the pixels of any texture are set or replaced, or how they are sampled: a frame
    /// drawn from the same textures looks the same only while it stays put.
    static uint64_t getPixelGeneration() { return s_pixelGeneration; }

    void setAntiAliasTexParameters();  ///< linear filtering (the default)
    void setAliasTexParameters();      ///< nearest filtering, for pixel-exact drawing

    Texture2D() = default;
    ~Texture2D() override;

private:
    void setFilter(int filter);
    bool upload(const uint8_t* pixels, int width, int height, uint32_t format, int bytesPerPixel);

    static uint64_t s_pixelGeneration;

    uint32_t m_name = 0;
    int m_width = 0;
    int m_height = 0;
    Size m_contentSize;
    bool m_opaque = false;
    bool m_isOneColour = false;
    Color4B m_oneColour;
    bool m_premultiplied = true;
    bool m_hasAlpha = true;
    int m_bytesPerPixel = 4;
};

}  // namespace engine
