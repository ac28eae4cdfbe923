/** @file Ui.cpp Interface images for a 2048-pixel-wide design: buttons, pens, brushes, bars, panels, titles.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"
#include "tools/assetgen/src/Widgets.h"

namespace assetgen {
namespace {

using namespace std::placeholders;

/// Pen colours in pen order; pen 17 is the eraser.
const unsigned kPenColours[16] = {0x000000, 0x888887, 0x393be0, 0x0099ff, 0x00f6ff, 0xffffff,
                                  0xffff00, 0xffe345, 0xffb400, 0xff0c00, 0xd64c96, 0xff99cc,
                                  0x946519, 0xdbac6d, 0x18d757, 0x009634};
constexpr int kPenW = 440;  ///< pens lie on their side, tip to the left, towards the picture
// The eraser is drawn in the same 440 x 120 box as the coloured pens, so the seventeen images are
// interchangeable in a row.
constexpr int kPenH = 120;

// One language's title image: code becomes part of the file name, subtitle is the line drawn on
// the ribbon. Both fields point at string literals, so a copy of a Title held by a job stays valid
// for as long as the job does.
struct Title {
    const char* code;
    const char* subtitle;
};
// Adding a row here is enough to get another title image, since addUiJobs loops over the table.
// The text is UTF-8, and Cyrillic, Chinese, Japanese and Korean rows rely on the font fallback of
// TextStyle's family list.
const Title kTitles[] = {{"en", "Spooky Night Puzzles"},       {"it", "Puzzle della notte magica"},
                         {"fr", "Puzzles de la nuit magique"}, {"de", "Puzzles der Zaubernacht"},
                         {"es", "Puzles de la noche mágica"},  {"pt", "Quebra-cabeças da noite mágica"},
                         {"ru", "Пазлы волшебной ночи"},       {"zh", "魔法之夜拼图"},
                         {"ja", "まほうの夜のパズル"},         {"ko", "마법의 밤 퍼즐"}};

// Writes a drawn canvas under the asset name; the result becomes the job's own success or failure.
bool save(const Output& out, const std::string& name, const Canvas& c) {
    return c.savePng(out.asset(name));
}

/// The eraser pen: a pink rubber block, worn at a slant at its tip (to the left, like the pens' tips),
/// in a blue paper sleeve with white stripes, and a few rubber crumbs by the tip.
Canvas eraserPen() {
    Canvas c(kPenW, kPenH);
    cairo_t* cr = c.cr();
    // b is the outline width. With it top is 16 and bottom 104, which leaves room for the outline,
    // the taller sleeve and the crumbs.
    const double h = kPenH, w = kPenW, b = 6, top = b + 10, bottom = h - b - 10;
    // The top edge starts at x = 52 but the bottom one runs on to x = 22, and the curve rounds the
    // lower corner up to (14, 84). Closing the path from there back to (52, 16) makes the worn
    // slant.
    cairo_move_to(cr, 52, top);
    cairo_line_to(cr, 230, top);
    cairo_line_to(cr, 230, bottom);
    cairo_line_to(cr, 22, bottom);
    cairo_curve_to(cr, 12, bottom, 10, bottom - 10, 14, bottom - 20);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.72, 0.82);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.38, 0.58);
    cairo_set_source(cr, g);
    // Filling with preserve keeps the path for the outline stroke below; a plain fill would clear
    // it and the stroke would draw nothing. The context holds its own reference to the gradient,
    // so it can be destroyed before the stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, b);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // The sleeve starts at x = 200, 30 pixels before the rubber ends, so it hides the rubber's
    // square right end. It also stands 4 pixels proud above and below, as paper wrapped round the
    // block would.
    pathRoundRect(cr, 200, top - 4, w - 200 - b, bottom - top + 8, 14);
    setColour(cr, hex(0x3d6fd6));
    cairo_fill_preserve(cr);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    for (const double x : {250.0, 290.0}) {
        cairo_rectangle(cr, x, top - 4, 14, bottom - top + 8);
        setColour(cr, pal::kWhite, 0.9);
        cairo_fill(cr);
    }
    gloss(cr, 60, top + 8, w - 120, 12);
    // Each crumb is centre x, centre y and radius. The two low ones sit below the block and reach
    // y = 114 at most, inside the 120-pixel canvas; the third lies left of the slant.
    const double crumbs[][3] = {{8, bottom + 2, 5}, {30, bottom + 6, 4}, {18, top + 24, 3}};
    for (const auto& crumb : crumbs) {
        cairo_arc(cr, crumb[0], crumb[1], crumb[2], 0, 2 * M_PI);
        setColour(cr, hex(0xf07aa0));
        cairo_fill(cr);
    }
    return c;
}

/// The arrow that turns a page of pens: a round button with a chevron pointing up (the page turns
/// it to point along the pens).
Canvas pensMore() {
    return roundButton(200, pal::kViolet, pal::kPurple, [](cairo_t* cr, double x, double y, double s) {
        // The icon callback gets a square with its corner at (x, y) and side s, and the points are
        // fractions of s, so the chevron follows the button's size. Cairo's y grows downwards,
        // hence the apex at 0.34 is above the ends at 0.68.
        cairo_move_to(cr, x + s * 0.18, y + s * 0.68);
        cairo_line_to(cr, x + s * 0.5, y + s * 0.34);
        cairo_line_to(cr, x + s * 0.82, y + s * 0.68);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, s * 0.26);
        setColour(cr, pal::kInk);
        // The same path is stroked twice: first wide in ink, then narrower in gold. The
        // difference, (0.26 - 0.15) / 2, leaves an ink rim of 0.055 s on each side. Preserve is
        // needed here so that the second stroke still has a path.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.15);
        setColour(cr, pal::kMoon);
        cairo_stroke(cr);
    });
}

/// A chevron pointing down on a round dark disc: the info panel's column goes on below its view.
Canvas listMore() {
    const int s = 120;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    // The radius is 56, leaving a 4-pixel clear margin so the disc's soft edge is not cut by the
    // canvas.
    cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 4, 0, 2 * M_PI);
    setColour(cr, hex(0x2d2066), 0.85);
    cairo_fill(cr);
    cairo_move_to(cr, 30, 46);
    cairo_line_to(cr, 60, 78);
    cairo_line_to(cr, 90, 46);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 16);
    setColour(cr, pal::kMoon);
    cairo_stroke(cr);
    return c;
}

/// The menu's mark of a kept painting: a palette on a small round white disc.
Canvas paletteBadge() {
    const int s = 160;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    // The radius of 74 plus half of the 8-pixel outline reaches 78 of the available 80, so the
    // ring is not cut off.
    cairo_arc(cr, s / 2.0, s / 2.0, s / 2.0 - 6, 0, 2 * M_PI);
    setColour(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // The icon's box is centred: 0.14 on either side of 0.72 makes the whole side.
    icons::palette(cr, s * 0.14, s * 0.14, s * 0.72);
    return c;
}

// Draws pen i, where i must be 1 to 17: 1 to 16 index the colour table as i - 1, and 17 is the
// eraser. The parts are painted from the tip backwards, each covering the seam of the one before:
// wood, coloured point, barrel, then wrapper.
Canvas pen(int i) {
    Canvas c(kPenW, kPenH);
    cairo_t* cr = c.cr();
    const double h = kPenH, w = kPenW, b = 6;
    // This return has to come before the colour lookup, because the table has 16 entries and pen
    // 17 would read past its end.
    if (i == 17) return eraserPen();
    const Rgb col = hex(kPenColours[i - 1]);
    const Rgb dark = mix(col, pal::kInk, 0.35);
    // Sharpened wooden tip with a coloured point.
    cairo_move_to(cr, b, h / 2);
    // The wood widens from the point at (6, 60) to a half height of 44 at x = 110, the same height
    // as the barrel.
    cairo_line_to(cr, 110, b + 10);
    cairo_line_to(cr, 110, h - b - 10);
    cairo_close_path(cr);
    setColour(cr, hex(0xf0c990));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, b);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, b, h / 2);
    // The coloured point follows the slope of the wood: at x = 45 the cone is 39 of its 104 pixels
    // along, so its half height is 44 * 39 / 104 = 16.5, and 17 just covers it. Change the two
    // triangles together.
    cairo_line_to(cr, 45, h / 2 - 17);
    cairo_line_to(cr, 45, h / 2 + 17);
    cairo_close_path(cr);
    setColour(cr, col);
    cairo_fill_preserve(cr);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // The barrel begins at x = 105, 5 pixels before the cone's base, and so hides the base's
    // outline. The line width b set for the tip still applies to its outline.
    pathRoundRect(cr, 105, b + 10, w - 105 - b, h - 2 * b - 20, 18);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, b, 0, h - b);
    // The gradient runs from a lighter tint at the top through the pen's own colour in the middle
    // to the darkened one below, which makes the flat shape look round.
    cairo_pattern_add_color_stop_rgb(g, 0, mix(col, pal::kWhite, 0.35).r, mix(col, pal::kWhite, 0.35).g,
                                     mix(col, pal::kWhite, 0.35).b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, col.r, col.g, col.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // Paper wrapper band with zigzags.
    cairo_rectangle(cr, 200, b + 10, 150, h - 2 * b - 20);
    setColour(cr, pal::kWhite, 0.85);
    cairo_fill_preserve(cr);
    setColour(cr, pal::kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 210, h / 2);
    // The points run from x = 222 to 334 in steps of 16, alternating 14 pixels below and above the
    // middle, so the zigzag stays within the band's 200 to 350.
    for (int k = 0; k < 8; ++k) cairo_line_to(cr, 222 + k * 16, h / 2 + ((k % 2) ? -14 : 14));
    // Pen 6 is the white one, and its zigzag would vanish on the white wrapper, so it is drawn in
    // stone grey instead.
    setColour(cr, i == 6 ? pal::kStone : col);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    return c;
}

/// Brush stamps are white with alpha: the stroke node tints them with the pen colour.
Canvas brushStamp(int kind) {
    // The pixels are computed one by one rather than drawn, since cairo has no grain of its own.
    // Kinds 1 and 2 have their own formula; any other value gets the bristles, and addUiJobs asks
    // for 1 to 3.
    const int s = 128;
    Canvas c(s, s);
    // Cairo must finish pending drawing before its pixels are touched directly, and be told
    // afterwards with mark_dirty, or it may work from stale contents.
    cairo_surface_flush(c.surface());
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(c.surface()));
    // The stride is given in bytes and may include padding, so rows are stepped by it and not by
    // s. Dividing by 4 turns it into 32-bit pixels, the size the writes below assume.
    const int stride = cairo_image_surface_get_stride(c.surface()) / 4;
    // A fixed seed for each kind makes the grain repeat from run to run, so rebuilding the assets
    // does not change the stamps, while the three kinds still differ.
    std::mt19937 rng(500 + kind);
    std::uniform_real_distribution<double> noise(0.0, 1.0);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            // Pixel centres are mapped to -1..1 about the middle; column 0 gives (0.5 - 64) / 64 =
            // -0.992. The distance d therefore passes 1 towards the corners, where the clamps
            // below bring alpha to zero and leave a round stamp.
            const double dx = (x + 0.5 - s / 2.0) / (s / 2.0), dy = (y + 0.5 - s / 2.0) / (s / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            double a = 0;
            if (kind == 1) {
                // Solid out to d = 0.65, then fading to nothing at the rim. The noise takes off at
                // most 15 %, so the tip stays nearly even.
                a = std::clamp((1.0 - d) / 0.35, 0.0, 1.0);  // soft round felt tip
                a *= 0.85 + 0.15 * noise(rng);
            } else if (kind == 2) {
                const double edge = std::clamp((0.95 - d) / 0.25, 0.0, 1.0);  // chalky crayon grain
                // About 55 % of the pixels are strong and the others faint, with nothing in
                // between, which gives the speckle. The edge term fades it out between d = 0.70
                // and 0.95.
                a = edge * (noise(rng) < 0.55 ? 0.9 : 0.25);
            } else {
                const double bristle =
                    0.6 + 0.4 * std::sin(dx * 38.0 + std::sin(dy * 5.0) * 2.0);  // streaky bristles
                // The bristle factor lies between 0.2 and 1 and varies mainly with dx, so the
                // streaks run down the stamp, swaying slightly with dy. The fade starts halfway
                // out, earlier than in the other kinds.
                a = std::clamp((1.0 - d) / 0.5, 0.0, 1.0) * bristle * (0.8 + 0.2 * noise(rng));
            }
            // In premultiplied form each colour channel of white equals its alpha, so the one byte
            // is repeated four times. A faint crayon pixel of 0.25 gives 63.75, rounded to 64, and
            // is stored as 0x40404040.
            const uint32_t v = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
            px[y * stride + x] = (v << 24) | (v << 16) | (v << 8) | v;  // premultiplied white
        }
    }
    cairo_surface_mark_dirty(c.surface());
    return c;
}

// Draws one language's title: the game's name, the same in each, above a ribbon carrying the
// translated subtitle. The moon and bat are painted first, so the lettering lies over them where
// they meet.
Canvas title(const Title& t) {
    Canvas c(1500, 520);
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 8);
    crescent(p, 170, 170, 110);
    bat(p, 1340, 110, 60, 0.2);
    TextStyle big;
    big.sizePx = 250;
    big.fill = pal::kPumpkin;
    big.outlinePx = 16;
    big.maxWidthPx = 1180;
    drawText(cr, "Moonfable", 750, 215, big);
    pathPill(cr, 170, 380, 1160, 120);
    setColour(cr, pal::kPurple);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    TextStyle sub;
    sub.sizePx = 72;
    sub.fill = pal::kMoonPale;
    sub.outlinePx = 5;
    // The ribbon is 1160 wide, so this limit keeps 50 pixels free at either end. Long subtitles
    // are shrunk to it, while short ones keep their 72 pixels.
    sub.maxWidthPx = 1060;
    drawText(cr, t.subtitle, 750, 440, sub);
    return c;
}

// The paper-toys heading is a single image for all languages. The text has no width limit, so a
// longer wording or larger size must be checked against the 1100-pixel canvas.
Canvas papertoysTitle() {
    Canvas c(1100, 260);
    cairo_t* cr = c.cr();
    TextStyle t;
    t.sizePx = 150;
    t.fill = pal::kMoon;
    t.outlinePx = 12;
    drawText(cr, "Paper Toys", 550, 130, t);
    // The scissors' box spans y = 40 to 220, centred on the text's middle line at 130.
    icons::scissors(cr, 0, 40, 180);
    return c;
}

// Draws a tool bar with the given number of equal slots; slots must be at least 1, as the spacing
// divides by it. Each slot is 180 * 1.3 = 234 pixels wide, so 5 slots make an image 1190 wide and
// 6 make one 1424 wide, counting the extra 20.
Canvas bar(int slots) {
    const int h = 180, w = static_cast<int>(slots * h * 1.3);
    Canvas c(w + 20, h);
    cairo_t* cr = c.cr();
    // The shape is wider than the canvas, so its right outline falls outside and the bar is left
    // open on that side, as if it ran on past the edge.
    pathRoundRect(cr, 8, 8, w + 40, h - 8, 60);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::kViolet.r, pal::kViolet.g, pal::kViolet.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::kPurple.r, pal::kPurple.g, pal::kPurple.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // Starting at 1 draws dividers only between slots: 5 slots get four, at x = 254, 488, 722 and
    // 956. They are gathered in one path and stroked together.
    for (int i = 1; i < slots; ++i) {
        const double x = 20 + (w / static_cast<double>(slots)) * i;
        cairo_move_to(cr, x, 40);
        cairo_line_to(cr, x, h - 30);
    }
    cairo_set_line_width(cr, 4);
    setColour(cr, pal::kLilac, 0.6);
    cairo_stroke(cr);
    return c;
}

// One digit key of the number pad. The bind adds the digit as the icon's fifth argument and keeps
// its own copy of the string, so the temporary may go.
Canvas gateKey(int n) {
    return roundButton(200, pal::kTeal, hex(0x1f8f8a),
                       std::bind(icons::digit, _1, _2, _3, _4, std::to_string(n)));
}

// The empty box behind the sum. Its 10-pixel outline reaches 5 pixels outside the path, within the
// 8-pixel inset.
Canvas sumField() {
    Canvas c(760, 210);
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 8, 8, 744, 194, 60);
    setColour(cr, pal::kMoonPale);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 10);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    return c;
}

// The background of one info cell, drawn small because it is stretched to the size needed.
Canvas infoCell() {
    // Stretched as nine slices: keep the corners within the outer 60 pixels.
    Canvas c(240, 240);
    cairo_t* cr = c.cr();
    // Inset 6 plus radius 48 ends the corner curves at 54, inside the 60-pixel slices; a larger
    // radius would be distorted by stretching.
    pathRoundRect(cr, 6, 6, 228, 228, 48);
    setColour(cr, hex(0xf3ecff));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kPurple);
    cairo_stroke(cr);
    return c;
}

// A plain outlined text field. The corner radius follows the height: 78 for the 260-pixel mail
// field, 36 for the 120-pixel edit box.
Canvas field(int w, int h, Rgb fill, Rgb border) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 6, 6, w - 12, h - 12, h * 0.3);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, border);
    cairo_stroke(cr);
    return c;
}

// Draws the switch in one position. Colour, knob side and letter all change together, so the state
// can be told without seeing colour.
Canvas toggle(bool on) {
    Canvas c(240, 120);
    cairo_t* cr = c.cr();
    pathPill(cr, 8, 14, 224, 96);
    setColour(cr, on ? pal::kGreen : pal::kStone);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 7);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // Both positions leave the knob 12 pixels from its end of the pill: 232 - (176 + 44) on the
    // right, (64 - 44) - 8 on the left. The letter goes in the half the knob leaves free.
    const double kx = on ? 176 : 64;
    cairo_arc(cr, kx, 60, 44, 0, 2 * M_PI);
    setColour(cr, pal::kWhite);
    cairo_fill_preserve(cr);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    TextStyle t;
    t.sizePx = 34;
    t.fill = pal::kWhite;
    t.outlinePx = 3;
    drawText(cr, on ? "I" : "O", on ? 78 : 164, 62, t);
    return c;
}

// A translucent dark tile for dimming what lies behind. It is one flat colour, so it can be
// stretched to any size without showing it.
Canvas veil() {
    Canvas c(32, 32);
    cairo_set_source_rgba(c.cr(), 0.05, 0.04, 0.12, 0.6);
    cairo_paint(c.cr());
    return c;
}

/// The more-games button: a hanging sign whose right part frames the promoted-app picture,
/// which the menu lays at (0.37 w, 0.35 h) from the bottom-left, 0.61 h high.
Canvas moreGamesButton() {
    const double w = 600, h = 460;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 20, 10, w - 30, h - 40, 60);
    setColour(cr, pal::kInk, 0.4);
    cairo_fill(cr);
    pathRoundRect(cr, 10, 0, w - 20, h - 40, 60);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::kPumpkin.r, pal::kPumpkin.g, pal::kPumpkin.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::kPumpkinDark.r, pal::kPumpkinDark.g, pal::kPumpkinDark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 10);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // The frame is the picture's place grown by 12 pixels on each side. The picture is measured
    // from the bottom and cairo from the top, so its upper edge, 0.35 + 0.61 = 0.96 h up, lies at
    // h - 0.96 h = 18.4, and the frame starts at 6.4. These numbers must change together with the
    // menu's layout.
    const double px = 0.37 * w - 12, top = h - 0.96 * h - 12, side = 0.61 * h + 24;
    pathRoundRect(cr, px, top, side, side, 30);
    setColour(cr, pal::kNightDeep);
    cairo_fill_preserve(cr);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    Painter p(cr, PaintMode::Colour, 6);
    // The stars fill the part of the sign left of the frame, which begins at x = 210.
    star(p, 110, 150, 60, 0.2);
    star(p, 150, 300, 40, -0.2);
    return c;
}

// The picture shown in the frame when there is no promoted app to display: a monster and two stars
// on night sky, with transparent rounded corners.
Canvas advPlaceholder() {
    Canvas c(300, 300);
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 0, 0, 300, 300, 40);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 300);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::kNightHigh.r, pal::kNightHigh.g, pal::kNightHigh.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::kViolet.r, pal::kViolet.g, pal::kViolet.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Painter p(cr, PaintMode::Colour, 5);
    monster(p, 150, 160, 100, pal::kGreen, true);
    star(p, 60, 60, 26, 0);
    star(p, 250, 80, 20, 0.3);
    return c;
}

/// The paper-toys entry: a string of paper cut-outs hanging from a round scissors sign.
Canvas paperToysButton() {
    const double w = 420, h = 940;
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c.cr();
    // The string is drawn first so that the sign and the cut-outs hang over it and only the gaps
    // between them show it.
    cairo_move_to(cr, w * 0.55, 0);
    cairo_line_to(cr, w * 0.55, h * 0.9);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kMoonPale);
    cairo_stroke(cr);
    Canvas sign = roundButton(300, pal::kPumpkin, pal::kPumpkinDark, icons::scissors);
    // The sign is a finished canvas of its own, pasted as an image; subtracting half of its 300
    // pixels centres it on the string.
    cairo_set_source_surface(cr, sign.surface(), w * 0.55 - 150, 20);
    cairo_paint(cr);
    Painter p(cr, PaintMode::Colour, 7);
    bat(p, w * 0.55, 430, 85, 0.05);
    pumpkin(p, w * 0.55, 620, 80, true);
    ghost(p, w * 0.55, 820, 90);
    return c;
}

/// The rating pop-up's card: the picture in its top third, the band below it left clear for the
/// white message (centred at 0.48 of the height) and the vote button (0.18).
Canvas rateImage(int i) {
    const double w = 640, h = 480;
    Canvas c = panel(static_cast<int>(w), static_cast<int>(h), hex(0x4b3590), hex(0x2d2066), 56);
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 6);
    if (i == 1) {
        pumpkin(p, w / 2, 105, 72, true);
        // Each star is x, y and size, mirrored about the card's middle: 150 + 490 and 215 + 425
        // both make 640.
        const double stars[][3] = {{150, 115, 28}, {215, 62, 20}, {425, 62, 20}, {490, 115, 28}};
        for (const auto& s : stars) star(p, s[0], s[1], s[2], 0);
    } else {
        ghost(p, w / 2 - 30, 100, 80);
        // A heart starting at the notch (x, y): one curve goes down the left side to the tip, the
        // other returns up the right. k scales its offsets, so the tip lies 80 * 0.42 = 33.6
        // pixels below the notch.
        const double k = 0.42, x = 430, y = 85;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x - 40 * k, y - 70 * k, x - 130 * k, y - 30 * k, x, y + 80 * k);
        cairo_curve_to(cr, x + 130 * k, y - 30 * k, x + 40 * k, y - 70 * k, x, y);
        p.shape(pal::kPink);
    }
    return c;
}

/// The icon's drawing is laid out on a tile of this many units, whatever size it is drawn at.
constexpr int kIconUnits = 256;

/// How an icon fills its square: a rounded tile with an outline (the desktop's and the browser tab's),
/// or sky to every edge for a home screen that cuts its own shape. `content` scales the moon and the
/// pumpkin about the centre: a maskable icon keeps them inside the middle circle of 80 %.
struct IconShape {
    bool tile = true;
    double content = 1.0;
};

/// The game's own icon: a full moon over a jack-o'-lantern on night sky, `size` pixels square.
Canvas appIcon(int size, IconShape shape) {
    const int u = kIconUnits;
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // From here on coordinates and line widths are in icon units, not pixels: a 512-pixel icon
    // scales by 2, a 192-pixel one by 0.75.
    cairo_scale(cr, static_cast<double>(size) / u, static_cast<double>(size) / u);
    // The saved state holds the unit scale but neither the clip nor the content scaling, so the
    // restore below removes just those two before the outline is drawn. Under the clip the outline
    // would lose its outer half.
    cairo_save(cr);
    if (shape.tile) {
        pathRoundRect(cr, 8, 8, u - 16, u - 16, 48);
        cairo_clip(cr);
    }
    Painter p(cr, PaintMode::Colour, 5);
    // The sky comes before the content scaling, so it still reaches the edges when the moon and
    // pumpkin are shrunk.
    skyGradient(p, u, u, hex(0x1d1442), hex(0x5a2f8a));
    starDots(p, u, u, 14, 7);
    // Moving the centre to the origin, scaling and moving back keeps the point (128, 128) in
    // place. At 0.75 the moon's centre goes from (168, 80) to (158, 92).
    cairo_translate(cr, u / 2.0, u / 2.0);
    cairo_scale(cr, shape.content, shape.content);
    cairo_translate(cr, -u / 2.0, -u / 2.0);
    glow(p, 168, 80, 70, pal::kMoon, 0.55);
    moon(p, 168, 80, 42, false);
    pumpkin(p, 112, 176, 70, true);
    cairo_restore(cr);
    if (!shape.tile) return c;
    pathRoundRect(cr, 8, 8, u - 16, u - 16, 48);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    return c;
}

/// The desktop's task bar icon.
Canvas appIcon() {
    return appIcon(kIconUnits, IconShape{});
}

/// The browser build's home-screen icons: the tile at the sizes phones ask for, a maskable one whose
/// picture stays in the safe circle, and the 180-pixel one a tablet's home screen rounds itself.
void addWebIconJobs(std::vector<Job>& jobs) {
    struct WebIcon {
        const char* name;
        int size;
        IconShape shape;
    };
    // The pumpkin's centre is about 50.6 units from the middle and its size 70, so it reaches
    // 120.6, or 90.4 after scaling; 40 % of 256 is 102.4. Recheck this when the drawing in appIcon
    // changes.
    constexpr double kMaskableContent = 0.75;  ///< the picture's reach stays under 40 % of the side
    constexpr double kHomeScreenContent = 0.9;
    const WebIcon icons[] = {
        {"icon-192.png", 192, {true, 1.0}},
        {"icon-512.png", 512, {true, 1.0}},
        {"icon-maskable-512.png", 512, {false, kMaskableContent}},
        {"apple-touch-icon.png", 180, {false, kHomeScreenContent}},
    };
    // Each job takes its own copy of the entry, because the array is gone by the time the jobs
    // run.
    for (const WebIcon& icon : icons) {
        jobs.push_back({std::string("web ") + icon.name, [icon](const Output& out) {
                            // Without a web output folder the job counts as done and draws
                            // nothing, so a build without web icons does not fail.
                            return out.web.empty() ||
                                   appIcon(icon.size, icon.shape).savePng(out.webFile(icon.name));
                        }});
    }
}

// Queues any image, not just buttons, under its file name. Nothing is drawn here: make is copied
// into the job and called when the job runs.
void addButton(std::vector<Job>& jobs, const std::string& name, std::function<Canvas()> make) {
    jobs.push_back({name, [name, make](const Output& out) { return save(out, name, make()); }});
}

}  // namespace

// Queues the interface images. The lambdas capture the colours by value, since these locals no
// longer exist when the jobs run; capturing by reference would leave them dangling.
void addUiJobs(std::vector<Job>& jobs) {
    const Rgb green = pal::kGreen, greenD = pal::kGreenDark, orange = pal::kPumpkin,
              orangeD = pal::kPumpkinDark;
    const Rgb red = pal::kRed, redD = hex(0xa8231f), violet = pal::kViolet, purple = pal::kPurple;
    addButton(jobs, "btn_back.png", [=] { return roundButton(240, orange, orangeD, icons::back); });
    addButton(jobs, "btn_paint.png", [=] { return roundButton(280, violet, purple, icons::brush); });
    addButton(jobs, "btnok.png", [=] { return roundButton(240, green, greenD, icons::check); });
    addButton(jobs, "btncancel.png", [=] { return roundButton(240, red, redD, icons::cross); });
    addButton(jobs, "X_popup.png", [=] { return roundButton(160, red, redD, icons::cross); });
    addButton(jobs, "X_banner.png", [=] { return roundButton(160, red, redD, icons::cross); });
    addButton(jobs, "info_close_btn.png", [=] { return roundButton(160, red, redD, icons::cross); });
    addButton(jobs, "kidscontrol_btn_close.png", [=] { return roundButton(160, red, redD, icons::cross); });
    addButton(jobs, "pause_btnPlay.png", [=] { return roundButton(300, green, greenD, icons::play); });
    addButton(jobs, "pause_btnBack.png", [=] { return roundButton(300, orange, orangeD, icons::home); });
    addButton(jobs, "main_btn_settings.png", [=] { return roundButton(240, violet, purple, icons::gear); });
    addButton(jobs, "icon_gear.png", [=] { return roundButton(120, violet, purple, icons::gear); });
    addButton(jobs, "icon_news.png", [=] { return roundButton(120, orange, orangeD, icons::envelope); });
    addButton(jobs, "icon_send.png",
              [=] { return roundButton(120, pal::kTeal, hex(0x1f8f8a), icons::plane); });
    addButton(jobs, "ok.png", [=] { return roundButton(120, green, greenD, icons::check); });
    addButton(jobs, "error.png", [=] { return roundButton(120, red, redD, icons::cross); });
    addButton(jobs, "save.png", [=] { return roundButton(240, pal::kTeal, hex(0x1f8f8a), icons::save); });
    addButton(jobs, "Eraser-icon.png", [=] { return roundButton(240, orange, orangeD, icons::freshPage); });
    addButton(jobs, "btn_undo.png", [=] { return roundButton(240, violet, purple, icons::undo); });
    addButton(jobs, "btn_redo.png", [=] { return roundButton(240, violet, purple, icons::redo); });
    addButton(jobs, "btn_print.png",
              [=] { return roundButton(240, pal::kTeal, hex(0x1f8f8a), icons::printer); });
    addButton(jobs, "pens_more.png", pensMore);
    addButton(jobs, "badge_palette.png", paletteBadge);
    // The two wand buttons differ in colours and in the wand's own flag, which the bind supplies
    // as a fifth argument after the four the button passes.
    addButton(jobs, "magic-icon-pressed.png", [=] {
        return roundButton(240, pal::kMoon, pal::kPumpkin, std::bind(icons::wand, _1, _2, _3, _4, true));
    });
    addButton(jobs, "magic-icon.png", [=] {
        return roundButton(240, hex(0x9d99b5), hex(0x6c6888), std::bind(icons::wand, _1, _2, _3, _4, false));
    });
    const Icon fine = [](cairo_t* cr, double x, double y, double s) {
        cairo_arc(cr, x + s / 2, y + s / 2, s * 0.16, 0, 2 * M_PI);
        setColour(cr, pal::kWhite);
        cairo_fill(cr);
    };
    const Icon chalk = [](cairo_t* cr, double x, double y, double s) {
        // The three discs climb to the right and overlap, their centres 0.23 s apart against a
        // diameter of 0.28 s. They form one path filled once, so the overlaps do not turn more
        // opaque. The lines cairo adds between arcs lie on one straight line and add no area.
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, x + s * (0.3 + 0.2 * i), y + s * (0.62 - 0.12 * i), s * 0.14, 0, 2 * M_PI);
        }
        setColour(cr, pal::kWhite, 0.85);
        cairo_fill(cr);
    };
    addButton(jobs, "btn_1.png", [=] { return roundButton(220, violet, purple, fine); });
    addButton(jobs, "btn_1_pop.png", [=] { return roundButton(220, pal::kMoon, pal::kPumpkin, fine, true); });
    addButton(jobs, "btn_2.png", [=] { return roundButton(220, violet, purple, chalk); });
    addButton(jobs, "btn_2_pop.png",
              [=] { return roundButton(220, pal::kMoon, pal::kPumpkin, chalk, true); });
    addButton(jobs, "popup_button.png", [=] { return pillButton(400, 120, orange, orangeD); });
    addButton(jobs, "info_buttonbig.png", [=] { return pillButton(640, 150, orange, orangeD); });
    addButton(jobs, "info_buttonbig_down.png",
              [=] { return pillButton(640, 150, orange, orangeD, nullptr, true); });
    addButton(jobs, "info_buttoninstagram.png",
              [=] { return pillButton(640, 150, pal::kPink, hex(0xb8407a), icons::camera); });
    addButton(jobs, "info_buttoninstagram_down.png",
              [=] { return pillButton(640, 150, pal::kPink, hex(0xb8407a), icons::camera, true); });
    addButton(jobs, "info_buttonfacebook.png",
              [=] { return pillButton(640, 150, hex(0x4f6fd8), hex(0x2f44a0), icons::thumb); });
    addButton(jobs, "info_buttonfacebook_down.png",
              [=] { return pillButton(640, 150, hex(0x4f6fd8), hex(0x2f44a0), icons::thumb, true); });
    // The panels here and the rating card use the same pair of violets, so change them together to
    // keep the pop-ups alike.
    addButton(jobs, "popupmessage.png", [=] { return panel(1200, 720, hex(0x4b3590), hex(0x2d2066), 70); });
    addButton(jobs, "pause_background.png",
              [=] { return panel(900, 900, hex(0x4b3590), hex(0x2d2066), 90); });
    // The lambda is needed because appIcon is overloaded, and its bare name would not say which
    // one to use.
    addButton(jobs, "moonfable_icon.png", [] { return appIcon(); });
    addWebIconJobs(jobs);
    addButton(jobs, "kidscontrol_panel.png",
              [=] { return panel(1200, 1000, hex(0x4b3590), hex(0x2d2066), 90); });
    addButton(jobs, "info_bg.png", [=] { return panel(1700, 1200, hex(0x4b3590), hex(0x2d2066), 90); });
    addButton(jobs, "kidscontrol_sfondo_somma.png", sumField);
    for (int n = 1; n <= 9; ++n)
        addButton(jobs, "kidscontrol_btn_" + std::to_string(n) + ".png", [n] { return gateKey(n); });
    addButton(jobs, "info_cella.png", infoCell);
    addButton(jobs, "info_more.png", listMore);
    addButton(jobs, "info_mail_bg.png", [] { return field(1000, 260, hex(0xf3ecff), pal::kPurple); });
    addButton(jobs, "editBox.png", [] { return field(800, 120, pal::kWhite, pal::kInk); });
    addButton(jobs, "switch_on.png", [] { return toggle(true); });
    addButton(jobs, "switch_off.png", [] { return toggle(false); });
    addButton(jobs, "ui_bckgrayalpha.png", veil);
    // Slots: the brushes, magic (barra_dx2 only), erase all, undo, redo, save.
    addButton(jobs, "barra_dx1.png", [] { return bar(5); });
    addButton(jobs, "barra_dx2.png", [] { return bar(6); });
    addButton(jobs, "main_btn_adv.png", moreGamesButton);
    addButton(jobs, "advplaceholder.png", advPlaceholder);
    addButton(jobs, "main_btn_papertoys.png", paperToysButton);
    // The string's sign alone: the tall menu's paper-toys button in the row along the bottom.
    addButton(jobs, "main_btn_papertoys_round.png",
              [] { return roundButton(240, pal::kPumpkin, pal::kPumpkinDark, icons::scissors); });
    addButton(jobs, "popup_voto_img1.png", [] { return rateImage(1); });
    addButton(jobs, "popup_voto_img2.png", [] { return rateImage(2); });
    addButton(jobs, "title_papertoys.png", papertoysTitle);
    // The range matches what pen accepts; number 17 comes out as the eraser.
    for (int i = 1; i <= 17; ++i)
        addButton(jobs, "pen_" + std::to_string(i) + ".png", [i] { return pen(i); });
    for (int k = 1; k <= 3; ++k)
        addButton(jobs, "Brush_" + std::to_string(k) + ".png", [k] { return brushStamp(k); });
    for (const Title& t : kTitles)
        addButton(jobs, std::string("title_") + t.code + ".png", [t] { return title(t); });
}

}  // namespace assetgen
