/** @file Backgrounds.cpp Full-screen pictures: menu, puzzle, paint and paper-toy backgrounds, splash and
 * curtains. */
#include <array>
#include <cmath>
#include <random>

#include "KORVA/ui/KORVA_ScreenShapes.h"
#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"

namespace assetgen {
namespace {

using screen_shapes::Shape;

constexpr int kFullWidth = 2048;
/// Upright pictures are as wide as the widest upright phones are in pixels.
constexpr int kUprightWidth = screen_shapes::kUprightBackdropWidth;
/// The curtains overlap by this fraction of the screen so no gap shows where they meet.
constexpr double kCurtainCover = 0.56;

constexpr int kPuzzleBgW = 1024;  ///< the puzzle scenery is placed in these pixels
constexpr int kPuzzleBgH = 640;

/// Puzzle background pixel (x, y up) to drawing coordinates (y down).
double upY(double y) {
    return kPuzzleBgH - y;
}

void nightBackdrop(Painter& p, double w, double h, unsigned seed) {
    skyGradient(p, w, h, pal::kNightDeep, pal::kPurple);
    starDots(p, w, h * 0.75, static_cast<int>(w * h / 30000), seed);
}

bool mainBackground(const Output& out) {
    const double w = 2048, h = 1536;
    Canvas c(w, h);
    Painter p(c.cr(), PaintMode::Colour, 8);
    nightBackdrop(p, w, h, 5);
    moon(p, 1530, 300, 170, true);
    cloud(p, 1280, 420, 220, 70);
    cloud(p, 420, 520, 260, 80);
    hill(p, w, h, 1280, 50, 0.3, hex(0x4f8f3a), pal::kGreenDark);
    hill(p, w, h, 1380, 40, 2.0, pal::kGreen, pal::kGreenDark);
    tree(p, 120, 1060, 330);
    house(p, 1880, 1150, 200, true);
    // The middle of the bottom edge is the puzzle-size cards' place: a pumpkin there peeks out under them.
    pumpkin(p, 300, 1420, 90, true);
    pumpkin(p, 1720, 1440, 85, true);
    bat(p, 700, 250, 50, -0.2);
    bat(p, 1880, 560, 40, 0.2);
    return c.saveJpeg(out.asset("bg_main.jpg"));
}

/// Drawn around the scenery spots: the moon and house sprites sit at (165, 550) and (209, 391),
/// the spider hangs from the branch at (780, 590), the cuckoo monster peeks from the hollow at
/// (904, 426), the pumpkin or hand stands at (100, 220) and the lollipop at (957, 147).
bool puzzleBackground(const Output& out) {
    Canvas c(kPuzzleBgW, kPuzzleBgH);
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 4);
    skyGradient(p, kPuzzleBgW, kPuzzleBgH, pal::kNightDeep, pal::kPurple);
    starDots(p, kPuzzleBgW, kPuzzleBgH * 0.6, 60, 9);
    glow(p, 165, upY(550), 170, pal::kMoon, 0.35);
    // Hill under the house, ground along the bottom.
    cairo_move_to(cr, -10, upY(300));
    cairo_curve_to(cr, 80, upY(360), 300, upY(360), 420, upY(270));
    cairo_line_to(cr, 420, kPuzzleBgH + 10);
    cairo_line_to(cr, -10, kPuzzleBgH + 10);
    cairo_close_path(cr);
    p.shapeGradient(hex(0x4f8f3a), pal::kGreenDark);
    hill(p, kPuzzleBgW, kPuzzleBgH, upY(170), 18, 0.7, pal::kGreen, pal::kGreenDark);
    // The big tree on the right: its hollow hides the cuckoo monster, its branch holds the spider.
    const Rgb bark = hex(0x3b2a4a);
    cairo_move_to(cr, 840, kPuzzleBgH + 10);
    cairo_curve_to(cr, 870, upY(250), 860, upY(420), 850, upY(560));
    cairo_curve_to(cr, 820, upY(600), 760, upY(610), 700, upY(640) - 10);
    cairo_line_to(cr, 1034, -10);
    cairo_line_to(cr, 1034, kPuzzleBgH + 10);
    cairo_close_path(cr);
    p.shapeGradient(mix(bark, pal::kPurple, 0.3), bark);
    pathEllipse(cr, 904, upY(426), 48, 62);
    p.shape(hex(0x1a1226));
    cairo_move_to(cr, 720, upY(605));
    cairo_curve_to(cr, 750, upY(600), 790, upY(600), 800, upY(612));
    p.line(0.8);
    // Web in the top corner by the spider.
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI * (0.5 + i * 0.12);
        cairo_move_to(cr, 1024, 0);
        cairo_line_to(cr, 1024 + std::cos(a) * 160, std::sin(a) * 160);
    }
    for (double r = 50; r <= 150; r += 50) cairo_arc(cr, 1024, 0, r, M_PI * 0.5, M_PI * 1.0);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, pal::kLilac, 0.6);
    cairo_stroke(cr);
    fence(p, 440, 760, upY(150), 70, pal::kBrownLight);
    // Little patches where the pumpkin and the lollipop stand.
    pathEllipse(cr, 100, upY(165), 80, 14);
    p.tint(pal::kGreenDark, 0.8);
    pathEllipse(cr, 957, upY(85), 50, 10);
    p.tint(hex(0x1a1226), 0.5);
    mushroom(p, 320, upY(120), 22, pal::kRed);
    mushroom(p, 620, upY(60), 18, pal::kViolet);
    return c.saveJpeg(out.asset("bg_puzzle.jpg"));
}

bool paintBackground(const Output& out) {
    const double w = 2048, h = 1536;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 200, w / 2, h / 2, w * 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.96);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.90, 0.86, 0.96);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Faint paper grain and a few tiny stars doodled in the margins.
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> ux(0, w), uy(0, h), ua(0.02, 0.06);
    for (int i = 0; i < 6000; ++i) {
        cairo_rectangle(cr, ux(rng), uy(rng), 2, 2);
        setColour(cr, pal::kPurple, ua(rng));
        cairo_fill(cr);
    }
    Painter p(cr, PaintMode::Colour, 4);
    for (const auto& s :
         {std::array<double, 2>{90, 90}, {1960, 110}, {110, 1440}, {1940, 1450}, {1020, 60}}) {
        pathStar(cr, s[0], s[1], 30, 0.48, 5, 0.2);
        setColour(cr, pal::kLilac, 0.5);
        cairo_fill(cr);
    }
    return c.saveJpeg(out.asset("bg_paint.jpg"));
}

bool paperToysBackground(const Output& out) {
    const double w = 2048, h = 1536;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 8);
    nightBackdrop(p, w, h, 13);
    // A craft table across the bottom half.
    cairo_rectangle(cr, -10, 1050, w + 20, 500);
    p.shapeGradient(pal::kBrownLight, pal::kBrown);
    for (double y = 1130; y < h; y += 110) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_set_line_width(cr, 4);
    setColour(cr, pal::kInk, 0.35);
    cairo_stroke(cr);
    // A garland of paper bats and pumpkins hanging below the title.
    cairo_move_to(cr, 0, 360);
    cairo_curve_to(cr, 600, 480, 1400, 480, w, 360);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kMoonPale);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        const double t = (i + 0.5) / 7, x = w * t, y = 360 + 120 * 4 * t * (1 - t) * 0.95 + 50;
        if (i % 2 == 0)
            bat(p, x, y, 45, (i - 3) * 0.08);
        else
            pumpkin(p, x, y + 10, 45, true);
    }
    crescent(p, 1850, 170, 90);
    return c.saveJpeg(out.asset("bg_papertoys.jpg"));
}

bool whiteBackground(const Output& out) {
    Canvas c(64, 64);
    cairo_set_source_rgb(c.cr(), 1, 1, 1);
    cairo_paint(c.cr());
    return c.savePng(out.asset("bg_white.png"));
}

bool splash(const Output& out, const Shape& s) {
    const double w = kFullWidth,
                 h = std::round(kFullWidth * static_cast<double>(s.designHeight) / s.designWidth);
    Canvas c(static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = c.cr();
    Painter p(cr, PaintMode::Colour, 8);
    nightBackdrop(p, w, h, 3);
    const double u = h / 1536;  // artwork scales with the height; the width adds sky
    moon(p, w * 0.5, h * 0.36, 330 * u * 1.4, false);
    hill(p, w, h, h * 0.8, 50 * u, 0.2, pal::kGreen, pal::kGreenDark);
    house(p, w * 0.5 + 620 * u, h * 0.66, 260 * u, true);
    tree(p, w * 0.5 - 700 * u, h * 0.62, 330 * u);
    witch(p, w * 0.5 - 180 * u, h * 0.3, 200 * u);
    pumpkin(p, w * 0.5 - 300 * u, h * 0.9, 110 * u, true);
    pumpkin(p, w * 0.5 + 150 * u, h * 0.92, 80 * u, true);
    ghost(p, w * 0.5 + 900 * u, h * 0.4, 110 * u);
    bat(p, w * 0.5 + 500 * u, h * 0.15, 70 * u, 0.2);
    bat(p, w * 0.5 - 800 * u, h * 0.2, 60 * u, -0.2);
    TextStyle t;
    t.sizePx = 260 * u;
    t.fill = pal::kPumpkin;
    t.outlinePx = 16 * u;
    drawText(cr, "Moonfable", w * 0.5, h * 0.62, t);
    const std::string name = std::string("splash") + s.suffix + ".jpg";
    return c.saveJpeg(out.asset(name));
}

/// Velvet drapes: the upper one ends in a golden fringe, the lower one starts with a hem.
void drapes(cairo_t* cr, double w, double h, bool upper) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    // Folds and scallops keep their width, so a narrow upright curtain has fewer of them.
    const int folds = static_cast<int>(std::lround(14.0 * w / kFullWidth));
    for (int i = 0; i <= folds * 2; ++i) {
        const double t = static_cast<double>(i) / (folds * 2);
        const Rgb c = (i % 2 == 0) ? hex(0x4a1f78) : hex(0x7b3fb8);
        cairo_pattern_add_color_stop_rgb(g, t, c.r, c.g, c.b);
    }
    const double edge = upper ? h - 60 : 60;
    cairo_rectangle(cr, 0, upper ? 0 : edge, w, upper ? edge : h - edge);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Scalloped golden edge where the two curtains meet.
    const int scallops = static_cast<int>(std::lround(16.0 * w / kFullWidth));
    const double sw = w / scallops;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, upper ? edge - 30 : edge + 30);
    for (int i = 0; i < scallops; ++i) {
        const double x = i * sw;
        if (upper)
            cairo_curve_to(cr, x + sw * 0.1, edge + 50, x + sw * 0.9, edge + 50, x + sw, edge - 30);
        else
            cairo_curve_to(cr, x + sw * 0.1, edge - 50, x + sw * 0.9, edge - 50, x + sw, edge + 30);
    }
    cairo_line_to(cr, w, upper ? edge - 60 : edge + 60);
    cairo_line_to(cr, 0, upper ? edge - 60 : edge + 60);
    cairo_close_path(cr);
    setColour(cr, pal::kPumpkin);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, upper ? edge - 80 : edge + 60, w, 20);
    setColour(cr, pal::kMoon);
    cairo_fill(cr);
}

bool curtains(const Output& out, const Shape& s) {
    const double w = s.upright ? kUprightWidth : kFullWidth;
    const double h = std::round(w * kCurtainCover * s.designHeight / s.designWidth);
    // The motifs gather by the edge where the curtains meet, at the size they have on a wide
    // curtain: a tall curtain is not a stretched wide one.
    const double m = s.upright ? w * 0.5 : h;
    const double spread = s.upright ? m * 0.4 : w * 0.2;
    Canvas up(static_cast<int>(w), static_cast<int>(h));
    drapes(up.cr(), w, h, true);
    Painter p(up.cr(), PaintMode::Colour, 8);
    moon(p, w / 2, h - m * 0.55, m * 0.22, true);
    bat(p, w / 2 - m * 0.45, h - m * 0.55, m * 0.1, -0.2);
    bat(p, w / 2 + m * 0.45, h - m * 0.55, m * 0.1, 0.2);
    Canvas down(static_cast<int>(w), static_cast<int>(h));
    drapes(down.cr(), w, h, false);
    Painter q(down.cr(), PaintMode::Colour, 8);
    for (int i = 0; i < 3; ++i) pumpkin(q, w * 0.5 + (i - 1) * spread, m * 0.6, m * 0.12, i != 1);
    return up.savePng(out.asset(std::string("trans_up") + s.suffix + ".png")) &&
           down.savePng(out.asset(std::string("trans_down") + s.suffix + ".png"));
}

}  // namespace

void addBackgroundJobs(std::vector<Job>& jobs) {
    jobs.push_back({"bg_main", mainBackground});
    jobs.push_back({"bg_puzzle", puzzleBackground});
    jobs.push_back({"bg_paint", paintBackground});
    jobs.push_back({"bg_papertoys", paperToysBackground});
    jobs.push_back({"bg_white", whiteBackground});
    for (const Shape& s : screen_shapes::kLandscape) {
        jobs.push_back({std::string("splash") + s.suffix, [s](const Output& out) { return splash(out, s); }});
    }
    for (const auto* shapes : {screen_shapes::kLandscape, screen_shapes::kUpright}) {
        for (size_t i = 0; i < std::size(screen_shapes::kLandscape); ++i) {
            const Shape s = shapes[i];
            jobs.push_back(
                {std::string("curtains") + s.suffix, [s](const Output& out) { return curtains(out, s); }});
        }
    }
    addUprightBackgroundJobs(jobs);
}

}  // namespace assetgen
