/** @file KORVA_PuzzleSizes.h The three cuts of every picture and the file names each one uses.
 *
 * Every picture is cut three ways: a few large pieces for the youngest, the usual cut, and many
 * small pieces. The content generator writes each cut under these names and the puzzle page reads
 * them back, so both take the names from here. Header only, with no engine or library types, so
 * the generator can include it too.
 */
#pragma once

#include <string>

enum class KORVA_PuzzleSize { Easy = 0, Normal = 1, Hard = 2 };

namespace puzzle_sizes {

inline constexpr int kCount = 3;
inline constexpr KORVA_PuzzleSize kAll[kCount] = {KORVA_PuzzleSize::Easy, KORVA_PuzzleSize::Normal,
                                                  KORVA_PuzzleSize::Hard};

/// "easy", "normal" or "hard": the word the cut's files are named after.
inline const char* nameOf(KORVA_PuzzleSize size) {
    switch (size) {
        case KORVA_PuzzleSize::Easy:
            return "easy";
        case KORVA_PuzzleSize::Hard:
            return "hard";
        case KORVA_PuzzleSize::Normal:
            break;
    }
    return "normal";
}

/// The size stored as `value`; anything unknown (an old or damaged setting) is the usual cut.
inline KORVA_PuzzleSize fromIndex(int value) {
    return value >= 0 && value < kCount ? static_cast<KORVA_PuzzleSize>(value) : KORVA_PuzzleSize::Normal;
}
inline int indexOf(KORVA_PuzzleSize size) {
    return static_cast<int>(size);
}

/// "7-ipad-easy.xml", "7-ipad-normal.xml", "7-ipad-hard.xml".
inline std::string layoutFile(int picture, KORVA_PuzzleSize size) {
    return std::to_string(picture) + "-ipad-" + nameOf(size) + ".xml";
}

/// Piece `k` (from 1): "7_3.png" in the usual cut, which keeps its first names, "7-easy_3.png"
/// and "7-hard_3.png" in the others.
inline std::string pieceFile(int picture, KORVA_PuzzleSize size, int k) {
    const std::string cut = size == KORVA_PuzzleSize::Normal ? "" : std::string("-") + nameOf(size);
    return std::to_string(picture) + cut + "_" + std::to_string(k) + ".png";
}

/// The menu's button that chooses this size: a card with one, two or three stars.
inline std::string chooserButtonFile(KORVA_PuzzleSize size) {
    return std::string("btn_size_") + nameOf(size) + ".png";
}

/// The star a picture's menu button wears for each size of it that has been completed.
inline constexpr const char* kCompletedStarFile = "menu_star.png";

}  // namespace puzzle_sizes
