/** @file FamilyAssets.cpp The menu's pieces for the family's own pictures: the card a picture is
 * shown in, the add and remove buttons, and the arrows between the menu's pages of pictures. */
#include <cmath>

#include "game/content/KORVA_PictureFrame.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Widgets.h"

namespace assetgen {
namespace {

namespace card = picture_frame::card;

bool save(const Output& out, const char* name, const Canvas& c) {
    return c.savePng(out.asset(name));
}

/// The card of a built-in picture's button with its window left clear: the game shows the family's
/// picture through it.
Canvas familyCard() {
    Canvas c(card::kWidth, card::kHeight);
    cairo_t* cr = c.cr();
    const double w = card::kWidth, h = card::kHeight;
    pathRoundRect(cr, 14, 22, w - 24, h - 30, 48);
    setColour(cr, pal::kInk, 0.45);
    cairo_fill(cr);
    pathRoundRect(cr, 8, 8, w - 24, h - 30, 48);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, h - 22);
    cairo_pattern_add_color_stop_rgb(g, 0, pal::kTeal.r, pal::kTeal.g, pal::kTeal.b);
    const Rgb dark = hex(0x1f8f8a);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 8);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    pathRoundRect(cr, card::kWindowX, card::kWindowY, card::kWindowWidth, card::kWindowHeight,
                  card::kWindowRadius);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 6);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    pathRoundRect(cr, 30, 14, w - 68, 16, 8);
    setColour(cr, pal::kWhite, 0.35);
    cairo_fill(cr);
    return c;
}

/// A photograph with a plus: adds a picture. No words, so it reads the same in every language.
void photoPlus(cairo_t* cr, double x, double y, double s) {
    icons::camera(cr, x, y + s * 0.04, s * 0.82);
    const double cx = x + s * 0.76, cy = y + s * 0.74, r = s * 0.2;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, pal::kGreen);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.04);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.55, cy);
    cairo_line_to(cr, cx + r * 0.55, cy);
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx, cy + r * 0.55);
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, pal::kWhite);
    cairo_stroke(cr);
}

/// An arrow head pointing right, or left when `back`.
void pageArrow(cairo_t* cr, double x, double y, double s, bool back) {
    const double d = back ? -1.0 : 1.0, cx = x + s / 2;
    cairo_move_to(cr, cx - d * s * 0.14, y + s * 0.22);
    cairo_line_to(cr, cx + d * s * 0.2, y + s * 0.5);
    cairo_line_to(cr, cx - d * s * 0.14, y + s * 0.78);
    cairo_set_line_width(cr, s * 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, pal::kWhite);
    cairo_stroke(cr);
}

}  // namespace

void addFamilyJobs(std::vector<Job>& jobs) {
    jobs.push_back(
        {"family pictures", [](const Output& out) {
             const Rgb teal = pal::kTeal, tealD = hex(0x1f8f8a), orange = pal::kPumpkin,
                       orangeD = pal::kPumpkinDark;
             bool ok = save(out, card::kFamilyCardFile, familyCard());
             ok &= save(out, card::kAddFile, roundButton(240, teal, tealD, photoPlus));
             ok &= save(out, card::kRemoveFile, roundButton(120, pal::kRed, hex(0xa8231f), icons::cross));
             ok &= save(out, card::kNextPageFile,
                        roundButton(200, orange, orangeD, [](cairo_t* cr, double x, double y, double s) {
                            pageArrow(cr, x, y, s, false);
                        }));
             ok &= save(out, card::kPreviousPageFile,
                        roundButton(200, orange, orangeD, [](cairo_t* cr, double x, double y, double s) {
                            pageArrow(cr, x, y, s, true);
                        }));
             return ok;
         }});
}

}  // namespace assetgen
