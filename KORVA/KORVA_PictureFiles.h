/** @file KORVA_PictureFiles.h The asset names of one picture, built from its number, written once.
 *
 * The main menu, the puzzle and colouring pages, the layout reader and the content generator all
 * name a picture's files through these, so the game and the generator cannot disagree. The
 * picture's sound is made by the build's audio step (tools/assetgen/audio.cmake), which spells
 * the same n + ".mp3". Header only and free of the engine: the generator includes it as well.
 */
#pragma once

#include <string>

namespace picture_files {

/// "btn7.png": the picture's button on the main menu.
inline std::string buttonImage(int picture) {
    return "btn" + std::to_string(picture) + ".png";
}
/// "7.png": the whole picture, the base the puzzle is laid on.
inline std::string baseImage(int picture) {
    return std::to_string(picture) + ".png";
}
/// "7_3.png": one puzzle piece; pieces count from 1.
inline std::string pieceImage(int picture, int piece) {
    return std::to_string(picture) + "_" + std::to_string(piece) + ".png";
}
/// "7_dc.png": the outline the colouring page draws over the canvas.
inline std::string outlineImage(int picture) {
    return std::to_string(picture) + "_dc.png";
}
/// "7-ipad-normal.xml": the picture's layout file (pieces, places and scales).
inline std::string layoutFile(int picture) {
    return std::to_string(picture) + "-ipad-normal.xml";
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
