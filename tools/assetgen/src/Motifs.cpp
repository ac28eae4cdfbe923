/** @file Motifs.cpp Vector drawings of the night's cast: moon, pumpkins, bats, ghosts, the witch and friends.
 */
#include "tools/assetgen/src/Motifs.h"

#include <array>
#include <cmath>
#include <random>

namespace assetgen {
namespace {

// Draws cartoon figures, sky effects and ground scenery as cairo paths that are handed to a
// Painter for finishing. Figures such as the pumpkin or the owl open a LocalSpace, so their
// coordinates are small fixed numbers around a centre, with y growing downward, and the caller's
// size becomes the scale. Parts are laid from back to front, because later shapes hide the joins
// of earlier ones. Mirrored parts come from loops in which side is -1 and then 1. The glow, sky
// and star dots draw nothing when the Painter reports no colour.
void eye(Painter& p, double x, double y, double r, double lookX = 0.15, double lookY = 0.1) {
    cairo_t* cr = p.cr();
    pathEllipse(cr, x, y, r, r * 1.1);
    p.shape(pal::kWhite);
    // The pupil moves by twice the look factor times the radius. With the defaults and r = 10 it
    // sits 3 right and 2 down, and its half-width of 5 reaches 8 of the white's 10. The highlight
    // repeats the same offset, so it travels with the pupil.
    pathEllipse(cr, x + r * lookX * 2, y + r * lookY * 2, r * 0.5, r * 0.55);
    p.solid();
    pathEllipse(cr, x + r * lookX * 2 - r * 0.18, y + r * lookY * 2 - r * 0.2, r * 0.14, r * 0.14);
    p.tint(pal::kWhite, 1.0);
}

// w is half the mouth's width. Both control points lie at y + depth, which makes the curve sink to
// three quarters of depth: the moon's mouth at y = 0.28 with depth 0.14 bottoms out at 0.385.
void smile(Painter& p, double x, double y, double w, double depth) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, x - w, y);
    cairo_curve_to(cr, x - w * 0.5, y + depth, x + w * 0.5, y + depth, x + w, y);
    p.line(0.9);
}

void blush(Painter& p, double x, double y, double r) {
    pathEllipse(p.cr(), x, y, r, r * 0.6);
    p.tint(pal::kPink, 0.45);
}

/// A closed outline of bumps along an ellipse: clouds, bushes, smoke.
void pathBumpy(cairo_t* cr, double rx, double ry, int bumps, double bulge) {
    cairo_new_sub_path(cr);
    // The first pass only places the start point, and the last returns to angle 2 pi, so the
    // outline meets its start before it is closed. bumps divides the angles and must be at least
    // 1.
    for (int i = 0; i <= bumps; ++i) {
        const double a = 2 * M_PI * i / bumps;
        const double x = std::cos(a) * rx, y = std::sin(a) * ry;
        if (i == 0) {
            cairo_move_to(cr, x, y);
            continue;
        }
        const double am = 2 * M_PI * (i - 0.5) / bumps;
        // The end points stay on the ellipse and form the notches, while both controls are pushed
        // outward by 1 + bulge. They sit 40% of the way from each end towards the bump's middle:
        // with 9 bumps a span is 40 degrees, so the controls lie 8 degrees inside its ends.
        const double a0 = 2 * M_PI * (i - 1) / bumps;
        const double k = 1 + bulge;
        const double c1x = std::cos(a0 + (am - a0) * 0.4) * rx * k,
                     c1y = std::sin(a0 + (am - a0) * 0.4) * ry * k;
        const double c2x = std::cos(a - (a - am) * 0.4) * rx * k, c2y = std::sin(a - (a - am) * 0.4) * ry * k;
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, x, y);
    }
    cairo_close_path(cr);
}

}  // namespace

// Cairo applies these to a point in reverse order: it is scaled and mirrored about the figure's
// centre, then rotated, then moved to (cx, cy). s must not be zero, since cairo rejects a matrix
// that cannot be inverted and puts the context into an error state.
LocalSpace::LocalSpace(cairo_t* cr, double cx, double cy, double s, double rotation, bool flip) : m_cr(cr) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, flip ? -s : s, s);
}

// Pairs with the save in the constructor, also on an early return from a drawing function. Several
// LocalSpace objects on one context must therefore end in the reverse order of their creation. The
// current path is not part of what cairo restores.
LocalSpace::~LocalSpace() {
    cairo_restore(m_cr);
}

void glow(Painter& p, double cx, double cy, double r, Rgb c, double alpha) {
    // The callers here run the glow before building any path of their own, because the fill below
    // would consume a pending path together with the circle.
    if (!p.colour()) return;
    cairo_t* cr = p.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
    // The outer stop repeats the colour with alpha 0, so only the opacity falls off and the disc
    // has no visible rim at r.
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source; this drops the one held since
    // creation.
    cairo_pattern_destroy(g);
}

void skyGradient(Painter& p, double w, double h, Rgb top, Rgb bottom) {
    if (!p.colour()) return;
    cairo_t* cr = p.cr();
    // The axis is vertical, so a pixel's colour depends on y alone: top at 0, bottom at h. The
    // rectangle starts at the origin of the current user space.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void starDots(Painter& p, double w, double h, int count, unsigned seed) {
    if (!p.colour()) return;
    // A local generator makes the sky depend only on the arguments, so the same seed and size
    // repeat the same stars within one standard library.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(0, w), uy(0, h), ur(1.0, 3.2), ua(0.4, 1.0);
    for (int i = 0; i < count; ++i) {
        // The separate declarators are evaluated from left to right, which fixes the order of the
        // draws; adding or moving one changes the stars that follow. Radii are relative to a width
        // of 1536, so at 768 the range 1.0 to 3.2 becomes 0.5 to 1.6.
        const double x = ux(rng), y = uy(rng), r = ur(rng) * w / 1536.0, a = ua(rng);
        // The halo goes under its dot, at four times the radius and a quarter of the opacity.
        glow(p, x, y, r * 4, pal::kMoonPale, 0.25 * a);
        cairo_arc(p.cr(), x, y, r, 0, 2 * M_PI);
        p.tint(pal::kMoonPale, a);
    }
}

void moon(Painter& p, double cx, double cy, double r, bool face) {
    // Drawn before the LocalSpace opens, so the centre and radius are still in the caller's units.
    // It also has to precede the disc, which covers its bright middle.
    glow(p, cx, cy, r * 1.9, pal::kMoon, 0.35);
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, r);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    p.shapeRadial(pal::kMoonPale, pal::kMoon);
    const Rgb crater = mix(pal::kMoon, pal::kPumpkin, 0.25);
    pathEllipse(cr, -0.45, -0.42, 0.17, 0.14);
    p.shape(crater);
    pathEllipse(cr, 0.5, -0.2, 0.12, 0.1);
    p.shape(crater);
    pathEllipse(cr, 0.35, 0.55, 0.15, 0.12);
    p.shape(crater);
    if (!face) return;
    // A sleepy, smiling moon: closed eyes and a small smile.
    cairo_arc(cr, -0.3, 0.0, 0.14, 0.15 * M_PI, 0.85 * M_PI);
    p.line(0.9);
    // Angles between 0 and pi lie below the centre when y grows downward, so each lid hangs like a
    // shallow U. Leaving out 0.15 pi at either end keeps it short of a full half circle.
    cairo_arc(cr, 0.22, 0.0, 0.14, 0.15 * M_PI, 0.85 * M_PI);
    p.line(0.9);
    // The mouth is centred at -0.04, midway between the lids at -0.3 and 0.22. Moving one lid
    // means moving the mouth too.
    smile(p, -0.04, 0.28, 0.18, 0.14);
    blush(p, -0.55, 0.2, 0.12);
    blush(p, 0.5, 0.2, 0.12);
}

void crescent(Painter& p, double cx, double cy, double r) {
    glow(p, cx, cy, r * 1.8, pal::kMoon, 0.3);
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, r);
    // The bite is a second circle; the crescent runs between the two intersection points.
    const double bx = 0.5, by = -0.25, br = 0.85;
    // d is the distance between the two centres, a the distance from the moon's centre to the
    // chord shared by both circles, and hgt half that chord. Here d is about 0.559, a about 0.528
    // and hgt about 0.849. The circles must cross, so d has to stay between 1 - br and 1 + br;
    // otherwise the square root gets a negative number.
    const double d = std::hypot(bx, by);
    const double a = (1 + d * d - br * br) / (2 * d);
    const double hgt = std::sqrt(1 - a * a);
    const double ux = bx / d, uy = by / d;
    // Steps a along the line of centres, then hgt at right angles to it in either direction. This
    // puts p1 near (0.85, 0.52), low on the right, and p2 near (0.09, -1.0), at the top.
    const double p1x = ux * a - uy * hgt, p1y = uy * a + ux * hgt;
    const double p2x = ux * a + uy * hgt, p2y = uy * a - ux * hgt;
    cairo_new_sub_path(cr);
    // Adding 2 pi makes the end angle larger than the start, so the arc runs the long way from
    // about 32 to 275 degrees, through the bottom and the left side.
    cairo_arc(cr, 0, 0, 1, std::atan2(p1y, p1x), std::atan2(p2y, p2x) + 2 * M_PI);
    // Runs back from p2 to p1 with falling angles, which follows the side of the second circle
    // that lies inside the moon. A plain cairo_arc would take the outside instead and give a
    // different shape.
    cairo_arc_negative(cr, bx, by, br, std::atan2(p2y - by, p2x - bx), std::atan2(p1y - by, p1x - bx));
    cairo_close_path(cr);
    p.shapeRadial(pal::kMoonPale, pal::kMoon);
}

void star(Painter& p, double cx, double cy, double r, double rotation) {
    glow(p, cx, cy, r * 2.2, pal::kMoon, 0.3);
    pathStar(p.cr(), cx, cy, r, 0.48, 5, rotation);
    p.shape(pal::kMoon);
}

void pumpkin(Painter& p, double cx, double cy, double s, bool face) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    // Stem first so the lobes overlap its foot.
    cairo_move_to(cr, -0.1, -0.6);
    cairo_curve_to(cr, -0.12, -0.85, -0.02, -1.02, 0.16, -1.0);
    cairo_line_to(cr, 0.18, -0.86);
    cairo_curve_to(cr, 0.08, -0.84, 0.1, -0.72, 0.12, -0.6);
    cairo_close_path(cr);
    p.shape(pal::kGreenDark);
    // The side lobes come first and the centre lobe last, so its full outline lies over their
    // inner edges. The sides reach 0.52 + 0.58 = 1.1 from the middle, slightly more than the
    // nominal size of 1.
    pathEllipse(cr, -0.52, 0.08, 0.58, 0.78);
    p.shapeRadial(pal::kPumpkin, pal::kPumpkinDark);
    pathEllipse(cr, 0.52, 0.08, 0.58, 0.78);
    p.shapeRadial(pal::kPumpkin, pal::kPumpkinDark);
    pathEllipse(cr, 0, 0.08, 0.62, 0.86);
    p.shapeRadial(mix(pal::kPumpkin, pal::kMoon, 0.25), pal::kPumpkin);
    // Curly vine beside the stem.
    cairo_move_to(cr, 0.14, -0.78);
    cairo_curve_to(cr, 0.4, -0.95, 0.62, -0.8, 0.5, -0.66);
    cairo_curve_to(cr, 0.42, -0.58, 0.34, -0.7, 0.42, -0.74);
    p.line(0.8);
    // Without a face, two curved ribs mark the front instead. The early return still restores the
    // context through the LocalSpace.
    if (!face) {
        cairo_move_to(cr, -0.25, -0.6);
        cairo_curve_to(cr, -0.4, -0.2, -0.4, 0.4, -0.25, 0.85);
        p.line(0.6);
        cairo_move_to(cr, 0.25, -0.6);
        cairo_curve_to(cr, 0.4, -0.2, 0.4, 0.4, 0.25, 0.85);
        p.line(0.6);
        return;
    }
    const Rgb light = pal::kMoon;
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.36, -0.02);
        cairo_line_to(cr, side * 0.12, -0.02);
        cairo_line_to(cr, side * 0.24, -0.32);
        cairo_close_path(cr);
        p.shape(light);
    }
    cairo_move_to(cr, -0.12, 0.1);
    cairo_line_to(cr, 0.12, 0.1);
    cairo_line_to(cr, 0, 0.24);
    cairo_close_path(cr);
    p.shape(light);
    // The lower lip runs left to right, dipping to about y = 0.665. The way back along the upper
    // lip drops to 0.56 between x = 0.12 and -0.04, which leaves one tooth standing in the
    // opening. The tooth tip must stay above the lower lip or the outline would cross itself.
    cairo_move_to(cr, -0.55, 0.32);
    cairo_curve_to(cr, -0.3, 0.78, 0.3, 0.78, 0.55, 0.32);
    cairo_curve_to(cr, 0.3, 0.5, 0.22, 0.44, 0.12, 0.46);
    cairo_line_to(cr, 0.08, 0.56);
    cairo_line_to(cr, -0.04, 0.47);
    cairo_curve_to(cr, -0.25, 0.48, -0.35, 0.46, -0.55, 0.32);
    cairo_close_path(cr);
    p.shape(light);
}

void bat(Painter& p, double cx, double cy, double s, double rotation) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s, rotation);
    const Rgb wing = pal::kNightHigh, body = pal::kPurple;
    // The wings start at x = 0.2 on either side, inside the body's half-width of about 0.32, so
    // the body drawn afterwards hides their roots.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.2, -0.15);
        cairo_curve_to(cr, side * 0.6, -0.65, side * 1.2, -0.7, side * 1.55, -0.35);
        // From the tip back to the body, four curves meet in points at x = 1.3, 0.9 and 0.52,
        // which gives the wing its scalloped lower edge.
        cairo_curve_to(cr, side * 1.35, -0.2, side * 1.3, 0.0, side * 1.3, 0.12);
        cairo_curve_to(cr, side * 1.15, 0.0, side * 0.98, 0.02, side * 0.9, 0.2);
        cairo_curve_to(cr, side * 0.78, 0.05, side * 0.6, 0.06, side * 0.52, 0.25);
        cairo_curve_to(cr, side * 0.42, 0.12, side * 0.3, 0.12, side * 0.2, 0.25);
        cairo_close_path(cr);
        p.shapeGradient(mix(wing, pal::kViolet, 0.3), wing);
    }
    // Ears and body in one outline so no seam splits them.
    cairo_move_to(cr, -0.32, -0.2);
    cairo_line_to(cr, -0.3, -0.62);
    cairo_line_to(cr, -0.12, -0.42);
    cairo_line_to(cr, 0.12, -0.42);
    cairo_line_to(cr, 0.3, -0.62);
    cairo_line_to(cr, 0.32, -0.2);
    cairo_curve_to(cr, 0.4, 0.2, 0.2, 0.5, 0, 0.5);
    cairo_curve_to(cr, -0.2, 0.5, -0.4, 0.2, -0.32, -0.2);
    cairo_close_path(cr);
    p.shape(body);
    // The sideways look factors have opposite signs, so both pupils shift 0.01 towards the nose,
    // to x = -0.12 and 0.12.
    eye(p, -0.13, -0.18, 0.1, 0.05, 0.15);
    eye(p, 0.13, -0.18, 0.1, -0.05, 0.15);
    cairo_move_to(cr, -0.1, 0.06);
    cairo_curve_to(cr, -0.05, 0.14, 0.05, 0.14, 0.1, 0.06);
    p.line(0.7);
}

void ghost(Painter& p, double cx, double cy, double s, bool flip) {
    glow(p, cx, cy, s * 1.6, pal::kLilac, 0.25);
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s, 0, flip);
    cairo_move_to(cr, -0.62, 0.75);
    cairo_line_to(cr, -0.62, -0.3);
    // From pi to 2 pi the arc passes over the top. Its centre height and radius match the end of
    // the left side, so the head joins both sides without a step.
    cairo_arc(cr, 0, -0.3, 0.62, M_PI, 2 * M_PI);
    cairo_line_to(cr, 0.62, 0.3);
    cairo_curve_to(cr, 0.75, 0.25, 0.92, 0.12, 0.98, 0.22);  // right arm
    cairo_curve_to(cr, 1.0, 0.35, 0.8, 0.5, 0.62, 0.5);
    cairo_line_to(cr, 0.62, 0.75);
    // Four scallops run from right to left, each beginning where the last one ended, and the final
    // one lands on the starting point at (-0.62, 0.75).
    cairo_curve_to(cr, 0.55, 0.95, 0.42, 0.95, 0.36, 0.78);
    cairo_curve_to(cr, 0.3, 0.98, 0.1, 0.98, 0.05, 0.8);
    cairo_curve_to(cr, -0.02, 0.98, -0.22, 0.98, -0.27, 0.8);
    cairo_curve_to(cr, -0.34, 0.98, -0.55, 0.98, -0.62, 0.75);
    cairo_close_path(cr);
    p.shapeGradient(pal::kWhite, mix(pal::kGhost, pal::kLilac, 0.5));
    // The body outline includes only the right arm. This one is an open stroke that starts and
    // ends on the left edge at x = -0.62, and it follows the body so that the fill does not cover
    // it.
    cairo_move_to(cr, -0.62, 0.2);
    cairo_curve_to(cr, -0.8, 0.1, -0.95, 0.0, -0.9, -0.1);
    cairo_curve_to(cr, -0.85, -0.2, -0.7, -0.05, -0.62, -0.02);
    p.line(0.8);
    pathEllipse(cr, -0.22, -0.35, 0.1, 0.15);
    p.solid();
    pathEllipse(cr, 0.22, -0.35, 0.1, 0.15);
    p.solid();
    pathEllipse(cr, 0, -0.02, 0.12, 0.14);
    p.solid();
    blush(p, -0.42, -0.12, 0.11);
    blush(p, 0.42, -0.12, 0.11);
}

void witch(Painter& p, double cx, double cy, double s, bool flip) {
    cairo_t* cr = p.cr();
    // The tilt of -0.12 radians is about 7 degrees; with y downward a negative angle turns
    // anticlockwise on screen. It applies to the broom and the rider together.
    LocalSpace ls(cr, cx, cy, s, -0.12, flip);
    // Broom: bristles behind, stick across.
    cairo_move_to(cr, -0.72, 0.42);
    cairo_curve_to(cr, -0.95, 0.25, -1.25, 0.25, -1.45, 0.3);
    cairo_curve_to(cr, -1.35, 0.45, -1.35, 0.62, -1.5, 0.75);
    cairo_curve_to(cr, -1.25, 0.78, -0.95, 0.7, -0.72, 0.58);
    cairo_close_path(cr);
    p.shapeGradient(pal::kMoon, pal::kPumpkin);
    cairo_move_to(cr, -1.3, 0.38);
    cairo_line_to(cr, -0.8, 0.47);
    p.line(0.6);
    cairo_move_to(cr, -1.3, 0.62);
    cairo_line_to(cr, -0.8, 0.53);
    p.line(0.6);
    // The binding, bristles and stick share the centre line y = 0.5. The stick starts at x = -0.4,
    // within the binding's right end at -0.33, so no gap opens between them.
    pathRoundRect(cr, -0.78, 0.43, 0.45, 0.14, 0.05);
    p.shape(pal::kRed);
    pathRoundRect(cr, -0.4, 0.45, 1.6, 0.1, 0.05);
    p.shape(pal::kBrownLight);
    // Cape flowing back.
    cairo_move_to(cr, -0.05, -0.25);
    cairo_curve_to(cr, -0.45, -0.1, -0.7, 0.1, -0.85, 0.05);
    cairo_curve_to(cr, -0.65, 0.25, -0.45, 0.35, -0.2, 0.4);
    cairo_close_path(cr);
    p.shape(pal::kNightHigh);
    // Dress, sitting on the stick.
    cairo_move_to(cr, -0.15, -0.3);
    cairo_curve_to(cr, -0.3, 0.0, -0.35, 0.3, -0.3, 0.5);
    cairo_line_to(cr, 0.35, 0.5);
    cairo_curve_to(cr, 0.3, 0.2, 0.25, -0.1, 0.18, -0.3);
    cairo_close_path(cr);
    p.shapeGradient(pal::kViolet, pal::kPurple);
    // Legs with striped stockings and boots.
    cairo_move_to(cr, 0.15, 0.5);
    cairo_line_to(cr, 0.42, 0.78);
    cairo_line_to(cr, 0.55, 0.7);
    cairo_line_to(cr, 0.33, 0.48);
    cairo_close_path(cr);
    p.shape(pal::kGreen);
    cairo_move_to(cr, 0.38, 0.72);
    cairo_curve_to(cr, 0.45, 0.9, 0.7, 0.9, 0.78, 0.8);
    cairo_line_to(cr, 0.56, 0.66);
    cairo_close_path(cr);
    p.shape(pal::kInk);
    // Arm reaching to the stick.
    cairo_move_to(cr, 0.1, -0.15);
    cairo_curve_to(cr, 0.35, 0.0, 0.45, 0.2, 0.5, 0.42);
    cairo_line_to(cr, 0.62, 0.4);
    cairo_curve_to(cr, 0.58, 0.1, 0.4, -0.15, 0.18, -0.28);
    cairo_close_path(cr);
    p.shape(pal::kPurple);
    // The hand covers the open end of the sleeve and overlaps the stick, which lies between y =
    // 0.45 and 0.55, so it appears to grip it.
    cairo_arc(cr, 0.58, 0.45, 0.08, 0, 2 * M_PI);
    p.shape(pal::kLime);
    // Hair, face, nose.
    cairo_move_to(cr, -0.2, -0.55);
    cairo_curve_to(cr, -0.45, -0.45, -0.5, -0.2, -0.38, -0.05);
    cairo_curve_to(cr, -0.3, -0.2, -0.2, -0.25, -0.05, -0.3);
    cairo_close_path(cr);
    p.shape(pal::kPumpkin);
    cairo_arc(cr, 0.02, -0.52, 0.25, 0, 2 * M_PI);
    p.shapeRadial(pal::kLime, pal::kGreen);
    // The nose begins at x = 0.2, inside the face circle whose edge is at 0.27, and projects
    // beyond it to the right. It has to follow the face, or its base would be hidden.
    cairo_move_to(cr, 0.2, -0.55);
    cairo_curve_to(cr, 0.35, -0.52, 0.4, -0.45, 0.32, -0.42);
    cairo_line_to(cr, 0.2, -0.44);
    cairo_close_path(cr);
    p.shape(pal::kLime);
    eye(p, 0.08, -0.58, 0.065, 0.2, 0.05);
    smile(p, 0.1, -0.4, 0.08, 0.06);
    blush(p, -0.06, -0.44, 0.06);
    // Hat with a band.
    cairo_move_to(cr, -0.38, -0.66);
    cairo_curve_to(cr, -0.1, -0.8, 0.25, -0.8, 0.45, -0.72);
    cairo_curve_to(cr, 0.3, -0.62, -0.2, -0.58, -0.38, -0.66);
    cairo_close_path(cr);
    p.shape(pal::kNightHigh);
    cairo_move_to(cr, -0.22, -0.72);
    cairo_curve_to(cr, -0.2, -1.0, -0.3, -1.2, -0.6, -1.3);
    cairo_curve_to(cr, -0.2, -1.25, 0.05, -1.0, 0.25, -0.75);
    cairo_close_path(cr);
    p.shape(pal::kNightHigh);
    // The band comes last because it covers the foot of the crown, where crown and brim meet.
    cairo_move_to(cr, -0.2, -0.8);
    cairo_curve_to(cr, -0.05, -0.86, 0.1, -0.86, 0.2, -0.81);
    cairo_line_to(cr, 0.25, -0.75);
    cairo_curve_to(cr, 0.1, -0.8, -0.05, -0.8, -0.21, -0.74);
    cairo_close_path(cr);
    p.shape(pal::kPumpkin);
}

void house(Painter& p, double cx, double cy, double s, bool litWindows) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    const Rgb wall = hex(0x4a3d78), wallLight = hex(0x6b5aa0), roof = hex(0x2a1f4f);
    // Only the colour depends on litWindows; the window shapes are the same in both cases.
    const Rgb window = litWindows ? pal::kMoon : hex(0x2b2450);
    // Tower at the left, main block, roofs.
    cairo_rectangle(cr, -0.85, -0.35, 0.5, 1.3);
    p.shapeGradient(wallLight, wall);
    cairo_move_to(cr, -0.95, -0.33);
    cairo_line_to(cr, -0.6, -1.0);
    cairo_line_to(cr, -0.25, -0.33);
    cairo_close_path(cr);
    p.shape(roof);
    // The block begins at x = -0.5 while the tower extends to -0.35, so it overlaps the tower and
    // appears to stand in front.
    cairo_rectangle(cr, -0.5, 0.0, 1.3, 0.95);
    p.shapeGradient(wallLight, wall);
    // The chimney goes in before the main roof. Its foot at y = -0.2 lies below the roof slope,
    // which runs from about -0.36 to -0.25 across its width, so the roof cuts it off at the right
    // angle.
    cairo_rectangle(cr, 0.42, -0.55, 0.14, 0.35);
    p.shape(pal::kBrown);
    cairo_move_to(cr, -0.6, 0.02);
    cairo_line_to(cr, 0.15, -0.58);
    cairo_line_to(cr, 0.9, 0.02);
    cairo_close_path(cr);
    p.shape(roof);
    // Windows: the tower's round one, two in the front, and the door.
    cairo_arc(cr, -0.6, -0.05, 0.12, 0, 2 * M_PI);
    p.shape(window);
    cairo_rectangle(cr, -0.72, 0.3, 0.24, 0.3);
    p.shape(window);
    cairo_move_to(cr, -0.6, 0.3);
    cairo_line_to(cr, -0.6, 0.6);
    p.line(0.7);
    // wx is a window's left edge. The panes span -0.28 to -0.02 and 0.38 to 0.64, leaving room for
    // the door from 0.02 to 0.22; the glazing bars cross at half the 0.26 width.
    for (double wx : {-0.28, 0.38}) {
        cairo_rectangle(cr, wx, 0.2, 0.26, 0.26);
        p.shape(window);
        cairo_move_to(cr, wx + 0.13, 0.2);
        cairo_line_to(cr, wx + 0.13, 0.46);
        cairo_move_to(cr, wx, 0.33);
        cairo_line_to(cr, wx + 0.26, 0.33);
        p.line(0.7);
    }
    cairo_move_to(cr, 0.02, 0.95);
    cairo_line_to(cr, 0.02, 0.7);
    // The half circle starts at x = 0.02 and ends at 0.22, exactly on the two door jambs, so the
    // arch continues them without a kink.
    cairo_arc(cr, 0.12, 0.7, 0.1, M_PI, 2 * M_PI);
    cairo_line_to(cr, 0.22, 0.95);
    cairo_close_path(cr);
    p.shape(pal::kBrown);
    cairo_arc(cr, 0.18, 0.82, 0.018, 0, 2 * M_PI);
    p.solid();
    cairo_arc(cr, 0.15, -0.2, 0.08, 0, 2 * M_PI);
    p.shape(window);
}

void cat(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    const Rgb fur = hex(0x2a2346);
    // Tail curling up beside the body.
    cairo_move_to(cr, 0.35, 0.85);
    cairo_curve_to(cr, 0.9, 0.85, 1.0, 0.3, 0.8, 0.0);
    cairo_curve_to(cr, 0.7, -0.15, 0.82, -0.3, 0.92, -0.2);
    cairo_curve_to(cr, 1.15, 0.1, 1.05, 0.95, 0.4, 1.0);
    cairo_close_path(cr);
    p.shape(fur);
    // The body follows the tail and covers its root; the head comes after the body and hides the
    // neck line at y = -0.15.
    cairo_move_to(cr, -0.5, 1.0);
    cairo_curve_to(cr, -0.6, 0.5, -0.45, 0.0, -0.2, -0.15);
    cairo_line_to(cr, 0.2, -0.15);
    cairo_curve_to(cr, 0.45, 0.0, 0.6, 0.5, 0.5, 1.0);
    cairo_close_path(cr);
    p.shapeGradient(mix(fur, pal::kPurple, 0.35), fur);
    cairo_move_to(cr, -0.42, -0.45);
    cairo_line_to(cr, -0.45, -0.95);
    cairo_line_to(cr, -0.15, -0.72);
    cairo_line_to(cr, 0.15, -0.72);
    cairo_line_to(cr, 0.45, -0.95);
    cairo_line_to(cr, 0.42, -0.45);
    cairo_curve_to(cr, 0.5, -0.1, 0.25, 0.05, 0, 0.05);
    cairo_curve_to(cr, -0.25, 0.05, -0.5, -0.1, -0.42, -0.45);
    cairo_close_path(cr);
    p.shapeGradient(mix(fur, pal::kPurple, 0.35), fur);
    // One pass completes a side: inner ear, eye, slit pupil and two whiskers. The pupil lies
    // within the eye, 0.04 by 0.11 against 0.13 by 0.15, so an even ring of colour is not
    // expected: more shows at the sides than above and below.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.38, -0.55);
        cairo_line_to(cr, side * 0.4, -0.83);
        cairo_line_to(cr, side * 0.2, -0.68);
        cairo_close_path(cr);
        p.shape(pal::kPink);
        pathEllipse(cr, side * 0.19, -0.38, 0.13, 0.15);
        p.shape(pal::kMoon);
        pathEllipse(cr, side * 0.19, -0.37, 0.04, 0.11);
        p.solid();
        cairo_move_to(cr, side * 0.12, -0.2);
        cairo_line_to(cr, side * 0.55, -0.26);
        cairo_move_to(cr, side * 0.12, -0.16);
        cairo_line_to(cr, side * 0.55, -0.12);
        p.line(0.5);
    }
    cairo_move_to(cr, -0.06, -0.24);
    cairo_line_to(cr, 0.06, -0.24);
    cairo_line_to(cr, 0, -0.17);
    cairo_close_path(cr);
    p.shape(pal::kPink);
    // Two curves meet at (0, -0.14), just under the nose tip at -0.17, and form the rounded W of
    // the mouth.
    cairo_move_to(cr, -0.1, -0.1);
    cairo_curve_to(cr, -0.05, -0.05, 0, -0.08, 0, -0.14);
    cairo_curve_to(cr, 0, -0.08, 0.05, -0.05, 0.1, -0.1);
    p.line(0.6);
    cairo_move_to(cr, -0.15, 1.0);
    cairo_line_to(cr, -0.15, 0.6);
    cairo_move_to(cr, 0.15, 1.0);
    cairo_line_to(cr, 0.15, 0.6);
    p.line(0.6);
}

void monster(Painter& p, double cx, double cy, double s, Rgb body, bool horns) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    // Both shades derive from the body colour, so a caller recolours the feet and belly by
    // changing one argument.
    const Rgb dark = mix(body, pal::kInk, 0.3), light = mix(body, pal::kWhite, 0.35);
    if (horns) {
        for (int side = -1; side <= 1; side += 2) {
            // The horn's base, between (0.3, -0.6) and (0.52, -0.5), falls inside the body
            // outline, so the body painted later hides it. The feet and arms below rely on the
            // same order.
            cairo_move_to(cr, side * 0.3, -0.6);
            cairo_curve_to(cr, side * 0.45, -0.85, side * 0.6, -0.95, side * 0.7, -1.0);
            cairo_curve_to(cr, side * 0.65, -0.8, side * 0.6, -0.65, side * 0.52, -0.5);
            cairo_close_path(cr);
            p.shape(pal::kMoonPale);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        pathEllipse(cr, side * 0.35, 0.9, 0.22, 0.12);
        p.shape(dark);
        cairo_move_to(cr, side * 0.62, 0.1);
        cairo_curve_to(cr, side * 0.95, 0.0, side * 1.0, -0.3, side * 0.92, -0.4);
        cairo_curve_to(cr, side * 0.82, -0.35, side * 0.8, -0.1, side * 0.62, -0.12);
        cairo_close_path(cr);
        p.shape(body);
    }
    cairo_move_to(cr, -0.7, 0.85);
    cairo_curve_to(cr, -0.85, 0.2, -0.75, -0.75, 0, -0.75);
    cairo_curve_to(cr, 0.75, -0.75, 0.85, 0.2, 0.7, 0.85);
    cairo_close_path(cr);
    p.shapeRadial(light, body);
    pathEllipse(cr, 0, 0.5, 0.38, 0.28);
    p.shape(light);
    eye(p, 0, -0.28, 0.26, 0.05, 0.1);
    cairo_move_to(cr, -0.35, 0.08);
    cairo_curve_to(cr, -0.2, 0.35, 0.2, 0.35, 0.35, 0.08);
    cairo_close_path(cr);
    p.shape(hex(0x7a1f3d));
    // The teeth start just below the mouth's straight upper edge at y = 0.08 and end at 0.2, above
    // its lowest point near 0.28, so they stay inside the opening.
    cairo_move_to(cr, -0.2, 0.1);
    cairo_line_to(cr, -0.14, 0.2);
    cairo_line_to(cr, -0.08, 0.115);
    cairo_close_path(cr);
    p.shape(pal::kWhite);
    cairo_move_to(cr, 0.08, 0.115);
    cairo_line_to(cr, 0.14, 0.2);
    cairo_line_to(cr, 0.2, 0.1);
    cairo_close_path(cr);
    p.shape(pal::kWhite);
    blush(p, -0.45, 0.05, 0.1);
    blush(p, 0.45, 0.05, 0.1);
}

void tree(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    const Rgb bark = hex(0x3b2a4a);
    // The trunk and three branches form one outline, traced from the left root over the top to the
    // right root. Each branch is followed out and back before the next begins, so no seam appears
    // where it meets the trunk.
    cairo_move_to(cr, -0.35, 1.0);
    cairo_curve_to(cr, -0.2, 0.6, -0.15, 0.2, -0.2, -0.1);
    cairo_curve_to(cr, -0.45, -0.3, -0.7, -0.4, -0.85, -0.7);  // left branch
    cairo_curve_to(cr, -0.6, -0.55, -0.4, -0.45, -0.15, -0.32);
    cairo_curve_to(cr, -0.15, -0.6, -0.25, -0.8, -0.2, -1.0);  // middle branch
    cairo_curve_to(cr, -0.05, -0.8, 0.0, -0.6, 0.02, -0.35);
    cairo_curve_to(cr, 0.25, -0.55, 0.45, -0.6, 0.8, -0.75);  // right branch
    cairo_curve_to(cr, 0.5, -0.45, 0.3, -0.3, 0.12, -0.12);
    cairo_curve_to(cr, 0.1, 0.2, 0.15, 0.6, 0.35, 1.0);
    cairo_close_path(cr);
    p.shapeGradient(mix(bark, pal::kPurple, 0.3), bark);
    pathEllipse(cr, -0.03, 0.25, 0.07, 0.1);
    p.solid();
}

void cloud(Painter& p, double cx, double cy, double w, double h) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w, h);
    pathBumpy(cr, 0.85, 0.55, 9, 0.35);
    // Cairo stores path points already transformed, so the outline keeps its stretch after the
    // restore. Painting then happens in the caller's space, and the unequal scales w and h do not
    // distort it. Both must be nonzero. The notches reach 0.85 w sideways and 0.55 h up and down.
    cairo_restore(cr);
    p.shapeGradient(hex(0xe6e0ff), hex(0x9f93d6));
}

void gravestone(Painter& p, double cx, double cy, double s, double rotation) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s, rotation);
    cairo_move_to(cr, -0.5, 1.0);
    cairo_line_to(cr, -0.5, -0.5);
    // The arch has radius 0.5, the half-width of the slab, so it runs straight into both sides.
    cairo_arc(cr, 0, -0.5, 0.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, 0.5, 1.0);
    cairo_close_path(cr);
    p.shapeGradient(hex(0xb4b0cc), pal::kStone);
    cairo_move_to(cr, 0, -0.55);
    cairo_line_to(cr, 0, 0.1);
    cairo_move_to(cr, -0.2, -0.35);
    cairo_line_to(cr, 0.2, -0.35);
    p.line(1.0);
    cairo_move_to(cr, -0.5, 0.85);
    cairo_curve_to(cr, -0.3, 0.7, -0.2, 0.95, 0.0, 0.82);
    p.line(0.6);
}

void cauldron(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    // Fire under the pot.
    cairo_move_to(cr, -0.5, 1.0);
    cairo_curve_to(cr, -0.6, 0.8, -0.4, 0.7, -0.35, 0.55);
    cairo_curve_to(cr, -0.2, 0.7, -0.15, 0.6, -0.05, 0.45);
    cairo_curve_to(cr, 0.1, 0.6, 0.15, 0.7, 0.3, 0.55);
    cairo_curve_to(cr, 0.4, 0.7, 0.6, 0.8, 0.5, 1.0);
    cairo_close_path(cr);
    p.shapeGradient(pal::kMoon, pal::kPumpkin);
    // The legs go between the fire and the pot: they stand in front of the flames, and the pot
    // hides their upper ends.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.5, 0.55);
        cairo_line_to(cr, side * 0.62, 0.85);
        cairo_line_to(cr, side * 0.5, 0.85);
        cairo_line_to(cr, side * 0.4, 0.6);
        cairo_close_path(cr);
        p.shape(pal::kInk);
    }
    cairo_move_to(cr, -0.8, -0.3);
    cairo_curve_to(cr, -0.95, 0.3, -0.6, 0.7, 0, 0.7);
    cairo_curve_to(cr, 0.6, 0.7, 0.95, 0.3, 0.8, -0.3);
    cairo_close_path(cr);
    p.shapeRadial(hex(0x5c5480), hex(0x2a2540));
    // Two flat ellipses share a centre: the rim, and the brew inside it. The difference leaves a
    // band 0.15 wide at the sides and 0.06 at front and back, which reads as a view from slightly
    // above.
    pathEllipse(cr, 0, -0.3, 0.85, 0.16);
    p.shape(hex(0x3a3458));
    pathEllipse(cr, 0, -0.3, 0.7, 0.1);
    p.shape(pal::kLime);
    // Bubbles rising from the brew.
    const double bubbles[][3] = {
        {-0.3, -0.5, 0.12}, {0.15, -0.62, 0.16}, {0.45, -0.48, 0.09}, {-0.05, -0.9, 0.1}, {0.3, -1.0, 0.07}};
    // Each entry is x, y and radius; the highest bubble, at y = -1.0 with radius 0.07, reaches
    // above the figure's nominal top.
    for (const auto& b : bubbles) {
        cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
        p.shapeRadial(pal::kWhite, pal::kLime);
    }
}

void spider(Painter& p, double cx, double cy, double s, double threadUp) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    // threadUp counts in units of s from the figure's centre: 4 with s = 50 ends 200 units above
    // cy. The lower end lies inside the head, which is drawn later and covers it.
    cairo_move_to(cr, 0, -0.5);
    cairo_line_to(cr, 0, -threadUp);
    p.line(0.5);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 4; ++i) {
            // a spreads the four legs of a side: -0.5, -0.12, 0.26 and 0.64, with feet 0.35 lower,
            // at -0.15 to 0.99. The legs begin inside the body circle, so the body must follow
            // them to hide the joints.
            const double a = -0.5 + i * 0.38;
            cairo_move_to(cr, side * 0.3, 0.1 + i * 0.05);
            cairo_curve_to(cr, side * 0.7, a - 0.3, side * 0.9, a, side * 1.0, a + 0.35);
            p.line(1.0);
        }
    }
    cairo_arc(cr, 0, 0.15, 0.5, 0, 2 * M_PI);
    p.shapeRadial(hex(0x5b4a8a), hex(0x2a2346));
    cairo_arc(cr, 0, -0.45, 0.3, 0, 2 * M_PI);
    p.shapeRadial(hex(0x5b4a8a), hex(0x2a2346));
    eye(p, -0.12, -0.48, 0.11, 0, 0.15);
    eye(p, 0.12, -0.48, 0.11, 0, 0.15);
    smile(p, 0, 0.1, 0.2, 0.12);
}

void lollipop(Painter& p, double cx, double cy, double s, Rgb swirl) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    // The stick's top at y = 0.3 tucks under the disc, whose lowest point is 0.32.
    pathRoundRect(cr, -0.06, 0.3, 0.12, 0.7, 0.05);
    p.shape(pal::kWhite);
    cairo_arc(cr, 0, -0.3, 0.62, 0, 2 * M_PI);
    p.shape(pal::kWhite);
    // Two interleaved spiral arms make closed coloured stripes.
    for (int arm = 0; arm < 2; ++arm) {
        cairo_new_sub_path(cr);
        const double off = arm * M_PI;
        // The path goes outward along a spiral of 1.6 turns to radius 0.6, which stays within the
        // disc's 0.62. With no current point, the first cairo_line_to acts as a move.
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0, a = off + t * 3.2 * M_PI, r = 0.6 * t;
            cairo_line_to(cr, std::cos(a) * r, -0.3 + std::sin(a) * r);
        }
        // The way back follows the same spiral turned by 0.9 radians, so the two enclose a stripe
        // of that angular width. The second arm lies half a turn away, leaving white gaps of about
        // 2.24 radians between stripes.
        for (int i = 40; i >= 0; --i) {
            const double t = i / 40.0, a = off + t * 3.2 * M_PI + 0.9, r = 0.6 * t;
            cairo_line_to(cr, std::cos(a) * r, -0.3 + std::sin(a) * r);
        }
        cairo_close_path(cr);
        p.shape(swirl);
    }
    // The rim is traced again at the end so that its line lies over the outer tips of the stripes.
    cairo_arc(cr, 0, -0.3, 0.62, 0, 2 * M_PI);
    p.line(1.0);
}

void candy(Painter& p, double cx, double cy, double s, Rgb wrap, double rotation) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s, rotation);
    for (int side = -1; side <= 1; side += 2) {
        // The wrapper ends start at x = 0.4, under the sweet's half-width of 0.5, and are
        // therefore drawn before it.
        cairo_move_to(cr, side * 0.4, 0);
        cairo_line_to(cr, side * 1.0, -0.4);
        cairo_curve_to(cr, side * 0.9, -0.1, side * 0.9, 0.1, side * 1.0, 0.4);
        cairo_close_path(cr);
        p.shape(mix(wrap, pal::kWhite, 0.3));
    }
    pathEllipse(cr, 0, 0, 0.5, 0.4);
    p.shapeRadial(mix(wrap, pal::kWhite, 0.4), wrap);
    cairo_move_to(cr, -0.2, -0.3);
    cairo_curve_to(cr, -0.05, -0.1, 0.05, 0.1, 0.2, 0.3);
    p.line(0.6);
}

void owl(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    const Rgb feathers = hex(0x8a5a3c), belly = hex(0xe8c9a0);
    cairo_move_to(cr, -0.55, 0.9);
    cairo_curve_to(cr, -0.75, 0.3, -0.7, -0.5, -0.55, -0.75);
    cairo_line_to(cr, -0.3, -0.55);
    cairo_curve_to(cr, -0.1, -0.62, 0.1, -0.62, 0.3, -0.55);
    cairo_line_to(cr, 0.55, -0.75);
    cairo_curve_to(cr, 0.7, -0.5, 0.75, 0.3, 0.55, 0.9);
    cairo_close_path(cr);
    p.shapeGradient(mix(feathers, pal::kBrownLight, 0.5), feathers);
    pathEllipse(cr, 0, 0.35, 0.38, 0.45);
    p.shape(belly);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.58, -0.1);
        cairo_curve_to(cr, side * 0.85, 0.2, side * 0.8, 0.6, side * 0.55, 0.75);
        cairo_curve_to(cr, side * 0.5, 0.4, side * 0.5, 0.1, side * 0.58, -0.1);
        cairo_close_path(cr);
        p.shape(mix(feathers, pal::kInk, 0.2));
        // At 0.25 from the middle with radius 0.22, the two pale discs stay 0.06 apart. The eye of
        // radius 0.13 goes on top and leaves a ring around itself.
        cairo_arc(cr, side * 0.25, -0.28, 0.22, 0, 2 * M_PI);
        p.shape(pal::kMoonPale);
        eye(p, side * 0.25, -0.28, 0.13, 0, 0.05);
    }
    cairo_move_to(cr, -0.08, -0.12);
    cairo_line_to(cr, 0.08, -0.12);
    cairo_line_to(cr, 0, 0.05);
    cairo_close_path(cr);
    p.shape(pal::kPumpkin);
    // Both values of x have the same magnitude, so the two belly marks sit level: their ends are
    // at y = 0.35 and their controls at 0.45.
    for (double x : {-0.15, 0.15}) {
        cairo_move_to(cr, x - 0.1, 0.2 + std::fabs(x));
        cairo_curve_to(cr, x - 0.05, 0.3 + std::fabs(x), x + 0.05, 0.3 + std::fabs(x), x + 0.1,
                       0.2 + std::fabs(x));
        p.line(0.5);
    }
}

void mushroom(Painter& p, double cx, double cy, double s, Rgb cap) {
    cairo_t* cr = p.cr();
    LocalSpace ls(cr, cx, cy, s);
    cairo_move_to(cr, -0.25, 1.0);
    cairo_curve_to(cr, -0.2, 0.6, -0.2, 0.3, -0.18, 0.0);
    cairo_line_to(cr, 0.18, 0.0);
    cairo_curve_to(cr, 0.2, 0.3, 0.2, 0.6, 0.25, 1.0);
    cairo_close_path(cr);
    p.shape(pal::kMoonPale);
    // The cap's flat underside is at y = 0.1, lower than the stem's top at 0, so the cap hides the
    // end of the stem.
    cairo_move_to(cr, -0.8, 0.1);
    cairo_curve_to(cr, -0.8, -0.7, 0.8, -0.7, 0.8, 0.1);
    cairo_close_path(cr);
    p.shapeRadial(mix(cap, pal::kWhite, 0.3), cap);
    // Each spot is x, y and radius. Naming std::array on the first entry sets the element type for
    // the plain braces after it.
    for (const auto& d :
         {std::array<double, 3>{-0.35, -0.2, 0.12}, {0.15, -0.35, 0.1}, {0.45, -0.05, 0.09}}) {
        cairo_arc(cr, d[0], d[1], d[2], 0, 2 * M_PI);
        p.shape(pal::kWhite);
    }
}

void hill(Painter& p, double w, double h, double top, double amplitude, double phase, Rgb a, Rgb b) {
    cairo_t* cr = p.cr();
    // The shape extends 10 units past the left, right and bottom edges, which keeps its outline
    // there out of the w by h area.
    cairo_move_to(cr, -10, h + 10);
    const int steps = 12;
    cairo_line_to(cr, -10, top + amplitude * std::sin(phase));
    for (int i = 1; i <= steps; ++i) {
        const double x0 = w * (i - 1) / steps, x1 = w * i / steps;
        const double y0 = top + amplitude * std::sin(phase + (i - 1) * 0.7);
        const double y1 = top + amplitude * std::sin(phase + i * 0.7);
        // Each control point has the height of its nearer end, so the curve is level at every join
        // and the segments meet smoothly. Crests stay within amplitude of top. The phase advances
        // by 0.7 per segment, 8.4 radians in all, or about one and a third waves. The final end
        // point moves out to w + 10.
        cairo_curve_to(cr, x0 + (x1 - x0) / 3, y0, x1 - (x1 - x0) / 3, y1, i == steps ? w + 10 : x1, y1);
    }
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    p.shapeGradient(a, b);
}

void fence(Painter& p, double x0, double x1, double baseY, double height, Rgb wood) {
    cairo_t* cr = p.cr();
    const double plank = height * 0.32;
    // The rail is drawn first so the planks stand in front of it; it sticks out 20 units past both
    // x0 and x1.
    pathRoundRect(cr, x0 - 20, baseY - height * 0.7, x1 - x0 + 40, height * 0.14, 6);
    p.shape(mix(wood, pal::kInk, 0.2));
    // Planks are spaced 1.45 widths apart, and one is drawn only if it fits, with 1 unit of
    // tolerance. For height 100 and a span from 0 to 200, the plank is 32 wide and the step 46.4,
    // giving four planks; a fifth would end at 217.6. height must be positive, or x would never
    // advance.
    for (double x = x0; x + plank <= x1 + 1; x += plank * 1.45) {
        cairo_move_to(cr, x, baseY + 10);
        // The shoulders lie 0.4 plank widths below the tip, so the point keeps its angle at any
        // height. The foot goes 10 units below baseY.
        cairo_line_to(cr, x, baseY - height + plank * 0.4);
        cairo_line_to(cr, x + plank / 2, baseY - height);
        cairo_line_to(cr, x + plank, baseY - height + plank * 0.4);
        cairo_line_to(cr, x + plank, baseY + 10);
        cairo_close_path(cr);
        p.shapeGradient(mix(wood, pal::kWhite, 0.2), wood);
    }
}

}  // namespace assetgen
