/** @file Canvas.cpp Owned cairo surfaces, PNG and JPEG writing. */
#include "tools/assetgen/src/Canvas.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace assetgen {

// Couples a cairo image surface with its drawing context in one move-only owner, writes the pixels
// out as PNG or JPEG, and fills a canvas from an image file. The sizing constructor delegates to
// the adopting one, so surface and context come into being as a pair, and moves pass both pointers
// together. loadImage turns straight RGBA bytes into cairo's premultiplied words; saveJpeg unpacks
// such words into RGB bytes. Pixel access follows a flush, and writes end with a mark-dirty.
Canvas::Canvas(int width, int height)
    : Canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

Canvas::Canvas(cairo_surface_t* adopted) : m_surface(adopted), m_cr(cairo_create(adopted)) {}

Canvas::~Canvas() {
    // Both pointers are null once a canvas has been moved from, so nothing is released twice.
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
}

Canvas::Canvas(Canvas&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)), m_cr(std::exchange(other.m_cr, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // The swap leaves the old surface and context in other, whose destructor releases them.
    std::swap(m_surface, other.m_surface);
    std::swap(m_cr, other.m_cr);
    return *this;
}

int Canvas::width() const {
    return cairo_image_surface_get_width(m_surface);
}
int Canvas::height() const {
    return cairo_image_surface_get_height(m_surface);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::saveJpeg(const std::string& path, int quality) const {
    cairo_surface_flush(m_surface);
    const int w = width();
    const int h = height();
    const int stride = cairo_image_surface_get_stride(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            unsigned char* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // The channels are already multiplied by alpha, so skipping the top byte equals
            // blending over black: 0x80808080 gives 128, 128, 128.
            o[0] = (p >> 16) & 0xff;
            o[1] = (p >> 8) & 0xff;
            o[2] = p & 0xff;
        }
    }
    return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), quality) != 0;
}

Canvas loadImage(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) return Canvas(1, 1);
    Canvas c(w, h);
    cairo_surface_flush(c.surface());
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = px + (static_cast<size_t>(y) * w + x) * 4;
            const uint32_t a = s[3];
            // Adding 127 rounds to nearest: v = 200 with a = 128 gives 100, and a = 255 leaves v
            // unchanged.
            auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
            row[x] = (a << 24) | (pm(s[0]) << 16) | (pm(s[1]) << 8) | pm(s[2]);
        }
    }
    stbi_image_free(px);
    cairo_surface_mark_dirty(c.surface());
    return c;
}

}  // namespace assetgen
