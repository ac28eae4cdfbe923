/** @file CairoFunctions.cpp The cairo functions printing calls, opening cairo on the first one.
 *
 * Only a printed page needs cairo (and pixman, libpng, the X render libraries it brings); the first
 * print opens it (LazyLibrary.h). Without it a print fails as one whose surface could not be made.
 * Builds without cairo's headers leave printing out and define nothing here.
 */
#if __has_include(<cairo.h>)
#include <cairo-pdf.h>
#include <cairo.h>

#include "engine/base/LazyLibrary.h"

namespace {
// Gives every wrapper below the same library object, so cairo is opened at most once however many
// of its functions are called. The object is built when the first wrapper runs, and building it
// only stores the names; the opening happens inside find(), under its once flag. A failed opening
// is not tried again, so for the rest of the run each wrapper answers its failure value.
engine::LazyLibrary& cairo() {
    // The first string only labels log lines. The sonames are tried in order and the first that
    // opens wins, so the versioned libcairo.so.2 is preferred and the plain libcairo.so is the
    // fallback.
    static engine::LazyLibrary library("cairo", {"libcairo.so.2", "libcairo.so"});
    // LazyLibrary never closes its handle, so the function addresses the wrappers keep stay valid.
    return library;
}
}  // namespace

// Each wrapper looks its function up on its first call and keeps the result in its own static, a
// null included, so later calls cost one null test. The last macro argument is the answer without
// the function, and it is left empty for void ones. The values fit together: with no library this
// one returns nullptr, and cairo_surface_status then answers CAIRO_STATUS_NO_MEMORY whatever
// surface it is given, so a caller that checks the status sees an error. Parameters and arguments
// stay in parentheses so that their commas do not split them into further macro arguments.
MOONFABLE_LAZY_FUNCTION(cairo(), cairo_surface_t*, cairo_pdf_surface_create_for_stream,
                        (cairo_write_func_t write, void* closure, double width, double height),
                        (write, closure, width, height), nullptr)
MOONFABLE_LAZY_FUNCTION(cairo(), cairo_surface_t*, cairo_image_surface_create,
                        (cairo_format_t format, int width, int height), (format, width, height), nullptr)
MOONFABLE_LAZY_FUNCTION(cairo(), unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface),
                        (surface), nullptr)
MOONFABLE_LAZY_FUNCTION(cairo(), int, cairo_image_surface_get_width, (cairo_surface_t * surface), (surface),
                        0)
MOONFABLE_LAZY_FUNCTION(cairo(), int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface),
                        0)
MOONFABLE_LAZY_FUNCTION(cairo(), cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface),
                        CAIRO_STATUS_NO_MEMORY)
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_surface_flush, (cairo_surface_t * surface), (surface), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_surface_mark_dirty, (cairo_surface_t * surface), (surface), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_surface_finish, (cairo_surface_t * surface), (surface), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_surface_destroy, (cairo_surface_t * surface), (surface), )
MOONFABLE_LAZY_FUNCTION(cairo(), const char*, cairo_status_to_string, (cairo_status_t status), (status),
                        "cairo is not installed")
MOONFABLE_LAZY_FUNCTION(cairo(), cairo_t*, cairo_create, (cairo_surface_t * target), (target), nullptr)
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_destroy, (cairo_t * cr), (cr), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_show_page, (cairo_t * cr), (cr), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_paint, (cairo_t * cr), (cr), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_translate, (cairo_t * cr, double tx, double ty), (cr, tx, ty), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_scale, (cairo_t * cr, double sx, double sy), (cr, sx, sy), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_move_to, (cairo_t * cr, double x, double y), (cr, x, y), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_set_source_rgb,
                        (cairo_t * cr, double red, double green, double blue), (cr, red, green, blue), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_set_source_surface,
                        (cairo_t * cr, cairo_surface_t* surface, double x, double y), (cr, surface, x, y), )
MOONFABLE_LAZY_FUNCTION(cairo(), cairo_pattern_t*, cairo_get_source, (cairo_t * cr), (cr), nullptr)
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_pattern_set_extend,
                        (cairo_pattern_t * pattern, cairo_extend_t extend), (pattern, extend), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_pattern_set_filter,
                        (cairo_pattern_t * pattern, cairo_filter_t filter), (pattern, filter), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_select_font_face,
                        (cairo_t * cr, const char* family, cairo_font_slant_t slant,
                         cairo_font_weight_t weight),
                        (cr, family, slant, weight), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_set_font_size, (cairo_t * cr, double size), (cr, size), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_show_text, (cairo_t * cr, const char* utf8), (cr, utf8), )
MOONFABLE_LAZY_FUNCTION(cairo(), void, cairo_text_extents,
                        (cairo_t * cr, const char* utf8, cairo_text_extents_t* extents),
                        (cr, utf8, extents), )
#endif
