/** @file KORVA_PdfPage.cpp An A4 PDF page of a picture and its title, drawn with cairo. */
#include "KORVA/platform/desktop/KORVA_PdfPage.h"

#include <cstdint>

#include "engine/base/Log.h"

#ifdef MOONFABLE_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#endif

namespace {
// Turns RGBA pixels and a title into the bytes of a one-page PDF held in memory. makeA4 converts
// the pixels to a cairo surface, works out the size the picture gets on the sheet, has it
// flattened over white and enlarged where needed, then draws title and picture on a PDF surface
// whose output appendBytes collects. A failed step gives an empty vector, never a partial
// document. Without MOONFABLE_HAVE_CAIRO, isAvailable() is false and makeA4 only logs.
constexpr const char* kTag = "print";
}  // namespace

#ifdef MOONFABLE_HAVE_CAIRO
namespace {

/// Larger pictures are refused: no screen the game runs on is wider.
constexpr int kMaxSide = 8192;

constexpr const char* kTitleFont = "sans-serif";
/// The title's colour: the ink of the outlines, a dark violet.
constexpr double kTitleInk[3] = {0.17, 0.12, 0.29};

// Lets unique_ptr drop the surface reference on every return path, including the early ones after
// a failed status check.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// cairo calls this repeatedly with consecutive pieces of the document; `closure` is the vector
// makeA4 passed in, which must therefore outlive the PDF surface.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

/// cairo's image format: native-endian ARGB words, premultiplied.
Surface pictureSurface(const unsigned char* rgba, int width, int height) {
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // cairo reports a failed creation through the status of the surface it returns, not through a
    // null pointer, so the status has to be asked.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
            const uint32_t a = p[3];
            // Premultiplies with rounding: adding 127 before dividing by 255 gives the nearest
            // value instead of the one below. A channel of 255 at alpha 128 gives 32767 / 255 =
            // 128, and alpha 255 leaves a channel unchanged.
            const uint32_t r = (p[0] * a + 127) / 255;
            const uint32_t g = (p[1] * a + 127) / 255;
            const uint32_t b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // The pixels were written behind cairo's back; this tells it to drop anything it cached about
    // the surface before it is used as a source.
    cairo_surface_mark_dirty(image.get());
    return image;
}

/// The picture over white, as large as printing it `widthPoints` × `heightPoints` wide needs to be
/// sharp: itself when it already has kLeastPixelsPerInch there, else enlarged to kPrintPixelsPerInch
/// with cairo's best filter. Opaque, so the page holds one plain image.
Surface sharpEnough(cairo_surface_t* picture, int width, int height, double widthPoints,
                    double heightPoints) {
    // The test uses the width alone, since the picture keeps its proportions. A 1024x768 picture
    // printed 649.7 points wide covers 9.02 inches, about 113 pixels per inch, so it is enlarged
    // to 1986x1489.
    const double inches = widthPoints / KORVA_PdfPage::kPointsPerInch;
    const bool enough = width / inches >= KORVA_PdfPage::kLeastPixelsPerInch;
    const int outWidth =
        enough ? width : static_cast<int>(std::ceil(inches * KORVA_PdfPage::kPrintPixelsPerInch));
    const int outHeight = enough ? height
                                 : static_cast<int>(std::ceil(heightPoints / KORVA_PdfPage::kPointsPerInch *
                                                              KORVA_PdfPage::kPrintPixelsPerInch));
    // RGB24 has no alpha channel, so transparent parts of the picture end up as the white painted
    // first.
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, outWidth, outHeight));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const Context cr(cairo_create(out.get()));
    cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), static_cast<double>(outWidth) / width, static_cast<double>(outHeight) / height);
    cairo_set_source_surface(cr.get(), picture, 0.0, 0.0);
    // The pattern still belongs to the context and must not be destroyed here. Filter and extend
    // are set on it after the source is chosen, because choosing a source makes a new pattern.
    cairo_pattern_t* source = cairo_get_source(cr.get());
    cairo_pattern_set_filter(source, CAIRO_FILTER_BEST);
    // The edge pixels reach to the edge: nothing of the white outside bleeds in.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_paint(cr.get());
    cairo_surface_flush(out.get());
    return out;
}

void drawTitle(cairo_t* cr, const std::string& title, double pageWidth) {
    if (title.empty()) return;
    cairo_select_font_face(cr, kTitleFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, KORVA_PdfPage::kTitlePoints);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, title.c_str(), &extents);
    cairo_set_source_rgb(cr, kTitleInk[0], kTitleInk[1], kTitleInk[2]);
    // Subtracting x_bearing centres the visible ink rather than the pen's start point. The
    // baseline lies at 36 + 16 = 52 points, which leaves 20 points for descenders before the
    // picture's area begins at 72.
    cairo_move_to(cr, (pageWidth - extents.width) / 2.0 - extents.x_bearing,
                  KORVA_PdfPage::kMarginPoints + KORVA_PdfPage::kTitlePoints);
    cairo_show_text(cr, title.c_str());
}

}  // namespace

bool KORVA_PdfPage::isAvailable() {
    return true;
}

std::vector<unsigned char> KORVA_PdfPage::makeA4(const unsigned char* rgba, int width, int height,
                                                 const std::string& title) {
    std::vector<unsigned char> pdf;
    if (rgba == nullptr || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ENGINE_LOG_WARN(kTag, "no page for a picture of %dx%d", width, height);
        return pdf;
    }
    // A square picture counts as portrait.
    const bool landscape = width > height;
    const double pageWidth = landscape ? kA4LongPoints : kA4ShortPoints;
    const double pageHeight = landscape ? kA4ShortPoints : kA4LongPoints;
    const Surface picture = pictureSurface(rgba, width, height);
    if (!picture) return pdf;
    const double top = kMarginPoints + kTitleBandPoints;
    const double roomWidth = pageWidth - 2.0 * kMarginPoints;
    const double roomHeight = pageHeight - top - kMarginPoints;
    // The tighter direction decides, and the scale may exceed 1 for small pictures. For 1024x768
    // on a landscape page the room is 769.89 x 487.28 points, so the height wins with about 0.634.
    const double scale = std::min(roomWidth / width, roomHeight / height);  // points per picture pixel
    const Surface printed = sharpEnough(picture.get(), width, height, width * scale, height * scale);
    if (!printed) return pdf;
    {
        // `page` is declared before `cr`, so the context goes first and the surface after it, both
        // while `pdf` still exists to receive bytes.
        const Surface page(cairo_pdf_surface_create_for_stream(appendBytes, &pdf, pageWidth, pageHeight));
        const Context cr(cairo_create(page.get()));
        drawTitle(cr.get(), title, pageWidth);
        const int printedWidth = cairo_image_surface_get_width(printed.get());
        // Derived from the enlarged width, so the picture covers the same points on the page
        // whether or not sharpEnough added pixels.
        const double printedScale = width * scale / printedWidth;
        // Comes after the title, which is placed in plain page coordinates, and before the
        // scaling, so that the offsets stay in points.
        cairo_translate(cr.get(), kMarginPoints + (roomWidth - width * scale) / 2.0,
                        top + (roomHeight - height * scale) / 2.0);
        cairo_scale(cr.get(), printedScale, printedScale);
        cairo_set_source_surface(cr.get(), printed.get(), 0.0, 0.0);
        cairo_paint(cr.get());
        cairo_show_page(cr.get());
        // Finishing writes the rest of the document through appendBytes; only then are the bytes
        // complete and the status final.
        cairo_surface_finish(page.get());
        if (cairo_surface_status(page.get()) != CAIRO_STATUS_SUCCESS) {
            ENGINE_LOG_WARN(kTag, "the page could not be drawn: %s",
                            cairo_status_to_string(cairo_surface_status(page.get())));
            // Bytes may already have arrived before the error, so they are thrown away to keep the
            // rule that a failure returns nothing.
            pdf.clear();
        }
    }
    return pdf;
}

#else

bool KORVA_PdfPage::isAvailable() {
    return false;
}

std::vector<unsigned char> KORVA_PdfPage::makeA4(const unsigned char* /*rgba*/, int width, int height,
                                                 const std::string& /*title*/) {
    ENGINE_LOG_WARN(kTag, "this build writes no PDF: no page for %dx%d", width, height);
    return {};
}

#endif
