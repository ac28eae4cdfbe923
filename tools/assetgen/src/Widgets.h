/** @file Widgets.h Shared looks of the interface: round buttons, pills, panels and small icons. */
#pragma once

#include <functional>
#include <string>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Painter.h"

namespace assetgen {

/// Draws an icon into the box (x, y, size, size).
using Icon = std::function<void(cairo_t* cr, double x, double y, double size)>;

Canvas roundButton(int size, Rgb top, Rgb bottom, const Icon& icon, bool pressed = false);
Canvas pillButton(int w, int h, Rgb top, Rgb bottom, const Icon& icon = nullptr, bool pressed = false);
Canvas panel(int w, int h, Rgb top, Rgb bottom, double radius);

void pathPill(cairo_t* cr, double x, double y, double w, double h);
void gloss(cairo_t* cr, double x, double y, double w, double h);

namespace icons {
void check(cairo_t* cr, double x, double y, double s);
void cross(cairo_t* cr, double x, double y, double s);
void back(cairo_t* cr, double x, double y, double s);
void play(cairo_t* cr, double x, double y, double s);
void home(cairo_t* cr, double x, double y, double s);
void gear(cairo_t* cr, double x, double y, double s);
void brush(cairo_t* cr, double x, double y, double s);
void envelope(cairo_t* cr, double x, double y, double s);
void plane(cairo_t* cr, double x, double y, double s);
void camera(cairo_t* cr, double x, double y, double s);
void thumb(cairo_t* cr, double x, double y, double s);
void save(cairo_t* cr, double x, double y, double s);
void wand(cairo_t* cr, double x, double y, double s, bool lit);
void scissors(cairo_t* cr, double x, double y, double s);
void freshPage(cairo_t* cr, double x, double y, double s);  ///< a blank sheet with a sparkle: erase all
void undo(cairo_t* cr, double x, double y, double s);       ///< an arrow curling back to the left
void redo(cairo_t* cr, double x, double y, double s);       ///< the same, to the right
void printer(cairo_t* cr, double x, double y, double s);
void palette(cairo_t* cr, double x, double y, double s);
void digit(cairo_t* cr, double x, double y, double s, const std::string& text);
}  // namespace icons

}  // namespace assetgen
