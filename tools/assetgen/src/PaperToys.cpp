/** @file PaperToys.cpp Printable A4 cut-out-and-fold toys as PDF pages, and their buttons. */
#include <cairo-pdf.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/assetgen/src/Canvas.h"
#include "tools/assetgen/src/Jobs.h"
#include "tools/assetgen/src/Motifs.h"
#include "tools/assetgen/src/PaperNet.h"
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

/// Sheets go through home printers: solid dark fills soak the paper and empty the cartridge, so
/// fills are printed at this share of their colour over the white paper.
constexpr double kPrintInkShare = 0.5;
constexpr double kSquareFold = 90.0;  ///< degrees: the walls of a box
/// A tab is this share of the edge of a box's face deep: room for glue, still clear of its neighbours.
constexpr double kTabOfFace = 0.22;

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

/// A toy's sheet: its pieces and the pictures printed on them.
struct Sheet {
    std::vector<NetPiece> pieces;
    std::vector<NetPlacement> placements;         ///< where the separate pieces go on the first
    std::function<void(cairo_t*, Painter&)> art;  ///< drawn over the faces, under the lines
};

struct Toy {
    int number;
    const char* title;
    const char* steps;
    std::function<Sheet()> sheet;
};

/// A cube in a cross: four faces in a row (0 to 3, the front second), the lid (4) above the front
/// and the base (5) below it. Folded, the row's ends meet, and the lid and base close on the three
/// walls around them: seven seams, one tab each.
NetPiece cubeNet(double x, double y, double s, Rgb colour) {
    NetPiece cube;
    cube.name = "box";
    cube.tabDepth = s * kTabOfFace;
    const Rgb fill = printed(colour);
    for (int i = 0; i < 4; ++i) cube.faces.push_back({netRectangle(x + i * s, y + s, s, s), fill});
    cube.faces.push_back({netRectangle(x + s, y, s, s), fill});
    cube.faces.push_back({netRectangle(x + s, y + 2 * s, s, s), fill});
    for (int i = 1; i < 4; ++i)
        cube.folds.push_back({i - 1, i, {x + i * s, y + s}, {x + i * s, y + 2 * s}, kSquareFold});
    cube.folds.push_back({1, 4, {x + s, y + s}, {x + 2 * s, y + s}, kSquareFold});
    cube.folds.push_back({1, 5, {x + s, y + 2 * s}, {x + 2 * s, y + 2 * s}, kSquareFold});
    cube.tabs = {
        {3, {x + 4 * s, y + s}, {x + 4 * s, y + 2 * s}},      // the row's end, onto the first face
        {4, {x + s, y}, {x + 2 * s, y}},                      // the lid's far edge, onto the back
        {0, {x, y + s}, {x + s, y + s}},                      // the sides, onto the lid
        {2, {x + 2 * s, y + s}, {x + 3 * s, y + s}},          //
        {0, {x, y + 2 * s}, {x + s, y + 2 * s}},              // the sides and the back, onto the base
        {2, {x + 2 * s, y + 2 * s}, {x + 3 * s, y + 2 * s}},  //
        {3, {x + 3 * s, y + 2 * s}, {x + 4 * s, y + 2 * s}},
    };
    return cube;
}

/// Where face `f` of a cube net starts (its top-left corner).
NetPoint cubeFace(const NetPiece& cube, int f) {
    return cube.faces[static_cast<size_t>(f)].corners.front();
}

constexpr double kBoxSide = 42 * kMm;
constexpr double kBoxTop = 150;

Sheet pumpkinBox() {
    const double s = kBoxSide, x = (kA4W - 4 * s) / 2, y = kBoxTop;
    Sheet sheet;
    sheet.pieces.push_back(cubeNet(x, y, s, pal::kPumpkin));
    const NetPiece cube = sheet.pieces.front();
    sheet.art = [cube, s](cairo_t* cr, Painter& p) {
        for (int f = 0; f < 6; ++f) {
            const NetPoint at = cubeFace(cube, f);
            if (f == 1) {
                printLightly(cr, [&] { pumpkin(p, at.x + s / 2, at.y + s / 2, s * 0.4, true); });
            } else if (f == 4) {
                cairo_arc(cr, at.x + s / 2, at.y + s / 2, s * 0.12, 0, 2 * M_PI);
                setColour(cr, printed(pal::kGreenDark));
                cairo_fill(cr);
            } else {
                for (double k : {0.3, 0.5, 0.7}) {
                    cairo_move_to(cr, at.x + s * k, at.y + s * 0.1);
                    cairo_curve_to(cr, at.x + s * (k - 0.08), at.y + s * 0.4, at.x + s * (k - 0.08),
                                   at.y + s * 0.6, at.x + s * k, at.y + s * 0.9);
                }
                cairo_set_line_width(cr, 1.2);
                setColour(cr, pal::kPumpkinDark);
                cairo_stroke(cr);
            }
        }
    };
    return sheet;
}

Sheet ghostBox() {
    const double s = kBoxSide, x = (kA4W - 4 * s) / 2, y = kBoxTop;
    Sheet sheet;
    sheet.pieces.push_back(cubeNet(x, y, s, pal::kGhost));
    const NetPiece cube = sheet.pieces.front();
    sheet.art = [cube, s](cairo_t* cr, Painter& p) {
        const NetPoint front = cubeFace(cube, 1), back = cubeFace(cube, 3);
        printLightly(cr, [&] { ghost(p, front.x + s / 2, front.y + s / 2, s * 0.38); });
        printLightly(cr, [&] { bat(p, back.x + s / 2, back.y + s / 2, s * 0.2); });
    };
    return sheet;
}

/// The bat's stand: a strip rolled into a ring, its end glued onto its start. Rolled, not creased:
/// the description folds it as twelve narrow panels, which is how a ring holds its shape.
NetPiece standStrip(double x, double y, double w, double h) {
    constexpr int kPanels = 12;
    NetPiece strip;
    strip.name = "stand";
    strip.tabDepth = h * 0.6;
    const double panel = w / kPanels;
    for (int i = 0; i < kPanels; ++i) {
        strip.faces.push_back({netRectangle(x + i * panel, y, panel, h), printed(pal::kPurple)});
        if (i > 0) {
            strip.folds.push_back(
                {i - 1, i, {x + i * panel, y}, {x + i * panel, y + h}, 360.0 / kPanels, false});
        }
    }
    strip.tabs.push_back({kPanels - 1, {x + w, y}, {x + w, y + h}});
    return strip;
}

Sheet batFolding() {
    const double cx = kA4W / 2, cy = 330, s = 150;
    Sheet sheet;
    sheet.pieces.push_back(standStrip(cx - 60 * kMm, 520, 120 * kMm, 18 * kMm));
    sheet.art = [cx, cy, s](cairo_t* cr, Painter& p) {
        printLightly(cr, [&] { bat(p, cx, cy, s); });
        // Cut round the bat, fold the wings up along the body.
        printFold(cr, {cx - s * 0.25, cy - s * 0.6}, {cx - s * 0.25, cy + s * 0.5});
        printFold(cr, {cx + s * 0.25, cy - s * 0.6}, {cx + s * 0.25, cy + s * 0.5});
    };
    return sheet;
}

/// A house: four walls in a row (the gables on the first and third) with the floor under the front
/// wall; the roof is a piece of its own, since beside the gables it would overlap their tabs.
/// Folded, the floor closes the bottom, and the roof rests on the gables' slopes and the two long
/// walls' tops; every seam has one tab.
struct HouseShape {
    double x, y, s, roofH;
    double slope() const { return std::hypot(s / 2, roofH); }
    /// The roof rises from the eaves at this pitch, in degrees; the walls stand straight.
    double pitch() const { return std::atan2(roofH, s / 2) * 180.0 / M_PI; }
};

NetPiece houseWalls(const HouseShape& h) {
    const double x = h.x, y = h.y, s = h.s, roofH = h.roofH;
    const Rgb wall = printed(hex(0x8a78c8)), floor = printed(hex(0x6d5a9e));
    NetPiece house;
    house.name = "house";
    house.tabDepth = s * 0.2;
    for (int i = 0; i < 4; ++i) {
        const double wx = x + i * s;
        std::vector<NetPoint> corners = netRectangle(wx, y, s, s);
        if (i == 0 || i == 2) corners.insert(corners.begin() + 1, NetPoint{wx + s / 2, y - roofH});
        house.faces.push_back({corners, wall});
    }
    house.faces.push_back({netRectangle(x + s, y + s, s, s), floor});  // 4, under the front wall
    for (int i = 1; i < 4; ++i)
        house.folds.push_back({i - 1, i, {x + i * s, y}, {x + i * s, y + s}, kSquareFold});
    house.folds.push_back({1, 4, {x + s, y + s}, {x + 2 * s, y + s}, kSquareFold});
    house.tabs = {
        {3, {x + 4 * s, y}, {x + 4 * s, y + s}},          // the back wall's end, onto the first
        {4, {x + s, y + s}, {x + s, y + 2 * s}},          // the floor, under the other walls
        {4, {x + 2 * s, y + s}, {x + 2 * s, y + 2 * s}},  //
        {4, {x + s, y + 2 * s}, {x + 2 * s, y + 2 * s}},  //
        {0, {x, y}, {x + s / 2, y - roofH}},              // the gables' slopes, under the roof
        {0, {x + s / 2, y - roofH}, {x + s, y}},          //
        {2, {x + 2 * s, y}, {x + 2.5 * s, y - roofH}},    //
        {2, {x + 2.5 * s, y - roofH}, {x + 3 * s, y}},    //
    };
    return house;
}

/// The roof: two panels creased at the ridge, the front one (0) below; each eave carries a tab.
NetPiece houseRoof(double rx, double ry, const HouseShape& h) {
    const double s = h.s, slope = h.slope();
    const Rgb roof = printed(hex(0x3a2c6a));
    NetPiece piece;
    piece.name = "roof";
    piece.tabDepth = s * 0.2;
    piece.faces.push_back({netRectangle(rx, ry + slope, s, slope), roof});
    piece.faces.push_back({netRectangle(rx, ry, s, slope), roof});
    piece.folds.push_back({0, 1, {rx, ry + slope}, {rx + s, ry + slope}, 2.0 * h.pitch()});
    piece.tabs = {{0, {rx, ry + 2 * slope}, {rx + s, ry + 2 * slope}}, {1, {rx, ry}, {rx + s, ry}}};
    return piece;
}

Sheet hauntedHouse() {
    HouseShape h{0, 0, 40 * kMm, 40 * kMm * 0.7};
    h.x = (kA4W - 4 * h.s) / 2;
    h.y = 150 + h.roofH + h.s * 0.2;
    const double s = h.s, slope = h.slope(), x = h.x, y = h.y;
    const double rx = (kA4W - s) / 2, ry = y + 2 * s + s * 0.5;
    Sheet sheet;
    sheet.pieces.push_back(houseWalls(h));
    sheet.pieces.push_back(houseRoof(rx, ry, h));
    // The front panel's eave on the front wall's top.
    sheet.placements.push_back({"roof",
                                0,
                                {rx, ry + 2 * slope},
                                {rx + s, ry + 2 * slope},
                                "house",
                                1,
                                {x + s, y},
                                {x + 2 * s, y},
                                90.0 - h.pitch()});
    sheet.art = [x, y, s, slope, rx, ry](cairo_t* cr, Painter& p) {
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
        // Shingle rows across both roof panels.
        for (int k = 1; k < 8; ++k) {
            if (k == 4) continue;  // the ridge's own place
            cairo_move_to(cr, rx + 4, ry + slope * k / 4);
            cairo_line_to(cr, rx + s - 4, ry + slope * k / 4);
        }
        cairo_set_line_width(cr, 0.6);
        setColour(cr, mix(printed(hex(0x3a2c6a)), pal::kInk, 0.3));
        cairo_stroke(cr);
    };
    return sheet;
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
     "Cut out the house and the roof along the solid lines. Fold along the dashed lines and glue the walls "
     "into a box on the floor. Fold the roof at its ridge and glue it on the gables and the walls.",
     hauntedHouse},
    {4, "Ghost Box",
     "Cut along the solid lines. Fold along the dashed lines and glue the grey tabs inside. Boo!", ghostBox},
};

/// The toy's net as the asset checks read it (PaperNet.h).
bool writeNetDescription(const Output& out, const Toy& toy) {
    const Sheet sheet = toy.sheet();
    return writeText(out.checkFile("PaperToys_" + std::to_string(toy.number) + "_net.txt"),
                     describeNet(sheet.pieces, sheet.placements));
}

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
    const Sheet sheet = toy.sheet();
    for (const NetPiece& piece : sheet.pieces) drawNetFaces(cr, piece);
    if (sheet.art) sheet.art(cr, p);
    for (const NetPiece& piece : sheet.pieces) drawNetLines(cr, piece);
    // Legend at the foot of the page.
    const double ly = kA4H - 60;
    cairo_move_to(cr, 60, ly);
    cairo_line_to(cr, 110, ly);
    printCut(cr);
    printFold(cr, {250, ly}, {300, ly});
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
                            return writePdf(out, toy) && writeNetDescription(out, toy) &&
                                   toyButton(toy).savePng(
                                       out.asset("btn_papertoys_" + std::to_string(toy.number) + ".png"));
                        }});
    }
}

}  // namespace assetgen
