/** @file KORVA_PictureFrame.h How large every picture is and how much of the screen it takes on the
 * puzzle and colouring pages, per screen shape.
 *
 * The content generator draws the built-in pictures at this size and writes these scales into
 * their layout files; the game makes a family's picture this size and lays it out with the same
 * scales, so every picture plays alike. Header only and free of the engine: the generator includes
 * it as well.
 */
#pragma once

namespace picture_frame {

inline constexpr int kPictureWidth = 1536;  ///< artwork pixels; the pages scale it to the screen
inline constexpr int kPictureHeight = 1152;

/// Puzzle and colouring scales for the shapes "scala_4_3", "scala_16_10" and "scala_16_9": the
/// puzzle leaves room around the picture for the scattered pieces and the corner buttons, the
/// colouring page room for the pen column.
inline constexpr double kPuzzleScale[3] = {0.70, 0.76, 0.80};
inline constexpr double kPaintScale[3] = {0.80, 0.86, 0.90};
inline constexpr int kPuzzleOffsetY = -2;  ///< percent of the screen height
inline constexpr int kPaintOffsetY = 0;

/// A picture's card on the main menu: a frame round a window the picture shows through.
namespace card {
inline constexpr int kWidth = 480;  ///< pixels of "btn" + n + ".png" and of the family's cards
inline constexpr int kHeight = 400;
inline constexpr int kWindowX = 34;  ///< the window's top-left corner, y down
inline constexpr int kWindowY = 34;
inline constexpr int kWindowWidth = kWidth - 76;
inline constexpr int kWindowHeight = kHeight - 82;
inline constexpr int kWindowRadius = 28;
/// The frame of a family picture's card, its window clear.
inline constexpr const char* kFamilyCardFile = "family_card.png";
inline constexpr const char* kAddFile = "btn_family_add.png";  ///< adds a picture (behind the gate)
inline constexpr const char* kRemoveFile =
    "btn_family_remove.png";  ///< on a card: removes it (behind the gate)
inline constexpr const char* kNextPageFile = "btn_page_next.png";  ///< the menu's next page of pictures
inline constexpr const char* kPreviousPageFile = "btn_page_prev.png";
}  // namespace card

}  // namespace picture_frame
