/** @file Canvas.h An owned cairo image surface with its drawing context, and the writers for it. */
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

/// A premultiplied ARGB32 cairo surface and its context, owned together.
/// Move-only; one thread uses one canvas.
class Canvas final {
public:
    Canvas(int width, int height);
    explicit Canvas(cairo_surface_t* adopted);  ///< takes ownership of a surface
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const;
    int height() const;

    bool savePng(const std::string& path) const;  ///< false when the file cannot be written
    bool saveJpeg(const std::string& path, int quality = 90) const;  ///< drops alpha over black

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

/// Loads a PNG or JPEG into a canvas; an empty 1x1 canvas when unreadable.
Canvas loadImage(const std::string& path);

}  // namespace assetgen
