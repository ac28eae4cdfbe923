/** @file PuzzleProgress.h The puzzle size the child chose and the sizes of each picture completed.
 *
 * Both are kept in the settings store (KORVA_SettingsKeys.h) and flushed with every change, so a
 * finished puzzle keeps its star across launches until the info panel's reset clears it. The menu
 * decorates each picture button with one star per size completed. Main thread only.
 */
#pragma once

#include <vector>

#include "game/content/KORVA_PuzzleSizes.h"

class KORVA_Button;

class PuzzleProgress final {
public:
    static constexpr int kStarsTag = 7311;  ///< the star row on a picture button

    static KORVA_PuzzleSize chosenSize();  ///< the usual cut until a size is chosen
    static void chooseSize(KORVA_PuzzleSize size);

    static bool isCompleted(int picture, KORVA_PuzzleSize size);
    static int completedCount(int picture);  ///< 0 to 3: how many sizes of it were completed
    static void markCompleted(int picture, KORVA_PuzzleSize size);
    static void clear(const std::vector<int>& pictures);  ///< forgets every size of these pictures

    /// Puts one star per completed size along the bottom edge of `button` (replacing the row it
    /// had); a picture never completed gets none. Nothing when the star image is missing.
    static void decoratePictureButton(KORVA_Button* button, int picture);

    PuzzleProgress() = delete;
};
