/** @file KORVA_PuzzleSizes.h The three cuts of every picture, and the menu images that choose them.
 *
 * Every picture is cut three ways: a few large pieces for the youngest, the usual cut, and many
 * small pieces. A cut's files are named after its word here (KORVA_PictureFiles.h builds them);
 * the content generator writes them and the puzzle page reads them back. Header only, with no
 * engine or library types, so the generator can include it too.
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

/// The menu's button that chooses this size: a card with one, two or three stars.
inline std::string chooserButtonFile(KORVA_PuzzleSize size) {
    return std::string("btn_size_") + nameOf(size) + ".png";
}

/// The badge a picture's menu button wears for each size of it that has been completed: the size
/// card's own stars in gold on its colour, so the button reads as the card does.
inline std::string completedBadgeFile(KORVA_PuzzleSize size) {
    return std::string("menu_stars_") + nameOf(size) + ".png";
}

}  // namespace puzzle_sizes
