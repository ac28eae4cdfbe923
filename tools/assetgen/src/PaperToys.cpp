/** @file PaperToys.cpp Printable A4 cut-out-and-fold toys as PDF pages, and their buttons. */
#include <cairo-pdf.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/Text.h"

namespace assetgen {
namespace {

constexpr double kA4W = 595.276;  ///< points
constexpr double kA4H = 841.890;
constexpr double kMm = 72.0 / 25.4;
constexpr size_t kStepsLineChars = 100;  ///< what fits across the page at the small print's size

/// Splits after each ". " and joins sentences back while a line stays within `maxChars`.
std::vector<std::string> wrapSentences(const std::string& text, size_t maxChars) {
    std::vector<std::string> sentences;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(". ", start);
        end = end == std::string::npos ? text.size() : end + 1;
        sentences.push_back(text.substr(start, end - start));
        start = end < text.size() ? end + 1 : end;
    }
    std::vector<std::string> lines;
    for (const std::string& sentence : sentences) {
        if (!lines.empty() && lines.back().size() + 1 + sentence.size() <= maxChars) {
            lines.back() += " " + sentence;
        } else {
            lines.push_back(sentence);
        }
    }
    return lines;
}
constexpr double kCutWidth = 1.4;
constexpr double kFoldWidth = 1.0;
/// Every line is laid on a white band this much wider than itself, so it shows on any fill.
constexpr double kLineCasing = 2.2;
const Rgb kTabGrey = hex(0xd8d6e2);
/// Sheets go through home printers: solid dark fills soak the paper and empty the cartridge, so
/// fills are printed at this share of their colour over the white paper.
constexpr double kPrintInkShare = 0.5;

Rgb printed(Rgb colour) {
    return mix(pal::kWhite, colour, kPrintInkShare);
}

/// Draws `art` at the printed share of its ink: for the shared motifs, drawn for the screen.
void printLightly(cairo_t* cr, const std::function<void()>& art) {
    cairo_push_group(cr);
    art();
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, kPrintInkShare + 0.2);
}

/// Drawing a toy needs the context and the unit in points of one net cell.
using Net = std::function<void(cairo_t*, Painter&)>;

struct Toy {
    int number;
    const char* title;
    const char* steps;
    Net net;
};

void cut(cairo_t* cr) {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, kCutWidth + kLineCasing);
    setColour(cr, pal::kWhite);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kCutWidth);
    setColour(cr, pal::kBlack);
    cairo_stroke(cr);
}

void fold(cairo_t* cr, double x0, double y0, double x1, double y1) {
    const double dash[] = {6, 4};
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, kFoldWidth + kLineCasing);
    setColour(cr, pal::kWhite);
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, kFoldWidth);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

/// A glue tab along the edge (x0,y0)-(x1,y1), on its left in y-down space.
void tab(cairo_t* cr, double x0, double y0, double x1, double y1, double depth) {
    const double len = std::hypot(x1 - x0, y1 - y0), ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    const double nx = uy, ny = -ux, inset = depth * 0.8;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + ux * inset + nx * depth, y0 + uy * inset + ny * depth);
    cairo_line_to(cr, x1 - ux * inset + nx * depth, y1 - uy * inset + ny * depth);
    cairo_line_to(cr, x1, y1);
    cairo_close_path(cr);
    setColour(cr, kTabGrey);
    cairo_fill_preserve(cr);
    cut(cr);
    fold(cr, x0, y0, x1, y1);
}

void face(cairo_t* cr, double x, double y, double s, Rgb colour) {
    cairo_rectangle(cr, x, y, s, s);
    setColour(cr, printed(colour));
    cairo_fill(cr);
}

/// A cube net in a cross: four faces in a row, lid above and base below the second face.
void cubeNet(cairo_t* cr, double x, double y, double s, Rgb colour,
             const std::function<void(int face, double x, double y)>& deco) {
    const double t = s * 0.22;
    for (int i = 0; i < 4; ++i) face(cr, x + i * s, y + s, s, colour);
    face(cr, x + s, y, s, colour);
    face(cr, x + s, y + 2 * s, s, colour);
    for (int i = 0; i < 4; ++i) deco(i, x + i * s, y + s);
    deco(4, x + s, y);
    deco(5, x + s, y + 2 * s);
    // Tabs: right end of the row, and the sides of the lid and base faces' neighbours.
    tab(cr, x + 4 * s, y + s, x + 4 * s, y + 2 * s, t);
    tab(cr, x + s, y, x + 2 * s, y, t);
    tab(cr, x, y + s, x + s, y + s, t);
    tab(cr, x + 2 * s, y + s, x + 3 * s, y + s, t);
    tab(cr, x + 3 * s, y + s, x + 4 * s, y + s, t);
    tab(cr, x + 3 * s, y + 2 * s, x + 2 * s, y + 2 * s, t);
    tab(cr, x + 4 * s, y + 2 * s, x + 3 * s, y + 2 * s, t);
    // Outline of the cross, then the folds between faces.
    cairo_move_to(cr, x + s, y);
    cairo_line_to(cr, x + 2 * s, y);
    cairo_line_to(cr, x + 2 * s, y + s);
    cairo_line_to(cr, x + 4 * s, y + s);
    cairo_line_to(cr, x + 4 * s, y + 2 * s);
    cairo_line_to(cr, x + 2 * s, y + 2 * s);
    cairo_line_to(cr, x + 2 * s, y + 3 * s);
    cairo_line_to(cr, x + s, y + 3 * s);
    cairo_line_to(cr, x + s, y + 2 * s);
    cairo_line_to(cr, x, y + 2 * s);
    cairo_line_to(cr, x, y + s);
    cairo_line_to(cr, x + s, y + s);
    cairo_close_path(cr);
    cut(cr);
    for (int i = 1; i < 4; ++i) fold(cr, x + i * s, y + s, x + i * s, y + 2 * s);
    fold(cr, x + s, y + s, x + 2 * s, y + s);
    fold(cr, x + s, y + 2 * s, x + 2 * s, y + 2 * s);
}

void pumpkinBox(cairo_t* cr, Painter& p) {
    const double s = 42 * kMm, x = (kA4W - 4 * s) / 2, y = 150;
    cubeNet(cr, x, y, s, pal::kPumpkin, [&](int f, double fx, double fy) {
        if (f == 1) {
            printLightly(cr, [&] { pumpkin(p, fx + s / 2, fy + s / 2, s * 0.4, true); });
        } else if (f == 4) {
            cairo_arc(cr, fx + s / 2, fy + s / 2, s * 0.12, 0, 2 * M_PI);
            setColour(cr, printed(pal::kGreenDark));
            cairo_fill(cr);
        } else {
            for (double k : {0.3, 0.5, 0.7}) {
                cairo_move_to(cr, fx + s * k, fy + s * 0.1);
                cairo_curve_to(cr, fx + s * (k - 0.08), fy + s * 0.4, fx + s * (k - 0.08), fy + s * 0.6,
                               fx + s * k, fy + s * 0.9);
            }
            cairo_set_line_width(cr, 1.2);
            setColour(cr, pal::kPumpkinDark);
            cairo_stroke(cr);
        }
    });
}

void ghostBox(cairo_t* cr, Painter& p) {
    const double s = 42 * kMm, x = (kA4W - 4 * s) / 2, y = 150;
    cubeNet(cr, x, y, s, pal::kGhost, [&](int f, double fx, double fy) {
        if (f == 1)
            printLightly(cr, [&] { ghost(p, fx + s / 2, fy + s / 2, s * 0.38); });
        else if (f == 3)
            printLightly(cr, [&] { bat(p, fx + s / 2, fy + s / 2, s * 0.2); });
    });
}

void batFolding(cairo_t* cr, Painter& p) {
    const double cx = kA4W / 2, cy = 330, s = 150;
    printLightly(cr, [&] { bat(p, cx, cy, s); });
    // Cut around the bat, fold the wings up along the body.
    fold(cr, cx - s * 0.25, cy - s * 0.6, cx - s * 0.25, cy + s * 0.5);
    fold(cr, cx + s * 0.25, cy - s * 0.6, cx + s * 0.25, cy + s * 0.5);
    // The stand: a strip rolled into a ring, glued under the body.
    const double sx = cx - 60 * kMm, sy = 520, sw = 120 * kMm, sh = 18 * kMm;
    cairo_rectangle(cr, sx, sy, sw, sh);
    setColour(cr, printed(pal::kPurple));
    cairo_fill_preserve(cr);
    cut(cr);
    tab(cr, sx + sw, sy, sx + sw, sy + sh, sh * 0.6);
    cairo_new_path(cr);
}

void houseNet(cairo_t* cr, Painter& p) {
    const double s = 40 * kMm, x = (kA4W - 4 * s) / 2, y = 200, roofH = s * 0.7;
    const Rgb wall = hex(0x8a78c8);
    for (int i = 0; i < 4; ++i) face(cr, x + i * s, y, s, wall);
    // Gable triangles on the two end walls.
    for (int i : {0, 2}) {
        cairo_move_to(cr, x + i * s, y);
        cairo_line_to(cr, x + i * s + s / 2, y - roofH);
        cairo_line_to(cr, x + (i + 1) * s, y);
        cairo_close_path(cr);
        setColour(cr, printed(wall));
        cairo_fill(cr);
    }
    for (int i = 0; i < 4; ++i) {
        const double wx = x + i * s;
        cairo_rectangle(cr, wx + s * 0.2, y + s * 0.2, s * 0.25, s * 0.25);
        cairo_rectangle(cr, wx + s * 0.55, y + s * 0.2, s * 0.25, s * 0.25);
        setColour(cr, printed(pal::kMoon));
        cairo_fill(cr);
        if (i == 1) {
            cairo_rectangle(cr, wx + s * 0.38, y + s * 0.55, s * 0.24, s * 0.45);
            setColour(cr, printed(pal::kBrown));
            cairo_fill(cr);
        }
    }
    printLightly(cr, [&] { ghost(p, x + 3.5 * s, y + s * 0.7, s * 0.2); });
    cairo_move_to(cr, x, y + s);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + s / 2, y - roofH);
    cairo_line_to(cr, x + s, y);
    cairo_line_to(cr, x + 2 * s, y);
    cairo_line_to(cr, x + 2.5 * s, y - roofH);
    cairo_line_to(cr, x + 3 * s, y);
    cairo_line_to(cr, x + 4 * s, y);
    cairo_line_to(cr, x + 4 * s, y + s);
    cairo_close_path(cr);
    cut(cr);
    tab(cr, x + 4 * s, y, x + 4 * s, y + s, s * 0.2);
    for (int i = 1; i < 4; ++i) fold(cr, x + i * s, y, x + i * s, y + s);
    for (int i = 0; i < 4; ++i) tab(cr, x + (i + 1) * s, y + s, x + i * s, y + s, s * 0.2);
    // Roof: one rectangle folded in the middle, resting on the gables.
    const double rw = std::hypot(s / 2, roofH) * 2 + 6 * kMm, rl = s * 1.15, rx = (kA4W - rl) / 2,
                 ry = y + s + 40;
    const Rgb roof = printed(hex(0x3a2c6a));
    cairo_rectangle(cr, rx, ry, rl, rw);
    setColour(cr, roof);
    cairo_fill_preserve(cr);
    cut(cr);
    // Shingle rows first, then the fold over them, so the fold reads as the one line across.
    for (int k = 1; k < 6; ++k) {
        if (k == 3) continue;  // the fold's own place
        cairo_move_to(cr, rx + 4, ry + rw * k / 6);
        cairo_line_to(cr, rx + rl - 4, ry + rw * k / 6);
    }
    cairo_set_line_width(cr, 0.6);
    setColour(cr, mix(roof, pal::kInk, 0.3));
    cairo_stroke(cr);
    fold(cr, rx, ry + rw / 2, rx + rl, ry + rw / 2);
}

const Toy kToys[] = {
    {1, "Pumpkin Box",
     "Cut along the solid lines. Fold along the dashed lines. Glue the grey tabs inside to close the box.",
     pumpkinBox},
    {2, "Flapping Bat",
     "Cut out the bat and the strip. Fold the wings up along the dashed lines. Roll the strip into a ring, "
     "glue it and stand the bat on it.",
     batFolding},
    {3, "Haunted House",
     "Cut along the solid lines. Fold the walls into a box and glue the tabs. Fold the roof in half and glue "
     "it on the gables.",
     houseNet},
    {4, "Ghost Box",
     "Cut along the solid lines. Fold along the dashed lines and glue the grey tabs inside. Boo!", ghostBox},
};

bool writePdf(const Output& out, const Toy& toy) {
    const std::string path = out.asset("PaperToys_" + std::to_string(toy.number) + ".pdf");
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kA4W, kA4H);
    // Fixed dates: the same toy always gives the same bytes.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2024-10-31T00:00:00Z");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, "2024-10-31T00:00:00Z");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, toy.title);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Moonfable");
    cairo_t* cr = cairo_create(surface);
    TextStyle title;
    title.sizePx = 34;
    title.fill = pal::kPumpkin;
    title.outlinePx = 1.6;
    drawText(cr, toy.title, kA4W / 2, 60, title);
    TextStyle body;
    body.family = kSansFamily;
    body.bold = false;
    body.sizePx = 11;
    body.fill = pal::kInk;
    body.maxWidthPx = kA4W - 80;
    // Long instructions break between sentences so the small print stays readable on paper.
    const std::vector<std::string> lines = wrapSentences(toy.steps, kStepsLineChars);
    for (size_t i = 0; i < lines.size(); ++i) drawText(cr, lines[i], kA4W / 2, 100 + 15.0 * i, body);
    Painter p(cr, PaintMode::Colour, 1.2);
    toy.net(cr, p);
    // Legend at the foot of the page.
    const double ly = kA4H - 60;
    cairo_move_to(cr, 60, ly);
    cairo_line_to(cr, 110, ly);
    cut(cr);
    fold(cr, 250, ly, 300, ly);
    TextStyle legend = body;
    legend.sizePx = 10;
    drawText(cr, "cut", 140, ly, legend);
    drawText(cr, "fold", 330, ly, legend);
    cairo_rectangle(cr, 420, ly - 8, 30, 16);
    setColour(cr, kTabGrey);
    cairo_fill(cr);
    drawText(cr, "glue", 480, ly, legend);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

Canvas toyButton(const Toy& toy) {
    Canvas c(460, 560);
    cairo_t* cr = c.cr();
    pathRoundRect(cr, 16, 24, 434, 524, 50);
    setColour(cr, pal::kInk, 0.45);
    cairo_fill(cr);
    pathRoundRect(cr, 8, 8, 434, 524, 50);
    setColour(cr, hex(0xfdf8ee));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 9);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    Painter p(cr, PaintMode::Colour, 7);
    switch (toy.number) {
        case 1:
            pumpkin(p, 225, 230, 140, true);
            break;
        case 2:
            bat(p, 225, 240, 110);
            break;
        case 3:
            house(p, 225, 250, 150, true);
            break;
        default:
            ghost(p, 225, 240, 140);
            break;
    }
    TextStyle t;
    t.sizePx = 54;
    t.fill = pal::kPurple;
    t.outlinePx = 0;
    t.maxWidthPx = 400;
    drawText(cr, toy.title, 225, 465, t);
    // Dashed cut line round the picture, as on the printed sheet.
    const double dash[] = {14, 10};
    pathRoundRect(cr, 40, 40, 370, 370, 30);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 4);
    setColour(cr, pal::kStone);
    cairo_stroke(cr);
    return c;
}

}  // namespace

void addPaperToyJobs(std::vector<Job>& jobs) {
    for (const Toy& toy : kToys) {
        jobs.push_back({std::string("paper toy ") + toy.title, [&toy](const Output& out) {
                            return writePdf(out, toy) &&
                                   toyButton(toy).savePng(
                                       out.asset("btn_papertoys_" + std::to_string(toy.number) + ".png"));
                        }});
    }
}

}  // namespace assetgen
