/** @file PuzzleProgress.h The puzzle size the child chose, the sizes of each picture completed, and
 * the pieces placed of a puzzle left half-done.
 *
 * All are kept in the settings store (KORVA_SettingsKeys.h) and flushed with every change, so a
 * finished puzzle keeps its badge across launches until the info panel's reset clears it, and a
 * half-done one keeps its placed pieces (per picture and size) however the page was left, a closed
 * window or tab included, until it is finished. The menu decorates each picture button with one
 * badge per size completed, carrying that size card's own stars. Main thread only.
 */
#pragma once

#include <vector>

#include "game/content/KORVA_PuzzleSizes.h"

class KORVA_Button;

class PuzzleProgress final {
public:
    static constexpr int kStarsTag = 7311;  ///< the row of badges on a picture button

    static KORVA_PuzzleSize chosenSize();  ///< the usual cut until a size is chosen
    static void chooseSize(KORVA_PuzzleSize size);

    static bool isCompleted(int picture, KORVA_PuzzleSize size);
    static int completedCount(int picture);  ///< 0 to 3: how many sizes of it were completed
    static void markCompleted(int picture, KORVA_PuzzleSize size);
    /// Forgets every size of these pictures, stars and half-done puzzles alike.
    static void clear(const std::vector<int>& pictures);

    /// Which of the `pieceCount` pieces of picture `picture` cut `size` were left in their places,
    /// in layout order; empty when none were, or when the record does not fit this cut (another piece
    /// count, or every piece placed: a finished puzzle is not kept).
    static std::vector<bool> placedPieces(int picture, KORVA_PuzzleSize size, size_t pieceCount);
    /// Keeps `placed` (one flag a piece) for the puzzle; no piece placed forgets it.
    static void keepPlaced(int picture, KORVA_PuzzleSize size, const std::vector<bool>& placed);
    static void forgetPlaced(int picture, KORVA_PuzzleSize size);  ///< the puzzle was finished

    /// Puts one badge per completed size, in size order, along the bottom edge of `button`
    /// (replacing the row it had); a picture never completed gets none. Nothing when a badge image
    /// is missing.
    static void decoratePictureButton(KORVA_Button* button, int picture);

    PuzzleProgress() = delete;
};
