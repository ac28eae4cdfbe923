/** @file KORVA_PictureFiles.h The asset names of one picture, built from its number, written once.
 *
 * The main menu, the puzzle and colouring pages, the layout reader and the content generator all
 * name a picture's files through these, so the game and the generator cannot disagree. The
 * picture's sound is made by the build's audio step (tools/assetgen/audio.cmake), which spells
 * the same n + ".mp3". Header only and free of the engine: the generator includes it as well.
 */
#pragma once

#include <string>

#include "game/content/KORVA_PuzzleSizes.h"

namespace picture_files {

/// "btn7.png": the picture's button on the main menu.
inline std::string buttonImage(int picture) {
    return "btn" + std::to_string(picture) + ".png";
}
/// "7.png": the whole picture, the base the puzzle is laid on.
inline std::string baseImage(int picture) {
    return std::to_string(picture) + ".png";
}
/// One puzzle piece of a size's cut; pieces count from 1. The usual cut keeps its first names
/// ("7_3.png"), the others carry their size ("7-easy_3.png", "7-hard_3.png").
inline std::string pieceImage(int picture, KORVA_PuzzleSize size, int piece) {
    const std::string cut =
        size == KORVA_PuzzleSize::Normal ? "" : std::string("-") + puzzle_sizes::nameOf(size);
    return std::to_string(picture) + cut + "_" + std::to_string(piece) + ".png";
}
/// "7_3.png": a piece of the usual cut.
inline std::string pieceImage(int picture, int piece) {
    return pieceImage(picture, KORVA_PuzzleSize::Normal, piece);
}
/// "7_dc.png": the outline the colouring page draws over the canvas.
inline std::string outlineImage(int picture) {
    return std::to_string(picture) + "_dc.png";
}
/// "7-ipad-easy.xml", "7-ipad-normal.xml", "7-ipad-hard.xml": the layout file (pieces, places
/// and scales) of one size's cut.
inline std::string layoutFile(int picture, KORVA_PuzzleSize size) {
    return std::to_string(picture) + "-ipad-" + puzzle_sizes::nameOf(size) + ".xml";
}
/// "7-ipad-normal.xml": the usual cut's layout, whose scales the colouring page reads too.
inline std::string layoutFile(int picture) {
    return layoutFile(picture, KORVA_PuzzleSize::Normal);
}
/// "Painting_7.png": the picture's painting kept between visits, in the writable folder.
inline std::string keptPainting(int picture) {
    return "Painting_" + std::to_string(picture) + ".png";
}
/// "7.mp3": the picture's own sound on the puzzle page.
inline std::string sound(int picture) {
    return std::to_string(picture) + ".mp3";
}

}  // namespace picture_files
