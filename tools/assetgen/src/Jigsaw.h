/** @file Jigsaw.h The built-in pictures' jigsaw pieces, cut by the game's own cutter (game/jigsaw). */
#pragma once

#include <vector>

#include "game/jigsaw/JigsawCut.h"
#include "tools/assetgen/src/Canvas.h"

namespace assetgen {

/// One cut piece: its image and the top-left corner of that image in the picture.
struct Piece {
    Canvas image;
    int originX, originY;
};

/// Cuts the picture by `cut`. Pieces are listed row by row from the top-left; each image is
/// transparent outside its piece, and every pixel of the picture belongs to exactly one piece.
std::vector<Piece> cutJigsaw(const Canvas& picture, const JigsawCut& cut);

}  // namespace assetgen
