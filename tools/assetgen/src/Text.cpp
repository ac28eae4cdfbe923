/** @file Text.cpp Pango layout, fitting and outlined text. */
#include "tools/assetgen/src/Text.h"

#include <pango/pangocairo.h>

namespace assetgen {

const char* const kDisplayFamily = "Comic Neue, Noto Sans CJK JP, DejaVu Sans";
const char* const kSansFamily = "DejaVu Sans, Noto Sans CJK JP";

namespace {

// Builds a centred layout from UTF-8 text at sizePx rather than style.sizePx, so drawText can call
// it again with a smaller size. The caller must unref the result.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style, double sizePx) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(style.family.c_str());
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size counts device units, not points, in steps of 1/1024: 64 px becomes 65536.
    pango_font_description_set_absolute_size(desc, sizePx * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

}  // namespace

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    double size = style.sizePx;
    PangoLayout* layout = makeLayout(cr, text, style, size);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    if (style.maxWidthPx > 0 && logical.width > style.maxWidthPx) {
        // Text width grows roughly in line with font size, so one rescale does: 1500 px against a
        // limit of 1200 takes size 250 down to 200. Empty text has width 0 and never gets here.
        size *= style.maxWidthPx / logical.width;
        g_object_unref(layout);
        layout = makeLayout(cr, text, style, size);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
    }
    cairo_save(cr);
    // Centre on the ink box vertically: fonts differ a lot in their ascent padding.
    cairo_move_to(cr, cx - logical.width / 2.0 - logical.x, cy - ink.height / 2.0 - ink.y);
    pango_cairo_layout_path(cr, layout);
    if (style.outlinePx > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so doubling
        // the width leaves outlinePx showing.
        cairo_set_line_width(cr, style.outlinePx * 2);
        setColour(cr, style.outline);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
    return logical.width;
}

}  // namespace assetgen
