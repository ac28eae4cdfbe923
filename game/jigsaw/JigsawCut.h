/** @file JigsawCut.h How a picture is cut for each puzzle size: the grid and the seed of its tabs.
 *
 * Every picture, built in or made at run time, is cut by these rules, so a child's painting plays
 * with the same piece shapes as the pictures that ship. Header only and free of the engine and of
 * cairo: the content generator and the game both include it.
 */
#pragma once

#include "game/content/KORVA_PuzzleSizes.h"

struct JigsawCut {
    int cols = 0;
    int rows = 0;
    unsigned seed = 0;  ///< chooses the tabs' directions and shapes; the same seed, the same cut

    /// Pieces of about the 4:3 picture's own shape: 6, 12 and 24, from a few a three-year-old can
    /// hold to many for an older child. Each size has its own tabs for the same picture seed.
    static JigsawCut forSize(KORVA_PuzzleSize size, unsigned pictureSeed) {
        switch (size) {
            case KORVA_PuzzleSize::Easy:
                return {3, 2, kEasySeedBase + pictureSeed * kSeedStep};
            case KORVA_PuzzleSize::Hard:
                return {6, 4, kHardSeedBase + pictureSeed * kSeedStep};
            case KORVA_PuzzleSize::Normal:
                break;
        }
        return {4, 3, kNormalSeedBase + pictureSeed * kSeedStep};
    }
    /// The cut of a `width` × `height` picture: an upright one has the columns and rows traded, so
    /// its pieces keep about the same shape as a landscape picture's.
    static JigsawCut forPicture(KORVA_PuzzleSize size, unsigned pictureSeed, int width, int height) {
        JigsawCut cut = forSize(size, pictureSeed);
        if (height > width) {
            const int cols = cut.cols;
            cut.cols = cut.rows;
            cut.rows = cols;
        }
        return cut;
    }
    int pieceCount() const { return cols * rows; }

    static constexpr unsigned kEasySeedBase = 500u;
    static constexpr unsigned kNormalSeedBase = 1000u;
    static constexpr unsigned kHardSeedBase = 2000u;
    static constexpr unsigned kSeedStep = 7919u;  ///< a prime, so no two pictures share a cut
};
