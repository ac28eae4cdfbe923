/** @file PuzzleSizeImages.cpp The menu's puzzle-size cards (one, two, three stars) and the badge
 * a picture's button wears for each size completed. */
#include <cmath>

#include "game/content/KORVA_PuzzleSizes.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Painter.h"
#include "tools/assetgen/src/Widgets.h"

namespace assetgen {
namespace {

constexpr int kCardWidth = 360;  ///< wide enough for three stars a finger can tell apart
constexpr int kCardHeight = 260;
constexpr double kStarInner = 0.48;  ///< inner radius of the star's points, of the outer
// The completed-size badge, in parts of its height: big stars close together, as on the card.
constexpr int kBadgeHeight = 120;
constexpr double kBadgeStarSlot = 0.74;
constexpr double kBadgePad = 0.2;
constexpr double kBadgeStarRadius = 0.33;

/// A gold star with the chunky ink outline of the other buttons.
void goldStar(cairo_t* cr, double cx, double cy, double r, double rotation) {
    pathStar(cr, cx, cy, r, kStarInner, 5, rotation);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::kMoonPale.r, pal::kMoonPale.g, pal::kMoonPale.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, pal::kMoon.r, pal::kMoon.g, pal::kMoon.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal::kPumpkin.r, pal::kPumpkin.g, pal::kPumpkin.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
}

/// Each size's own colour, lighter at the top: the card and the badge share it.
const Rgb kCardTops[] = {pal::kGreen, pal::kTeal, pal::kViolet};
const Rgb kCardBottoms[] = {pal::kGreenDark, hex(0x1f8f8a), pal::kPurple};

/// A card in the size's own colour carrying `stars` stars: more stars, more pieces.
Canvas sizeCard(int stars) {
    const int i = stars - 1;
    Canvas c = panel(kCardWidth, kCardHeight, kCardTops[i], kCardBottoms[i], 60);
    cairo_t* cr = c.cr();
    const double w = kCardWidth, h = kCardHeight;
    // One large star alone, two side by side, three in a shallow arch.
    const double r = stars == 1 ? h * 0.3 : stars == 2 ? h * 0.24 : h * 0.2;
    for (int k = 0; k < stars; ++k) {
        const double t = stars == 1 ? 0.5 : static_cast<double>(k) / (stars - 1);
        const double x = w * (0.5 + (t - 0.5) * (stars == 2 ? 0.42 : 0.56));
        const double lift = stars == 3 ? std::sin(t * M_PI) * h * 0.1 : 0.0;
        goldStar(cr, x, h * 0.52 - lift, r, (t - 0.5) * 0.4);
    }
    return c;
}

/// The badge of a completed size: a pill in the card's colour with the card's stars in a row.
Canvas completedBadge(int stars) {
    const double h = kBadgeHeight, slot = h * kBadgeStarSlot, pad = h * kBadgePad;
    const int w = static_cast<int>(std::lround(2 * pad + stars * slot));
    Canvas c = pillButton(w, kBadgeHeight, kCardTops[stars - 1], kCardBottoms[stars - 1]);
    cairo_t* cr = c.cr();
    for (int k = 0; k < stars; ++k) goldStar(cr, pad + slot * (k + 0.5), h * 0.47, h * kBadgeStarRadius, 0);
    return c;
}

}  // namespace

void addPuzzleSizeJobs(std::vector<Job>& jobs) {
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        const std::string name = puzzle_sizes::chooserButtonFile(size);
        const int stars = puzzle_sizes::indexOf(size) + 1;
        jobs.push_back(
            {name, [name, stars](const Output& out) { return sizeCard(stars).savePng(out.asset(name)); }});
    }
    for (const KORVA_PuzzleSize size : puzzle_sizes::kAll) {
        const std::string name = puzzle_sizes::completedBadgeFile(size);
        const int stars = puzzle_sizes::indexOf(size) + 1;
        jobs.push_back({name, [name, stars](const Output& out) {
                            return completedBadge(stars).savePng(out.asset(name));
                        }});
    }
}

}  // namespace assetgen
