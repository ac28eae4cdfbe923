/** @file JigsawOutline.cpp Jigsaw edges as shared cubic chains, so neighbouring pieces meet exactly. */
#include "game/jigsaw/JigsawOutline.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using Point = JigsawOutline::Point;
using Chain = JigsawOutline::Chain;

/// Tab profile in edge units: t runs along the edge (0..1 of the tab box), n away from it.
/// Drawn as a neck that pinches in, a round head, and back out.
const double kTab[][2] = {
    {0.34, 0.0},  {0.42, 0.0},  {0.44, 0.06}, {0.40, 0.14},  // into the neck
    {0.35, 0.24}, {0.40, 0.32}, {0.50, 0.32},                // left half of the head
    {0.60, 0.32}, {0.65, 0.24}, {0.60, 0.14},                // right half of the head
    {0.56, 0.06}, {0.58, 0.0},  {0.66, 0.0},                 // out of the neck
};
constexpr int kTabPoints = 13;
constexpr double kTabShift = 0.05;  ///< how far a tab may wander from the edge's middle, of its length
constexpr double kTabGrowMin = 0.92, kTabGrowMax = 1.08;
constexpr double kTabUnit = 0.8;  ///< tab size, of the smaller side of a grid cell

Chain straightEdge(Point a, Point b) {
    return {a,
            {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3},
            {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3},
            b};
}

/// An edge from a to b with a tab bulging to the left of the direction a->b when sign is +1.
Chain tabEdge(Point a, Point b, double sign, double unit, std::mt19937& rng) {
    std::uniform_real_distribution<double> shift(-kTabShift, kTabShift), grow(kTabGrowMin, kTabGrowMax);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
    const double nx = dy * sign, ny = -dx * sign;  // left normal in y-down space
    const double centre = len * (0.5 + shift(rng));
    const double size = unit * grow(rng);
    auto at = [&](double t, double n) {
        const double along = centre + (t - 0.5) * size;
        return Point{a.x + dx * along + nx * n * size, a.y + dy * along + ny * n * size};
    };
    Chain c = straightEdge(a, at(kTab[0][0], 0));
    for (int i = 1; i < kTabPoints; ++i) c.push_back(at(kTab[i][0], kTab[i][1]));
    const Chain tail = straightEdge(c.back(), b);
    c.insert(c.end(), tail.begin() + 1, tail.end());
    return c;
}

void appendReversed(Chain& out, const Chain& c) {
    out.insert(out.end(), c.rbegin() + 1, c.rend());
}

}  // namespace

JigsawOutline::JigsawOutline(const JigsawCut& cut, int width, int height)
    : m_cols(std::max(1, cut.cols)), m_rows(std::max(1, cut.rows)) {
    const double cw = static_cast<double>(width) / m_cols, ch = static_cast<double>(height) / m_rows;
    const double unit = std::min(cw, ch) * kTabUnit;
    std::mt19937 rng(cut.seed);
    std::bernoulli_distribution coin(0.5);
    auto corner = [&](int i, int j) { return Point{cw * i, ch * j}; };
    // The draws run in this order, row lines first, so a seed always gives the same tabs.
    m_horizontal.assign(m_rows + 1, std::vector<Chain>(m_cols));
    for (int j = 0; j <= m_rows; ++j) {
        for (int i = 0; i < m_cols; ++i) {
            const Point a = corner(i, j), b = corner(i + 1, j);
            m_horizontal[j][i] =
                (j == 0 || j == m_rows) ? straightEdge(a, b) : tabEdge(a, b, coin(rng) ? 1 : -1, unit, rng);
        }
    }
    m_vertical.assign(m_rows, std::vector<Chain>(m_cols + 1));
    for (int j = 0; j < m_rows; ++j) {
        for (int i = 0; i <= m_cols; ++i) {
            const Point a = corner(i, j), b = corner(i, j + 1);
            m_vertical[j][i] =
                (i == 0 || i == m_cols) ? straightEdge(a, b) : tabEdge(a, b, coin(rng) ? 1 : -1, unit, rng);
        }
    }
}

JigsawOutline::Chain JigsawOutline::pieceOutline(int col, int row) const {
    // Each chain after the first starts where the one before it ends.
    Chain outline = m_horizontal[row][col];
    const Chain& right = m_vertical[row][col + 1];
    outline.insert(outline.end(), right.begin() + 1, right.end());
    appendReversed(outline, m_horizontal[row + 1][col]);
    appendReversed(outline, m_vertical[row][col]);
    return outline;
}
