/** @file Text.h Text drawn with pango onto cairo: titles, captions and labels on images. */
#pragma once

#include <cairo.h>

#include <string>

#include "tools/assetgen/src/Painter.h"

namespace assetgen {

/// How a piece of text looks. Family lists fall back through fontconfig, so one style
/// covers Latin, Cyrillic and CJK text.
struct TextStyle {
    std::string family = "Comic Neue, Noto Sans CJK JP, DejaVu Sans";
    bool bold = true;
    double sizePx = 64;
    Rgb fill = pal::kWhite;
    Rgb outline = pal::kInk;
    double outlinePx = 0;   ///< 0 draws no outline
    double maxWidthPx = 0;  ///< text is shrunk to fit when wider; 0 leaves it
};

extern const char* const kDisplayFamily;  ///< rounded comic face for titles
extern const char* const kSansFamily;     ///< plain sans for small print

/// Draws text centred on (cx, cy). Returns the drawn width in pixels.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);

}  // namespace assetgen
