/** @file KORVA_PuzzleScenery.h Where the puzzle page's scenery stands on each of its backdrops.
 *
 * The puzzle backdrop is stretched over the screen and its monsters stand on spots drawn into it
 * (the moon's glow, the house's hill, the tree's hollow, the pumpkin's patch): the content generator
 * draws around these spots and the page places the scenery on them, so the two cannot disagree.
 * Points are pixels of the backdrop, y up from its bottom-left corner. Header only and free of the
 * engine: the generator includes it as well.
 */
#pragma once

namespace puzzle_scenery {

struct Spot {
    float x, y;
};

struct Spots {
    int width, height;  ///< the backdrop's pixels
    Spot moon;          ///< the moon sprite, a child of the backdrop
    Spot house;         ///< the house sprite, a child of the backdrop
    Spot witch;         ///< the witch's home
    float cloudY;       ///< the clouds' height; they stand in the middle of the screen
    Spot bats;
    Spot windows;   ///< the house's window, a child of the backdrop
    Spot spider;    ///< hanging from its branch or web
    Spot cuckoo;    ///< the tree's hollow, a child of the backdrop
    Spot corner;    ///< the pumpkin or the hand
    Spot lollipop;  ///< on its patch
};

/// "bg_puzzle.jpg": the night around a picture on a landscape screen.
constexpr Spots kLandscape{1024,      640,        {165, 550}, {209, 391}, {178, 573}, 563.0f,
                           {80, 509}, {245, 372}, {780, 590}, {904, 426}, {100, 220}, {957, 147}};
/// "bg_puzzle_9_16.jpg": the sky above a board across an upright screen, the ground below it.
constexpr Spots kUpright{640,         1136,       {150, 1010}, {190, 230}, {430, 985}, 905.0f,
                         {300, 1075}, {226, 211}, {575, 1000}, {548, 176}, {80, 120},  {410, 62}};

}  // namespace puzzle_scenery
