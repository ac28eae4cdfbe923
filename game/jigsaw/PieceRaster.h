/** @file PieceRaster.h Turns a closed outline of cubic curves into the pixels it covers, hard-edged.
 *
 * A pixel is in or out, never half: pieces laid in place then rebuild their picture with no seam.
 * The rules are those the content generator's drawing library applies to a clip with antialiasing
 * off (24.8 fixed-point points, curves flattened to a tenth of a pixel, rows sampled just above
 * their middle, spans from one edge to the next each rounded to the nearest pixel, gaps of one
 * pixel closed), so a piece cut at run time covers exactly the pixels of the same piece cut at build time.
 * Plain code with no engine or cairo in it; any thread.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "game/jigsaw/JigsawOutline.h"

class PieceRaster final {
public:
    /// Integer pixel bounds, half open: [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };

    /// The extents of the outline's curves, in picture pixels (the outline's own bounds, not its
    /// control points'). `minX` … `maxY` receive them.
    static void extents(const JigsawOutline::Chain& outline, double& minX, double& minY, double& maxX,
                        double& maxY);

    /// The pixels of `box` (picture pixels) that the outline covers: one byte a pixel, row by row
    /// from the box's top, 1 inside and 0 outside. Empty for an outline of fewer than 4 points.
    static std::vector<uint8_t> cover(const JigsawOutline::Chain& outline, const Box& box);

    PieceRaster() = delete;
};
