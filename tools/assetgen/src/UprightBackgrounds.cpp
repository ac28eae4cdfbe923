/** @file UprightBackgrounds.cpp The full-screen pictures of an upright phone or tablet: the menu, puzzle,
 * paint and paper-toy backdrops and the splash, each drawn for its shape with the sky above and the
 * ground below (never a landscape picture mirrored or turned). */
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "game/content/KORVA_PuzzleScenery.h"
#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"

namespace assetgen {
namespace {

constexpr double kW = screen_shapes::kUprightBackdropWidth;
constexpr double kH = screen_shapes::kUprightBackdropHeight;

std::string uprightName(const char* stem) {
    return std::string(stem) + screen_shapes::kUprightBackdropSuffix + ".jpg";
}

void nightSky(Painter& p, double w, double h, double starsDownTo, unsigned seed) {
    skyGradient(p, w, h, pal::kNightDeep, pal::kPurple);
    starDots(p, w, h * starsDownTo, static_cast<int>(w * h * starsDownTo / 30000), seed);
}

/// The menu: moon and bats in the sky by the title, the pictures over the middle of the night, the
/// size cards and the corner buttons on the grass at the foot with a tree and the haunted house.
bool mainBackground(const Output& out) {
    Canvas c(static_cast<int>(kW), static_cast<int>(kH));
    Painter p(c.cr(), PaintMode::Colour, 8);
    nightSky(p, kW, kH, 0.72, 5);
    moon(p, 900, 330, 140, true);
    cloud(p, 760, 470, 200, 64);
    cloud(p, 260, 620, 230, 70);
    bat(p, 220, 250, 46, -0.2);
    bat(p, 520, 980, 40, 0.2);
    bat(p, 980, 1250, 36, -0.1);
    hill(p, kW, kH, 1560, 40, 0.3, hex(0x4f8f3a), pal::kGreenDark);
    hill(p, kW, kH, 1680, 34, 2.0, pal::kGreen, pal::kGreenDark);
    tree(p, 150, 1520, 260);
    house(p, 960, 1600, 170, true);
    // On the hill by the tree and the house, clear of the buttons along the foot.
    pumpkin(p, 380, 1700, 70, true);
    pumpkin(p, 760, 1730, 66, true);
    return c.saveJpeg(out.asset(uprightName("bg_main")));
}

/// The puzzle: a board lies across the middle; the sky with the moon, the witch, the clouds, the bats
/// and the spider's web is above it, the house on its hill, the tree with its hollow, the pumpkin's
/// and the lollipop's patches below, each where KORVA_PuzzleScenery.h puts the scenery.
bool puzzleBackground(const Output& out) {
    const puzzle_scenery::Spots& at = puzzle_scenery::kUpright;
    const double w = at.width, h = at.height;
    const auto down = [h](double y) { return h - y; };  // spots count y up, cairo down
    Canvas c(at.width, at.height);
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 4);
    nightSky(p, w, h, 0.62, 9);
    glow(p, at.moon.x, down(at.moon.y), 160, pal::kMoon, 0.35);
    // The web in the top-right corner, the spider's thread hangs from it.
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI * (0.5 + i * 0.12);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, w + std::cos(a) * 170, std::sin(a) * 170);
    }
    for (double r = 55; r <= 165; r += 55) cairo_arc(cr, w, 0, r, M_PI * 0.5, M_PI * 1.0);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, pal::kLilac, 0.6);
    cairo_stroke(cr);
    // The hill under the house, the ground along the foot.
    cairo_move_to(cr, -10, down(at.house.y + 60));
    cairo_curve_to(cr, 90, down(at.house.y + 110), 280, down(at.house.y + 110), 380, down(at.house.y + 20));
    cairo_curve_to(cr, 420, down(at.house.y - 20), 440, down(150), 470, down(140));
    cairo_line_to(cr, 470, h + 10);
    cairo_line_to(cr, -10, h + 10);
    cairo_close_path(cr);
    p.shapeGradient(hex(0x4f8f3a), pal::kGreenDark);
    hill(p, w, h, down(150), 14, 0.7, pal::kGreen, pal::kGreenDark);
    // The tree on the right: its hollow hides the cuckoo monster.
    const Rgb bark = hex(0x3b2a4a);
    cairo_move_to(cr, at.cuckoo.x - 70, h + 10);
    cairo_curve_to(cr, at.cuckoo.x - 40, down(at.cuckoo.y - 60), at.cuckoo.x - 60, down(at.cuckoo.y + 90),
                   at.cuckoo.x - 30, down(at.cuckoo.y + 170));
    cairo_curve_to(cr, at.cuckoo.x - 80, down(at.cuckoo.y + 230), at.cuckoo.x - 150, down(at.cuckoo.y + 240),
                   at.cuckoo.x - 190, down(at.cuckoo.y + 270));
    cairo_curve_to(cr, at.cuckoo.x - 110, down(at.cuckoo.y + 270), at.cuckoo.x - 20, down(at.cuckoo.y + 250),
                   at.cuckoo.x + 20, down(at.cuckoo.y + 210));
    cairo_curve_to(cr, at.cuckoo.x + 60, down(at.cuckoo.y + 260), at.cuckoo.x + 90, down(at.cuckoo.y + 290),
                   w + 10, down(at.cuckoo.y + 300));
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    p.shapeGradient(mix(bark, pal::kPurple, 0.3), bark);
    pathEllipse(cr, at.cuckoo.x, down(at.cuckoo.y), 44, 58);
    p.shape(hex(0x1a1226));
    fence(p, 300, 470, down(130), 56, pal::kBrownLight);
    // Little patches where the pumpkin and the lollipop stand.
    pathEllipse(cr, at.corner.x, down(at.corner.y - 55), 74, 13);
    p.tint(pal::kGreenDark, 0.8);
    pathEllipse(cr, at.lollipop.x, down(at.lollipop.y - 55), 46, 9);
    p.tint(hex(0x1a1226), 0.5);
    mushroom(p, 250, down(40), 20, pal::kRed);
    mushroom(p, 600, down(30), 16, pal::kViolet);
    return c.saveJpeg(out.asset(uprightName("bg_puzzle")));
}

/// Paper: the landscape sheet's grain and doodled stars, on an upright sheet.
bool paintBackground(const Output& out) {
    Canvas c(static_cast<int>(kW), static_cast<int>(kH));
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(kW / 2, kH / 2, 200, kW / 2, kH / 2, kH * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.96);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.90, 0.86, 0.96);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    std::mt19937 rng(78);
    std::uniform_real_distribution<double> ux(0, kW), uy(0, kH), ua(0.02, 0.06);
    for (int i = 0; i < 4000; ++i) {
        cairo_rectangle(cr, ux(rng), uy(rng), 2, 2);
        setColour(cr, pal::kPurple, ua(rng));
        cairo_fill(cr);
    }
    for (const auto& s : {std::array<double, 2>{90, 90}, {1060, 120}, {100, 1960}, {1050, 1950}, {580, 60}}) {
        pathStar(cr, s[0], s[1], 30, 0.48, 5, 0.2);
        setColour(cr, pal::kLilac, 0.5);
        cairo_fill(cr);
    }
    return c.saveJpeg(out.asset(uprightName("bg_paint")));
}

/// The paper toys: night above with a garland under the title, the craft table below.
bool paperToysBackground(const Output& out) {
    Canvas c(static_cast<int>(kW), static_cast<int>(kH));
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 8);
    nightSky(p, kW, kH, 0.6, 13);
    cairo_rectangle(cr, -10, 1300, kW + 20, kH - 1290);
    p.shapeGradient(pal::kBrownLight, pal::kBrown);
    for (double y = 1390; y < kH; y += 110) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
    }
    cairo_set_line_width(cr, 4);
    setColour(cr, pal::kInk, 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 380);
    cairo_curve_to(cr, 350, 480, 800, 480, kW, 380);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kMoonPale);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        const double t = (i + 0.5) / 5, x = kW * t, y = 380 + 100 * 4 * t * (1 - t) * 0.95 + 45;
        if (i % 2 == 0)
            bat(p, x, y, 40, (i - 2) * 0.08);
        else
            pumpkin(p, x, y + 10, 40, true);
    }
    crescent(p, 980, 170, 80);
    return c.saveJpeg(out.asset(uprightName("bg_papertoys")));
}

/// The title picture of an upright shape: moon and witch in the sky, the name across the middle,
/// the hill with the house, the tree and the pumpkins at the foot.
bool splash(const Output& out, const screen_shapes::Shape& s) {
    const double w = kW, h = std::round(kW * s.designHeight / s.designWidth);
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 8);
    nightSky(p, w, h, 0.7, 3);
    const double u = w / 1152;  // artwork scales with the width; the height adds sky
    moon(p, w * 0.5, h * 0.3, 300 * u, false);
    witch(p, w * 0.3, h * 0.22, 150 * u);
    bat(p, w * 0.8, h * 0.12, 60 * u, 0.2);
    bat(p, w * 0.16, h * 0.4, 50 * u, -0.2);
    ghost(p, w * 0.82, h * 0.5, 90 * u);
    hill(p, w, h, h * 0.8, 40 * u, 0.2, pal::kGreen, pal::kGreenDark);
    tree(p, w * 0.14, h * 0.8 - 170 * u, 220 * u);
    house(p, w * 0.78, h * 0.8 - 120 * u, 190 * u, true);
    pumpkin(p, w * 0.3, h * 0.9, 100 * u, true);
    pumpkin(p, w * 0.62, h * 0.92, 76 * u, true);
    TextStyle t;
    t.sizePx = 200 * u;
    t.fill = pal::kPumpkin;
    t.outlinePx = 14 * u;
    drawText(cr, "Moonfable", w * 0.5, h * 0.6, t);
    return c.saveJpeg(out.asset(std::string("splash") + s.suffix + ".jpg"));
}

}  // namespace

void addUprightBackgroundJobs(std::vector<Job>& jobs) {
    jobs.push_back({uprightName("bg_main"), mainBackground});
    jobs.push_back({uprightName("bg_puzzle"), puzzleBackground});
    jobs.push_back({uprightName("bg_paint"), paintBackground});
    jobs.push_back({uprightName("bg_papertoys"), paperToysBackground});
    for (const screen_shapes::Shape& s : screen_shapes::kUpright) {
        jobs.push_back({std::string("splash") + s.suffix, [s](const Output& out) { return splash(out, s); }});
    }
}

}  // namespace assetgen
