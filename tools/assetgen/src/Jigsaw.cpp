/** @file Jigsaw.cpp Jigsaw edges as shared cubic chains, so neighbouring pieces meet exactly. */
#include "tools/assetgen/src/Jigsaw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace assetgen {
namespace {

struct Pt {
    double x, y;
};

/// A cubic chain: start point followed by (control, control, end) triples.
using Chain = std::vector<Pt>;

/// Tab profile in edge units: t runs along the edge (0..1 of the tab box), n away from it.
/// Drawn as a neck that pinches in, a round head, and back out.
const double kTab[][2] = {
    {0.34, 0.0},  {0.42, 0.0},  {0.44, 0.06}, {0.40, 0.14},  // into the neck
    {0.35, 0.24}, {0.40, 0.32}, {0.50, 0.32},                // left half of the head
    {0.60, 0.32}, {0.65, 0.24}, {0.60, 0.14},                // right half of the head
    {0.56, 0.06}, {0.58, 0.0},  {0.66, 0.0},                 // out of the neck
};

Chain straightEdge(Pt a, Pt b) {
    return {a,
            {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
            {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3},
            b};
}

/// An edge from a to b with a tab bulging to the left of the direction a->b when sign is +1.
Chain tabEdge(Pt a, Pt b, double sign, double unit, std::mt19937& rng) {
    std::uniform_real_distribution<double> shift(-0.05, 0.05), grow(0.92, 1.08);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    const double nx = dy * sign, ny = -dx * sign;  // left normal in y-down space
    const double centre = len * (0.5 + shift(rng));
    const double size = unit * grow(rng);
    auto at = [&](double t, double n) {
        const double along = centre + (t - 0.5) * size;
        return Pt{a.x + dx * along + nx * n * size, a.y + dy * along + ny * n * size};
    };
    const Pt start = at(kTab[0][0], 0);
    Chain c = straightEdge(a, start);
    for (int i = 1; i < 13; ++i) c.push_back(at(kTab[i][0], kTab[i][1]));
    const Chain tail = straightEdge(c.back(), b);
    c.insert(c.end(), tail.begin() + 1, tail.end());
    return c;
}

Chain reversed(Chain c) {
    std::reverse(c.begin(), c.end());
    return c;
}

/// A shared edge is flattened once from each side, and the two never quite agree: a pixel on it
/// may fall inside both pieces. The first piece keeps it, so each pixel has one owner.
void giveEachPixelOneOwner(std::vector<Piece>& pieces, int width, int height) {
    std::vector<bool> owned(static_cast<size_t>(width) * height, false);
    for (Piece& piece : pieces) {
        cairo_surface_t* surface = piece.image.surface();
        cairo_surface_flush(surface);
        auto* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < piece.image.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < piece.image.width(); ++x) {
                if ((row[x] >> 24) == 0) continue;
                const size_t i = static_cast<size_t>(piece.originY + y) * width + (piece.originX + x);
                if (owned[i]) row[x] = 0;
                owned[i] = true;
            }
        }
        cairo_surface_mark_dirty(surface);
    }
}

void appendChain(cairo_t* cr, const Chain& c, bool first) {
    if (first) cairo_move_to(cr, c[0].x, c[0].y);
    for (size_t i = 1; i + 2 < c.size(); i += 3)
        cairo_curve_to(cr, c[i].x, c[i].y, c[i + 1].x, c[i + 1].y, c[i + 2].x, c[i + 2].y);
}

}  // namespace

std::vector<Piece> cutJigsaw(const Canvas& picture, int cols, int rows, unsigned seed) {
    const double w = picture.width(), h = picture.height();
    const double cw = w / cols, ch = h / rows;
    const double unit = std::min(cw, ch) * 0.8;
    std::mt19937 rng(seed);
    std::bernoulli_distribution coin(0.5);
    auto corner = [&](int i, int j) { return Pt{cw * i, ch * j}; };
    // horizontal[j][i]: the edge on row line j between columns i and i+1, left to right.
    std::vector<std::vector<Chain>> horizontal(rows + 1, std::vector<Chain>(cols));
    std::vector<std::vector<Chain>> vertical(rows, std::vector<Chain>(cols + 1));  // top to bottom
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const Pt a = corner(i, j), b = corner(i + 1, j);
            horizontal[j][i] =
                (j == 0 || j == rows) ? straightEdge(a, b) : tabEdge(a, b, coin(rng) ? 1 : -1, unit, rng);
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const Pt a = corner(i, j), b = corner(i, j + 1);
            vertical[j][i] =
                (i == 0 || i == cols) ? straightEdge(a, b) : tabEdge(a, b, coin(rng) ? 1 : -1, unit, rng);
        }
    }
    std::vector<Piece> pieces;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            // Clockwise in y-down space: top, right, bottom (reversed), left (reversed).
            auto tracePath = [&](cairo_t* cr) {
                cairo_new_path(cr);
                appendChain(cr, horizontal[j][i], true);
                appendChain(cr, vertical[j][i + 1], false);
                appendChain(cr, reversed(horizontal[j + 1][i]), false);
                appendChain(cr, reversed(vertical[j][i]), false);
                cairo_close_path(cr);
            };
            Canvas probe(1, 1);
            tracePath(probe.cr());
            double x0, y0, x1, y1;
            cairo_path_extents(probe.cr(), &x0, &y0, &x1, &y1);
            const int ox = std::max(0, static_cast<int>(std::floor(x0)) - 1);
            const int oy = std::max(0, static_cast<int>(std::floor(y0)) - 1);
            const int ex = std::min(picture.width(), static_cast<int>(std::ceil(x1)) + 1);
            const int ey = std::min(picture.height(), static_cast<int>(std::ceil(y1)) + 1);
            Canvas img(ex - ox, ey - oy);
            cairo_t* cr = img.cr();
            cairo_translate(cr, -ox, -oy);
            tracePath(cr);
            // A hard-edged cut gives every pixel to exactly one piece, so the pieces laid in place
            // rebuild the picture without the pale seams that two half-covered edges leave.
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            cairo_clip(cr);
            cairo_set_source_surface(cr, picture.surface(), 0, 0);
            cairo_paint(cr);
            pieces.push_back({std::move(img), ox, oy});
        }
    }
    giveEachPixelOneOwner(pieces, picture.width(), picture.height());
    return pieces;
}

}  // namespace assetgen
