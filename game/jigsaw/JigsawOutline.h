/** @file JigsawOutline.h The tab-and-blank edges of a jigsaw grid and the closed outline of each piece.
 *
 * Edges are chains of cubic curves shared by the two pieces they part, so neighbours meet exactly.
 * Coordinates are picture pixels, y down. Plain data with no engine or cairo in it; any thread.
 */
#pragma once

#include <vector>

#include "game/jigsaw/JigsawCut.h"

class JigsawOutline final {
public:
    struct Point {
        double x, y;
    };
    /// A start point followed by (control, control, end) triples.
    using Chain = std::vector<Point>;

    /// The edges of `cut` over a `width` x `height` picture; the tabs come from the cut's seed.
    JigsawOutline(const JigsawCut& cut, int width, int height);

    /// The closed outline of piece (col, row), clockwise on screen: top, right, bottom, left.
    Chain pieceOutline(int col, int row) const;
    int cols() const { return m_cols; }
    int rows() const { return m_rows; }

private:
    int m_cols = 0, m_rows = 0;
    std::vector<std::vector<Chain>> m_horizontal;  ///< [row line][col], left to right
    std::vector<std::vector<Chain>> m_vertical;    ///< [row][col line], top to bottom
};
