/** @file PaperNet.h A paper toy's net as data, from which its sheet is printed.
 *
 * A piece is the card cut out in one go: flat faces laid out on the sheet, the creases between
 * them (each with the angle it is folded by) and the glue tabs along cut edges. Drawing it prints
 * the faces, the tabs in grey with a crease at their base, every crease as a dashed line and every
 * other edge as one solid cut line. The same description is written beside the assets, so the
 * checks can fold each piece and see that every edge that meets another is glued by exactly one
 * tab and that no tab is left with nothing to hold.
 */
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/assetgen/src/Painter.h"

namespace assetgen {

/// A point of the sheet in PDF points, y down.
struct NetPoint {
    double x, y;
};

/// One flat face of card: a polygon, its corners in order around it.
struct NetFace {
    std::vector<NetPoint> corners;
    Rgb colour;
};

/// A crease along the edge (p0, p1) that faces a and b share. Folding turns one face about the
/// edge by `degrees`, always behind the sheet, so the printed side ends up outside.
struct NetFold {
    int a, b;
    NetPoint p0, p1;
    double degrees;
    bool printed = true;  ///< false where the card is rolled rather than creased: no dashed line
};

/// A glue tab on the cut edge (p0, p1) of `face`, standing out of the face.
struct NetTab {
    int face;
    NetPoint p0, p1;
};

struct NetPiece {
    std::string name;
    std::vector<NetFace> faces;
    std::vector<NetFold> folds;
    std::vector<NetTab> tabs;
    double tabDepth = 0;  ///< how far each tab stands out, in points
};

/// Where a separate piece goes on the toy: the edge (p0, p1) of its face `face` is laid on the edge
/// (q0, q1) of face `ontoFace` of piece `onto` (p0 on q0), and the piece then turns about that edge
/// by `degrees` behind the face it is laid against, as a crease would turn it. A tab glues it there.
struct NetPlacement {
    std::string piece;
    int face;
    NetPoint p0, p1;
    std::string onto;
    int ontoFace;
    NetPoint q0, q1;
    double degrees;
};

/// The grey of a glue tab, as the sheet's legend shows it too.
constexpr Rgb kTabGrey = hex(0xd8d6e2);

/// Strokes the current path as a cut line (solid, on a white band so it shows on any fill).
void printCut(cairo_t* cr);
/// Prints a crease from a to b (dashed, on a white band).
void printFold(cairo_t* cr, NetPoint a, NetPoint b);

/// Prints the faces and tabs of `piece`; the pictures on the faces come next, then its lines.
void drawNetFaces(cairo_t* cr, const NetPiece& piece);
/// Prints the creases of `piece` and the cut line around it all.
void drawNetLines(cairo_t* cr, const NetPiece& piece);

/// The text the asset checks fold, one line per item (faces, folds and tabs belong to the piece
/// named last):
///   piece NAME
///   face I X Y X Y ...
///   fold A B X0 Y0 X1 Y1 DEGREES
///   tab FACE X0 Y0 X1 Y1
///   place PIECE FACE X0 Y0 X1 Y1 ONTO FACE X0 Y0 X1 Y1 DEGREES
std::string describeNet(const std::vector<NetPiece>& pieces, const std::vector<NetPlacement>& placements);

// Builders of the shapes the toys use.
/// Corners of the rectangle (x, y, w, h), clockwise on the sheet from its top-left.
std::vector<NetPoint> netRectangle(double x, double y, double w, double h);

}  // namespace assetgen
