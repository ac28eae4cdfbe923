/** @file JigsawCutter.h Cuts a picture into jigsaw pieces: each piece's place and its own pixels.
 *
 * The one cutter of the project: the content generator cuts the built-in pictures with it at
 * build time and the game cuts a child's painting or a family picture with it at run time, so
 * every puzzle has the same shapes, tabs and hard edges. Pixels are four bytes each in any order
 * (the cutter only copies them): premultiplied ARGB from the generator, RGBA from the game.
 *
 * Every pixel of the picture belongs to exactly one piece; the pieces laid at their origins
 * rebuild the picture pixel for pixel. Plain code with no engine or cairo in it; any thread.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/jigsaw/JigsawCut.h"

class JigsawCutter final {
public:
    /// One piece: the top-left corner of its image in the picture, its size, and its pixels (row
    /// by row, four bytes each, all zero outside the piece).
    struct Piece {
        int originX = 0, originY = 0;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };

    /// Cuts the `width` x `height` picture at `pixels` (rows `stride` bytes apart) by `cut`.
    /// Pieces come row by row from the top-left. Empty for no pixels, an empty size, a stride
    /// shorter than a row or a cut without cells.
    static std::vector<Piece> cut(const uint8_t* pixels, int width, int height, size_t stride,
                                  const JigsawCut& cut);

    JigsawCutter() = delete;
};
