/** @file Jigsaw.h Tab-and-blank jigsaw cutting of a picture into piece images. */
#pragma once

#include <vector>

#include "tools/assetgen/src/Canvas.h"

namespace assetgen {

/// One cut piece: its image and the top-left corner of that image in the picture.
struct Piece {
    Canvas image;
    int originX, originY;
};

/// Cuts the picture into cols x rows pieces with interlocking tabs. The tab directions and
/// shapes come from seed, so a picture is always cut the same way. Pieces are listed row by
/// row from the top-left; each image is transparent outside its piece, and every pixel of the
/// picture belongs to exactly one piece.
std::vector<Piece> cutJigsaw(const Canvas& picture, int cols, int rows, unsigned seed);

}  // namespace assetgen
