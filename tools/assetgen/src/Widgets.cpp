/** @file Widgets.cpp Buttons, panels and icons in one consistent, chunky outlined style. */
#include "tools/assetgen/src/Widgets.h"

#include <cmath>

#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"

namespace assetgen {
namespace {

// Paints buttons and panels onto new canvases, and small icons into whatever Cairo context the
// caller hands over. A widget is built back to front: a translucent ink shadow, a gradient face
// with an ink outline, then the trimmings, and a button calls its icon last with a square box to
// fill. Measurements are fractions of the widget or icon size, apart from the panel radius, so the
// shapes scale with it. The current path, colour and line style live in the shared context: a
// plain fill or stroke empties the path, while the preserve variants keep it for the next step.
// Icons expect to start with an empty path.
constexpr double kBorderFraction = 0.045;  ///< outline width relative to the widget's short side

// Strokes the current path and empties it, so a caller that fills the same shape must do so first
// with a preserving fill. Width, round joins, round caps and ink colour stay set in the context
// afterwards.
void inkStroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
}

// The fill keeps the path so that the same shape can be outlined. The stroke is centred on the
// edge, so half of the outline covers the fill and half lies outside the shape.
void fillWhite(cairo_t* cr, double outline) {
    setColour(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    inkStroke(cr, outline);
}

// Only sets the source; the caller fills afterwards. Above y0 and below y1 Cairo continues the end
// colours, so a shape may reach past the range.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    // The context holds its own reference to the pattern after cairo_set_source, so this releases
    // only the local one and the gradient stays usable.
    cairo_pattern_destroy(g);
}

}  // namespace

// A radius of half the height turns the ends into half circles when w is at least h.
void pathPill(cairo_t* cr, double x, double y, double w, double h) {
    pathRoundRect(cr, x, y, w, h, h / 2);
}

void gloss(cairo_t* cr, double x, double y, double w, double h) {
    pathRoundRect(cr, x, y, w, h, h / 2);
    setColour(cr, pal::kWhite, 0.3);
    cairo_fill(cr);
}

// The canvas is square and the icon may be empty. For size 100 the outline is 4.5 and the radius
// 42.5; the face centre sits at y 48, or at 50 when pressed.
Canvas roundButton(int size, Rgb top, Rgb bottom, const Icon& icon, bool pressed) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    const double s = size, b = s * kBorderFraction, r = s / 2 - b - s * 0.03;
    const double cx = s / 2, cy = s / 2 - s * 0.02 + (pressed ? s * 0.02 : 0);
    // The shadow stays put while the face moves. Its radius includes half of the outline, so it
    // matches the outlined face: at size 100 it is centred at y 53 and shows 5 below a resting
    // button but 3 below a pressed one.
    cairo_arc(cr, s / 2, s / 2 + s * 0.03, r + b / 2, 0, 2 * M_PI);
    setColour(cr, pal::kInk, 0.4);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    verticalGradient(cr, cy - r, cy + r, pressed ? mix(top, pal::kInk, 0.2) : top, bottom);
    cairo_fill_preserve(cr);
    inkStroke(cr, b);
    // A pressed button loses its highlight, which together with the darker top colour makes it
    // look pushed in.
    if (!pressed) gloss(cr, cx - r * 0.55, cy - r * 0.82, r * 1.1, r * 0.3);
    // Calling an empty std::function would throw, hence the test. The box has side 1.2 r around
    // the face centre, so the icon moves down with the press, and its corners, about 0.85 r out,
    // stay inside the circle.
    if (icon) icon(cr, cx - r * 0.6, cy - r * 0.6, r * 1.2);
    return c;
}

Canvas pillButton(int w, int h, Rgb top, Rgb bottom, const Icon& icon, bool pressed) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double b = h * kBorderFraction * 1.3, off = pressed ? h * 0.04 : 0;
    pathPill(cr, b, b + h * 0.06, w - 2 * b, h - 2 * b - h * 0.06);
    setColour(cr, pal::kInk, 0.4);
    cairo_fill(cr);
    // The face is 0.02 h shorter than the shadow and starts 0.06 h higher. For h = 100 its bottom
    // edge is at 86.15 at rest and 90.15 when pressed, against 94.15 for the shadow, so pressing
    // halves the visible shadow.
    pathPill(cr, b, b + off, w - 2 * b, h - 2 * b - h * 0.08);
    verticalGradient(cr, b, h - b, pressed ? mix(top, pal::kInk, 0.25) : top,
                     pressed ? mix(bottom, pal::kInk, 0.25) : bottom);
    cairo_fill_preserve(cr);
    inkStroke(cr, b);
    if (!pressed) gloss(cr, h * 0.4, b + h * 0.1, w - h * 0.8, h * 0.16);
    // The icon sits at the left end, leaving the rest of the pill free. Its box centre is at 0.46
    // h, the same as the centre of the face, and both shift by off.
    if (icon) icon(cr, h * 0.22, h * 0.18 + off, h * 0.56);
    return c;
}

// The radius is in canvas units and does not scale with the panel. For 400 by 200, b is 5: the
// face spans y 5 to 190 and the shadow 10 to 195, leaving a strip of one b below.
Canvas panel(int w, int h, Rgb top, Rgb bottom, double radius) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double b = std::min(w, h) * 0.025;
    pathRoundRect(cr, b, b * 2, w - 2 * b, h - 3 * b, radius);
    setColour(cr, pal::kInk, 0.45);
    cairo_fill(cr);
    pathRoundRect(cr, b, b, w - 2 * b, h - 3 * b, radius);
    verticalGradient(cr, b, h - b, top, bottom);
    cairo_fill_preserve(cr);
    inkStroke(cr, b);
    // The inner trim line runs 1.6 b inside the face on all four sides; the height loses 6.2 b
    // rather than 5.2 b because the face itself stops 2 b above the canvas bottom. The smaller
    // radius keeps its corners in step with the outer ones.
    pathRoundRect(cr, b * 2.6, b * 2.6, w - 5.2 * b, h - 6.2 * b, radius * 0.8);
    cairo_set_line_width(cr, b * 0.6);
    setColour(cr, pal::kMoon, 0.8);
    cairo_stroke(cr);
    return c;
}

namespace icons {

void check(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.15, y + s * 0.52);
    cairo_line_to(cr, x + s * 0.42, y + s * 0.78);
    cairo_line_to(cr, x + s * 0.88, y + s * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.26);
    setColour(cr, pal::kInk);
    // The wide ink stroke goes first and keeps the path, then the narrower white one covers its
    // middle, leaving a border of (0.26 - 0.15) / 2 = 0.055 s on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.15);
    setColour(cr, pal::kWhite);
    cairo_stroke(cr);
}

void cross(cairo_t* cr, double x, double y, double s) {
    // Both bars are inked before either turns white. Finishing one bar at a time would lay the
    // second bar's dark edge across the first. The path is rebuilt in each pass because
    // cairo_stroke empties it.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, x + s * 0.2, y + s * 0.2);
        cairo_line_to(cr, x + s * 0.8, y + s * 0.8);
        cairo_move_to(cr, x + s * 0.8, y + s * 0.2);
        cairo_line_to(cr, x + s * 0.2, y + s * 0.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, pass == 0 ? s * 0.26 : s * 0.15);
        setColour(cr, pass == 0 ? pal::kInk : pal::kWhite);
        cairo_stroke(cr);
    }
}

void back(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.08, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.12);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.34);
    cairo_line_to(cr, x + s * 0.9, y + s * 0.34);
    cairo_line_to(cr, x + s * 0.9, y + s * 0.66);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.66);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.88);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.06);
}

void play(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.3, y + s * 0.15);
    cairo_line_to(cr, x + s * 0.85, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.3, y + s * 0.85);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.06);
}

void home(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.5, y + s * 0.1);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.88);
    cairo_line_to(cr, x + s * 0.22, y + s * 0.88);
    cairo_line_to(cr, x + s * 0.22, y + s * 0.5);
    cairo_line_to(cr, x + s * 0.08, y + s * 0.5);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.06);
    // The door ends at 0.6 + 0.28 = 0.88 s, exactly on the base line of the house.
    pathRoundRect(cr, x + s * 0.42, y + s * 0.6, s * 0.16, s * 0.28, s * 0.04);
    setColour(cr, pal::kPumpkin);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.04);
}

void gear(cairo_t* cr, double x, double y, double s) {
    const double cx = x + s / 2, cy = y + s / 2;
    // The first cairo_line_to acts as a move only when there is no current point, so a leftover
    // path would add a stray line to the rim.
    cairo_new_path(cr);
    // Sixteen steps of 22.5 degrees alternate between the outer and inner radius, giving eight
    // teeth. Each step adds two points 0.16 radians either side of its angle; as half a step is
    // about 0.196, the small remainder becomes the sloping flank between tooth and gap.
    for (int i = 0; i < 16; ++i) {
        const double a0 = i * M_PI / 8, r = (i % 2 == 0) ? s * 0.46 : s * 0.34;
        cairo_line_to(cr, cx + std::cos(a0 - 0.16) * r, cy + std::sin(a0 - 0.16) * r);
        cairo_line_to(cr, cx + std::cos(a0 + 0.16) * r, cy + std::sin(a0 + 0.16) * r);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the rim, so under the winding fill rule the two
    // cancel and the centre stays unfilled. The new sub-path before it prevents a line from the
    // rim to the hole.
    cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * M_PI, 0);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
}

void brush(cairo_t* cr, double x, double y, double s) {
    pathEllipse(cr, x + s * 0.42, y + s * 0.55, s * 0.4, s * 0.34);
    cairo_new_sub_path(cr);
    // The thumb hole relies on running opposite to the ellipse, as in the gear.
    cairo_arc_negative(cr, x + s * 0.55, y + s * 0.72, s * 0.08, 2 * M_PI, 0);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
    const Rgb dots[] = {pal::kRed, pal::kMoon, pal::kGreen, pal::kTeal};
    const double pos[][2] = {{0.22, 0.5}, {0.35, 0.35}, {0.55, 0.38}, {0.25, 0.7}};
    // Colours and positions are matched by index, so both arrays need as many entries as the loop
    // count.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, x + s * pos[i][0], y + s * pos[i][1], s * 0.065, 0, 2 * M_PI);
        setColour(cr, dots[i]);
        cairo_fill_preserve(cr);
        inkStroke(cr, s * 0.025);
    }
    cairo_save(cr);
    // From here the origin is the joint between handle and bristles. After the 45 degree turn,
    // local down points to the lower left, where the handle goes, and the bristle tip at -0.24 s
    // points to the upper right.
    cairo_translate(cr, x + s * 0.78, y + s * 0.22);
    cairo_rotate(cr, M_PI / 4);
    pathRoundRect(cr, -s * 0.05, -s * 0.02, s * 0.1, s * 0.5, s * 0.04);
    setColour(cr, pal::kBrownLight);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.03);
    // The bristles come after the handle so that they cover its top end, which reaches 0.02 s past
    // the joint.
    cairo_move_to(cr, -s * 0.06, 0);
    cairo_curve_to(cr, -s * 0.08, -s * 0.12, -s * 0.02, -s * 0.2, 0, -s * 0.24);
    cairo_curve_to(cr, s * 0.02, -s * 0.2, s * 0.08, -s * 0.12, s * 0.06, 0);
    cairo_close_path(cr);
    setColour(cr, pal::kPumpkin);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.03);
    cairo_restore(cr);
}

void envelope(cairo_t* cr, double x, double y, double s) {
    pathRoundRect(cr, x + s * 0.08, y + s * 0.22, s * 0.84, s * 0.58, s * 0.06);
    fillWhite(cr, s * 0.05);
    cairo_move_to(cr, x + s * 0.1, y + s * 0.25);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.55);
    cairo_line_to(cr, x + s * 0.9, y + s * 0.25);
    // The flap is an open line, so it is stroked without a fill and leaves the body white.
    inkStroke(cr, s * 0.05);
}

void plane(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.08, y + s * 0.48);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.12);
    cairo_line_to(cr, x + s * 0.62, y + s * 0.88);
    cairo_line_to(cr, x + s * 0.46, y + s * 0.6);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
    cairo_move_to(cr, x + s * 0.46, y + s * 0.6);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.12);
    inkStroke(cr, s * 0.04);
}

void camera(cairo_t* cr, double x, double y, double s) {
    pathRoundRect(cr, x + s * 0.1, y + s * 0.1, s * 0.8, s * 0.8, s * 0.22);
    fillWhite(cr, s * 0.06);
    // Stroking without filling makes the lens a ring with a white middle.
    cairo_arc(cr, x + s * 0.5, y + s * 0.5, s * 0.2, 0, 2 * M_PI);
    inkStroke(cr, s * 0.07);
    cairo_arc(cr, x + s * 0.72, y + s * 0.28, s * 0.05, 0, 2 * M_PI);
    setColour(cr, pal::kInk);
    cairo_fill(cr);
}

void thumb(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x + s * 0.35, y + s * 0.45);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.12);
    cairo_curve_to(cr, x + s * 0.62, y + s * 0.12, x + s * 0.62, y + s * 0.3, x + s * 0.58, y + s * 0.4);
    cairo_line_to(cr, x + s * 0.85, y + s * 0.4);
    cairo_curve_to(cr, x + s * 0.95, y + s * 0.45, x + s * 0.9, y + s * 0.85, x + s * 0.8, y + s * 0.88);
    cairo_line_to(cr, x + s * 0.35, y + s * 0.88);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
    // The cuff ends at 0.3 s and the hand starts at 0.35 s. Each outline adds 0.025 s, so the two
    // just touch at 0.325 s.
    pathRoundRect(cr, x + s * 0.1, y + s * 0.42, s * 0.2, s * 0.48, s * 0.04);
    fillWhite(cr, s * 0.05);
}

void save(cairo_t* cr, double x, double y, double s) {
    pathRoundRect(cr, x + s * 0.1, y + s * 0.2, s * 0.8, s * 0.62, s * 0.08);
    fillWhite(cr, s * 0.05);
    cairo_move_to(cr, x + s * 0.16, y + s * 0.76);
    cairo_line_to(cr, x + s * 0.4, y + s * 0.48);
    cairo_line_to(cr, x + s * 0.55, y + s * 0.62);
    cairo_line_to(cr, x + s * 0.68, y + s * 0.52);
    cairo_line_to(cr, x + s * 0.84, y + s * 0.76);
    cairo_close_path(cr);
    setColour(cr, pal::kGreen);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.035);
    cairo_arc(cr, x + s * 0.7, y + s * 0.35, s * 0.07, 0, 2 * M_PI);
    setColour(cr, pal::kMoon);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.03);
}

void freshPage(cairo_t* cr, double x, double y, double s) {
    // A sheet with its top-right corner folded over, and a sparkle: clean, new.
    const double l = x + s * 0.22, r = x + s * 0.74, t = y + s * 0.12, b = y + s * 0.88, fold = s * 0.16;
    cairo_move_to(cr, l, t);
    cairo_line_to(cr, r - fold, t);
    cairo_line_to(cr, r, t + fold);
    cairo_line_to(cr, r, b);
    cairo_line_to(cr, l, b);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
    // The flap reuses both ends of the cut corner, so its long side lies exactly on the page's
    // diagonal edge.
    cairo_move_to(cr, r - fold, t);
    cairo_line_to(cr, r - fold, t + fold);
    cairo_line_to(cr, r, t + fold);
    cairo_close_path(cr);
    setColour(cr, pal::kLilac);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.04);
    pathStar(cr, x + s * 0.8, y + s * 0.72, s * 0.17, 0.4, 4, 0.0);
    setColour(cr, pal::kMoon);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.035);
}

namespace {
/// A thick arrow bending over the top, its head at the left; mirrored for redo.
void curlArrow(cairo_t* cr, double x, double y, double s, bool mirrored) {
    cairo_save(cr);
    if (mirrored) {
        // Cairo applies the last transform to the points first: shift the box to the origin, flip
        // it, then move it back by its own width. A point at X lands at 2x + s - X, so with x = 10
        // and s = 100 the edges 10 and 110 swap and the icon stays in its box.
        cairo_translate(cr, x + s, y);
        cairo_scale(cr, -1.0, 1.0);
        cairo_translate(cr, -x, -y);
    }
    const double cx = x + s * 0.52, cy = y + s * 0.6, radius = s * 0.25;
    cairo_new_path(cr);
    // With y pointing down, growing angles turn clockwise on screen: the arc starts at the left,
    // passes over the top and ends 45 degrees below the right side.
    cairo_arc(cr, cx, cy, radius, M_PI * 1.0, M_PI * 2.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass == 0 ? s * 0.22 : s * 0.12);
        setColour(cr, pass == 0 ? pal::kInk : pal::kWhite);
        cairo_stroke_preserve(cr);
    }
    // Both passes preserved the arc, so it must be dropped here or the head's fill and outline
    // would include it.
    cairo_new_path(cr);
    const double tipX = cx - radius, tipY = cy + s * 0.2;
    // The head points down from the arc's left end and is drawn last, which hides the round cap
    // there.
    cairo_move_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX - s * 0.19, cy - s * 0.04);
    cairo_line_to(cr, tipX + s * 0.19, cy - s * 0.04);
    cairo_close_path(cr);
    fillWhite(cr, s * 0.05);
    cairo_restore(cr);
}
}  // namespace

void undo(cairo_t* cr, double x, double y, double s) {
    curlArrow(cr, x, y, s, false);
}
void redo(cairo_t* cr, double x, double y, double s) {
    curlArrow(cr, x, y, s, true);
}

// Drawn from back to front: the body hides the foot of the waiting sheet, and the printed page
// covers the front of the body.
void printer(cairo_t* cr, double x, double y, double s) {
    // The sheet waiting on top, the body, and the printed page coming out with a little picture.
    pathRoundRect(cr, x + s * 0.28, y + s * 0.1, s * 0.44, s * 0.3, s * 0.03);
    fillWhite(cr, s * 0.045);
    pathRoundRect(cr, x + s * 0.1, y + s * 0.34, s * 0.8, s * 0.34, s * 0.08);
    setColour(cr, pal::kStone);
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.05);
    cairo_arc(cr, x + s * 0.76, y + s * 0.45, s * 0.04, 0, 2 * M_PI);
    setColour(cr, pal::kGreen);
    cairo_fill(cr);
    pathRoundRect(cr, x + s * 0.26, y + s * 0.56, s * 0.48, s * 0.34, s * 0.03);
    fillWhite(cr, s * 0.045);
    cairo_move_to(cr, x + s * 0.32, y + s * 0.84);
    cairo_line_to(cr, x + s * 0.44, y + s * 0.68);
    cairo_line_to(cr, x + s * 0.52, y + s * 0.76);
    cairo_line_to(cr, x + s * 0.58, y + s * 0.7);
    cairo_line_to(cr, x + s * 0.68, y + s * 0.84);
    cairo_close_path(cr);
    setColour(cr, pal::kPumpkin);
    cairo_fill(cr);
}

void palette(cairo_t* cr, double x, double y, double s) {
    // A painter's palette with its thumb hole and four blobs of paint.
    cairo_save(cr);
    cairo_translate(cr, x + s / 2, y + s / 2);
    cairo_scale(cr, 1.0, 0.82);
    cairo_arc(cr, 0, 0, s * 0.44, 0, 2 * M_PI);
    // The path is not part of the saved state, so the flattened ellipse survives the restore.
    // Stroking after the scale is gone keeps the outline equally thick all round.
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x + s * 0.62, y + s * 0.66, s * 0.08, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(cr, hex(0xe9c48f));
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.05);
    // The fill rule outlasts this function in the context, so it goes back to Cairo's default for
    // whatever is drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const double blobs[][2] = {{0.3, 0.42}, {0.46, 0.3}, {0.64, 0.34}, {0.3, 0.62}};
    const Rgb colours[] = {pal::kRed, pal::kMoon, pal::kTeal, pal::kViolet};
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, x + s * blobs[i][0], y + s * blobs[i][1], s * 0.08, 0, 2 * M_PI);
        setColour(cr, colours[i]);
        cairo_fill_preserve(cr);
        inkStroke(cr, s * 0.03);
    }
}

// The extra flag means this does not fit Icon directly; a caller has to wrap it, for example in a
// lambda. The same goes for digit and its text.
void wand(cairo_t* cr, double x, double y, double s, bool lit) {
    cairo_move_to(cr, x + s * 0.15, y + s * 0.88);
    cairo_line_to(cr, x + s * 0.6, y + s * 0.43);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.14);
    setColour(cr, pal::kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, s * 0.07);
    setColour(cr, lit ? pal::kViolet : pal::kStone);
    cairo_stroke(cr);
    // The star is drawn after the stick, so it covers the stick's upper end.
    pathStar(cr, x + s * 0.68, y + s * 0.32, s * 0.26, 0.45, 5, 0.2);
    setColour(cr, lit ? pal::kMoon : hex(0xbdbacb));
    cairo_fill_preserve(cr);
    inkStroke(cr, s * 0.05);
    if (!lit) return;
    // Each row holds x, y and star size as fractions of s.
    const double sparks[][3] = {{0.25, 0.2, 0.08}, {0.9, 0.62, 0.07}, {0.45, 0.08, 0.05}, {0.95, 0.15, 0.05}};
    for (const auto& sp : sparks) {
        pathStar(cr, x + s * sp[0], y + s * sp[1], s * sp[2], 0.35, 4, 0);
        setColour(cr, pal::kWhite);
        cairo_fill(cr);
    }
}

void scissors(cairo_t* cr, double x, double y, double s) {
    // Two mirrored halves turn about 20 degrees either way around one pivot. With side -1 the
    // blade leans left and its ring swings right, so the halves cross like real scissors. Saving
    // and restoring in each round stops the rotations from adding up.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, x + s * 0.5, y + s * 0.45);
        cairo_rotate(cr, side * 0.35);
        cairo_move_to(cr, -s * 0.05, 0);
        cairo_line_to(cr, 0, -s * 0.42);
        cairo_line_to(cr, s * 0.05, 0);
        cairo_close_path(cr);
        setColour(cr, hex(0xdedcf0));
        cairo_fill_preserve(cr);
        inkStroke(cr, s * 0.035);
        cairo_arc(cr, 0, s * 0.3, s * 0.13, 0, 2 * M_PI);
        cairo_set_line_width(cr, s * 0.09);
        setColour(cr, pal::kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.05);
        setColour(cr, side < 0 ? pal::kPumpkin : pal::kViolet);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// The text size equals the full box side and is not reduced for longer strings, so several
// characters can run wider than the box.
void digit(cairo_t* cr, double x, double y, double s, const std::string& text) {
    TextStyle t;
    t.sizePx = s * 1.0;
    t.fill = pal::kWhite;
    t.outlinePx = s * 0.06;
    drawText(cr, text, x + s / 2, y + s / 2, t);
}

}  // namespace icons
}  // namespace assetgen
