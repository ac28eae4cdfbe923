/** @file Painter.cpp Colour and line-art rendering of one shape description. */
#include "tools/assetgen/src/Painter.h"

#include <cmath>
#include <limits>

namespace assetgen {
namespace {

/// Seeds keep this many line widths away from their own outline, so a later thin
/// detail stroke rarely lands on one.
constexpr double kSeedClearance = 2.5;
// Grid steps along each side of the bounding box, which makes 41 by 41 candidate points, the box's
// own edges included.
constexpr int kSeedGrid = 40;

/// A width given in device pixels, expressed in the current user space.
double userWidth(cairo_t* cr, double devicePx) {
    double ux = devicePx, uy = 0;
    // Only the linear part of the transform applies here, and the length of the result is taken,
    // so rotation doesn't change the width. Under a plain scale of 50, 4 device pixels become 0.08
    // units.
    cairo_device_to_user_distance(cr, &ux, &uy);
    return std::hypot(ux, uy);
}

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The context is borrowed: it must outlive the painter, which never destroys it. Round joins and
// caps are set on it once and hold for later strokes until something changes them.
Painter::Painter(cairo_t* cr, PaintMode mode, double lineWidth)
    : m_cr(cr), m_mode(mode), m_lineWidth(lineWidth) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

void Painter::outline() {
    // Worked out again for each stroke, because callers may have scaled the context since the last
    // one and the line must stay equally thick in pixels.
    cairo_set_line_width(m_cr, userWidth(m_cr, m_lineWidth));
    setColour(m_cr, colour() ? pal::kInk : pal::kBlack);
    cairo_stroke(m_cr);
}

// Needs the shape's path to be current and leaves it in place, so the caller can still erase and
// stroke it.
void Painter::recordSeed() {
    double x0, y0, x1, y1;
    cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
    // Shapes running off the picture (ground, sky bands) are meant to meet its edge: no seed.
    cairo_surface_t* target = cairo_get_target(m_cr);
    const double w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // The extents are in user space, so each corner is converted before being compared with the
    // image size. One corner outside is enough to drop the seed, even when only the box of a
    // rotated shape sticks out.
    for (const double cx : {x0, x1}) {
        for (const double cy : {y0, y1}) {
            double dx = cx, dy = cy;
            cairo_user_to_device(m_cr, &dx, &dy);
            if (dx < 0 || dy < 0 || dx > w || dy > h) return;
        }
    }
    // The second pass accepts narrower shapes by asking for just one line width of clearance. A
    // shape too thin even for that gets no seed.
    for (const double clearance : {kSeedClearance, 1.0}) {
        if (findSeed(x0, y0, x1, y1, clearance)) return;
    }
}

bool Painter::findSeed(double x0, double y0, double x1, double y1, double clearance) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    cairo_save(m_cr);
    // A stroke lies half on each side of the path, hence the doubling: with a 4 pixel line and
    // clearance 2.5 the test stroke is 20 wide and keeps points 10 pixels from the outline.
    cairo_set_line_width(m_cr, userWidth(m_cr, m_lineWidth * clearance * 2));
    double best = std::numeric_limits<double>::max();
    double bx = 0, by = 0;
    for (int j = 0; j <= kSeedGrid; ++j) {
        for (int i = 0; i <= kSeedGrid; ++i) {
            const double x = x0 + (x1 - x0) * i / kSeedGrid;
            const double y = y0 + (y1 - y0) * j / kSeedGrid;
            // Both calls only test the current path; nothing is drawn. The centre alone wouldn't
            // do, since in a crescent or ring it can lie outside the fill.
            if (!cairo_in_fill(m_cr, x, y) || cairo_in_stroke(m_cr, x, y)) continue;
            const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d < best) {
                best = d;
                bx = x;
                by = y;
            }
        }
    }
    cairo_restore(m_cr);
    // The untouched start value means no grid point qualified.
    if (best == std::numeric_limits<double>::max()) return false;
    cairo_user_to_device(m_cr, &bx, &by);
    m_seeds.push_back({static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by))});
    return true;
}

void Painter::area(const std::string& name, double x, double y) {
    cairo_user_to_device(m_cr, &x, &y);
    m_areas.push_back({name, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
}

void Painter::shape(Rgb fill) {
    if (colour()) {
        setColour(m_cr, fill);
        cairo_fill_preserve(m_cr);
    } else {
        // The order matters: the seed search and the erasing both preserve the path, while the
        // outline drawn last consumes it. Erasing after the outline would eat the inner half of
        // the line.
        recordSeed();
        clearUnder();
    }
    outline();
}

void Painter::clearUnder() {
    // Line art has no fill to hide what lies behind a shape, so the shape erases it.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(m_cr);
    // Without going back to OVER, the outline that follows would erase instead of draw.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_OVER);
}

void Painter::shapeGradient(Rgb top, Rgb bottom) {
    // Line mode ignores the fill colour, so passing either one gives the same seed, erasing and
    // outline.
    if (!colour()) return shape(top);
    double x0, y0, x1, y1;
    cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(m_cr, g);
    cairo_fill_preserve(m_cr);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(g);
    outline();
}

void Painter::shapeRadial(Rgb inner, Rgb outer) {
    if (!colour()) return shape(inner);
    double x0, y0, x1, y1;
    cairo_fill_extents(m_cr, &x0, &y0, &x1, &y1);
    // The bright spot sits 15% of the size up and left of the middle. For a 100 by 100 box at the
    // origin it is at (35, 35), with the gradient running from radius 3.75 to 75.
    const double cx = (x0 + x1) / 2 - (x1 - x0) * 0.15, cy = (y0 + y1) / 2 - (y1 - y0) * 0.15;
    const double r = std::max(x1 - x0, y1 - y0) * 0.75;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(g, 1, outer.r, outer.g, outer.b);
    cairo_set_source(m_cr, g);
    cairo_fill_preserve(m_cr);
    cairo_pattern_destroy(g);
    outline();
}

void Painter::solid() {
    setColour(m_cr, colour() ? pal::kInk : pal::kBlack);
    cairo_fill_preserve(m_cr);
    // The stroke also widens the filled shape by half a line width all round.
    outline();
}

void Painter::line(double widthFactor) {
    cairo_set_line_width(m_cr, userWidth(m_cr, m_lineWidth * widthFactor));
    setColour(m_cr, colour() ? pal::kInk : pal::kBlack);
    cairo_stroke(m_cr);
}

void Painter::tint(Rgb fill, double alpha) {
    if (colour()) {
        setColour(m_cr, fill, alpha);
        cairo_fill(m_cr);
    } else {
        // The path must still be dropped, or it would become part of the next shape.
        cairo_new_path(m_cr);
    }
}

void pathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The scale applies only while the unit circle is added. Restoring it before any stroke keeps
    // the pen round instead of stretched like the ellipse. Both radii must be non-zero, as cairo
    // can't use a scale it can't invert.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void pathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A larger radius would make the corner arcs cross. A 100 by 20 box asked for radius 30 gets
    // 10, so its ends become half circles.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void pathStar(cairo_t* cr, double cx, double cy, double r, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate, starting straight up when rotation is 0 (y runs
        // down). Five points give ten corners 36 degrees apart, the inner ones at r * inner.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double rr = (i % 2 == 0) ? r : r * inner;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
}

}  // namespace assetgen
