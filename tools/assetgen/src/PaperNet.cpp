/** @file PaperNet.cpp Printing a net and writing its description. */
#include "tools/assetgen/src/PaperNet.h"

#include <cmath>

#include "tools/assetgen/src/Output.h"

namespace assetgen {
namespace {

constexpr double kCutWidth = 1.4;
constexpr double kFoldWidth = 1.0;
/// Every line is laid on a white band this much wider than itself, so it shows on any fill.
constexpr double kLineCasing = 2.2;
/// A tab's slanted ends start this share of its depth in from the edge's ends, so neighbouring
/// tabs at a corner never overlap.
constexpr double kTabInset = 0.8;
/// Two points closer than this (points) are one: the description is exact, this only absorbs rounding.
constexpr double kSamePoint = 0.01;

// The tolerance applies to each axis separately.
bool same(NetPoint a, NetPoint b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint;
}

// Direction is ignored because two faces with corners in the same turning order run along their
// shared edge in opposite directions.
bool sameEdge(NetPoint a0, NetPoint a1, NetPoint b0, NetPoint b1) {
    return (same(a0, b0) && same(a1, b1)) || (same(a0, b1) && same(a1, b0));
}

// The mean of the corners, which lies inside a convex face. The face must have at least one
// corner, or this divides by zero.
NetPoint centroid(const NetFace& face) {
    NetPoint c{0, 0};
    for (const NetPoint& p : face.corners) c.x += p.x, c.y += p.y;
    const double n = static_cast<double>(face.corners.size());
    return {c.x / n, c.y / n};
}

/// The tab's two outer corners: it stands out of the edge on the side away from its face.
void tabCorners(const NetPiece& piece, const NetTab& tab, NetPoint& q0, NetPoint& q1) {
    // The edge must have some length, since the direction is divided by it.
    const double len = std::hypot(tab.p1.x - tab.p0.x, tab.p1.y - tab.p0.y);
    const double ux = (tab.p1.x - tab.p0.x) / len, uy = (tab.p1.y - tab.p0.y) / len;
    double nx = uy, ny = -ux;
    const NetPoint c = centroid(piece.faces[static_cast<size_t>(tab.face)]);
    const NetPoint mid{(tab.p0.x + tab.p1.x) / 2, (tab.p0.y + tab.p1.y) / 2};
    // The normal is flipped if it points towards the face's middle. For an edge from (0, 0) to
    // (100, 0) with the face's centroid at (50, 40), the normal (0, -1) gives -40 and is kept; a
    // depth of 10 then puts the outer corners at (8, -10) and (92, -10).
    if ((c.x - mid.x) * nx + (c.y - mid.y) * ny > 0) nx = -nx, ny = -ny;
    // Both ends move in by this much, so an edge shorter than 1.6 times the depth would make the
    // slanted sides cross.
    const double depth = piece.tabDepth, inset = depth * kTabInset;
    q0 = {tab.p0.x + ux * inset + nx * depth, tab.p0.y + uy * inset + ny * depth};
    q1 = {tab.p1.x - ux * inset + nx * depth, tab.p1.y - uy * inset + ny * depth};
}

// The face has to match as well as the edge, because edges of two faces may coincide on the sheet.
// The result points into piece.tabs and is valid only while that vector is unchanged.
const NetTab* tabOn(const NetPiece& piece, int face, NetPoint a, NetPoint b) {
    for (const NetTab& tab : piece.tabs) {
        if (tab.face == face && sameEdge(tab.p0, tab.p1, a, b)) return &tab;
    }
    return nullptr;
}

// Looks at every fold, printed or not, so a rolled edge without a dashed line still isn't cut.
bool isFold(const NetPiece& piece, NetPoint a, NetPoint b) {
    for (const NetFold& fold : piece.folds) {
        if (sameEdge(fold.p0, fold.p1, a, b)) return true;
    }
    return false;
}

void fillFaces(cairo_t* cr, const NetPiece& piece) {
    // Faces of one colour are filled as one shape: abutting fills would show hairline seams.
    std::vector<bool> done(piece.faces.size(), false);
    for (size_t i = 0; i < piece.faces.size(); ++i) {
        if (done[i]) continue;
        const Rgb colour = piece.faces[i].colour;
        for (size_t j = i; j < piece.faces.size(); ++j) {
            const Rgb other = piece.faces[j].colour;
            // Colours are compared exactly, so faces meant to merge must carry the same colour
            // value.
            if (done[j] || other.r != colour.r || other.g != colour.g || other.b != colour.b) continue;
            done[j] = true;
            cairo_new_sub_path(cr);
            for (const NetPoint& p : piece.faces[j].corners) cairo_line_to(cr, p.x, p.y);
            cairo_close_path(cr);
        }
        setColour(cr, colour);
        cairo_fill(cr);
    }
}

}  // namespace

// Consumes the current path. The white band is 3.6 wide under a 1.4 black line, leaving 1.1 of
// white on each side.
void printCut(cairo_t* cr) {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kCutWidth + kLineCasing);
    setColour(cr, pal::kWhite);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kCutWidth);
    setColour(cr, pal::kBlack);
    cairo_stroke(cr);
}

void printFold(cairo_t* cr, NetPoint a, NetPoint b) {
    const double dash[] = {6, 4};
    // Round caps would lengthen each dash and eat into the gaps.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, kFoldWidth + kLineCasing);
    setColour(cr, pal::kWhite);
    // Stroked before the dash pattern is set, so the band is continuous and the gaps between the
    // dashes show white.
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, kFoldWidth);
    setColour(cr, pal::kInk);
    cairo_stroke(cr);
    // Dashing stays in the context, so it is switched off here; otherwise the next crease's white
    // band would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Tabs are filled after the faces and get no outline here; drawNetLines adds their edges and base
// creases.
void drawNetFaces(cairo_t* cr, const NetPiece& piece) {
    fillFaces(cr, piece);
    for (const NetTab& tab : piece.tabs) {
        NetPoint q0, q1;
        tabCorners(piece, tab, q0, q1);
        cairo_move_to(cr, tab.p0.x, tab.p0.y);
        cairo_line_to(cr, q0.x, q0.y);
        cairo_line_to(cr, q1.x, q1.y);
        cairo_line_to(cr, tab.p1.x, tab.p1.y);
        cairo_close_path(cr);
        setColour(cr, kTabGrey);
        cairo_fill(cr);
    }
}

void drawNetLines(cairo_t* cr, const NetPiece& piece) {
    // One cut line round the piece: the faces' free edges, and round each tab instead of its base.
    for (size_t f = 0; f < piece.faces.size(); ++f) {
        const std::vector<NetPoint>& corners = piece.faces[f].corners;
        for (size_t k = 0; k < corners.size(); ++k) {
            // The modulo joins the last corner back to the first.
            const NetPoint a = corners[k], b = corners[(k + 1) % corners.size()];
            if (isFold(piece, a, b)) continue;
            cairo_move_to(cr, a.x, a.y);
            if (const NetTab* tab = tabOn(piece, static_cast<int>(f), a, b)) {
                NetPoint q0, q1;
                tabCorners(piece, *tab, q0, q1);
                // The face may run along the edge against the tab's own direction. The outer
                // corners are then swapped, so the line goes a, near corner, far corner, b without
                // crossing itself.
                if (!same(tab->p0, a)) std::swap(q0, q1);
                cairo_line_to(cr, q0.x, q0.y);
                cairo_line_to(cr, q1.x, q1.y);
            }
            cairo_line_to(cr, b.x, b.y);
        }
    }
    // All cut edges are stroked as one path, so every white band is down before any black. Stroked
    // one by one, a later band would cover the ends of lines already drawn.
    printCut(cr);
    for (const NetFold& fold : piece.folds) {
        if (fold.printed) printFold(cr, fold.p0, fold.p1);
    }
    // The tab's base was left out of the cut line above, so the crease drawn here is what marks
    // it.
    for (const NetTab& tab : piece.tabs) printFold(cr, tab.p0, tab.p1);
}

// Faces are numbered by their position in the piece, which is what folds, tabs and placements
// refer to, so reordering faces means renumbering those. Colours, tab depth and the printed flag
// aren't written.
std::string describeNet(const std::vector<NetPiece>& pieces, const std::vector<NetPlacement>& placements) {
    std::string text;
    // Three decimals keep rounding well below kSamePoint. The leading space lets points be
    // appended straight after any item.
    const auto point = [](NetPoint p) { return " " + fmt(p.x, 3) + " " + fmt(p.y, 3); };
    for (const NetPiece& piece : pieces) {
        text += "piece " + piece.name + "\n";
        for (size_t i = 0; i < piece.faces.size(); ++i) {
            text += "face " + std::to_string(i);
            for (const NetPoint& p : piece.faces[i].corners) text += point(p);
            text += "\n";
        }
        for (const NetFold& fold : piece.folds) {
            text += "fold " + std::to_string(fold.a) + " " + std::to_string(fold.b) + point(fold.p0) +
                    point(fold.p1) + " " + fmt(fold.degrees, 3) + "\n";
        }
        for (const NetTab& tab : piece.tabs) {
            text += "tab " + std::to_string(tab.face) + point(tab.p0) + point(tab.p1) + "\n";
        }
    }
    // Placements come after all the pieces, so both pieces named in one have already been
    // described.
    for (const NetPlacement& place : placements) {
        text += "place " + place.piece + " " + std::to_string(place.face) + point(place.p0) +
                point(place.p1) + " " + place.onto + " " + std::to_string(place.ontoFace) + point(place.q0) +
                point(place.q1) + " " + fmt(place.degrees, 3) + "\n";
    }
    return text;
}

std::vector<NetPoint> netRectangle(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

}  // namespace assetgen
