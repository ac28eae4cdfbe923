/** @file KORVA_PanelStyle.h The measurements the info panel and the more-games panel share, so the
 * two read as one family.
 *
 * Proportions of the panel's background, which follows the screen: a value "OfHeight" or "OfWidth"
 * is a fraction of the background's height or width, positions are fractions from its middle.
 */
#pragma once

namespace panel_style {

constexpr const char* kCellImage = "info_cella.png";       ///< the framed background
constexpr const char* kCloseImage = "info_close_btn.png";  ///< the close button, top right

constexpr float kScreenShare = 0.9f;  ///< of the screen's shorter side
/// On an upright screen the panel grows taller than its picture, up to this share of the screen's
/// height and this many times as tall as its picture's shape would have it: more rows show at once.
constexpr float kUprightHeightShare = 0.8f;
constexpr float kUprightMostStretch = 1.8f;
/// A close button's drawn circle is this share of its picture: the rest is its soft shadow.
constexpr float kCloseDrawnShare = 0.88f;
constexpr float kTextOfHeight = 0.038f;
constexpr float kTitleOfHeight = 0.045f;
constexpr float kMarginOfWidth = 0.02f;  ///< of the scroll width
constexpr float kGapOfTitle = 0.48f;
constexpr float kViewOfWidth = 0.86f;
constexpr float kViewOfHeight = 0.65f;
/// Of the height, from the middle: the picture's inner frame ends just below.
constexpr float kViewBottom = -0.40f;
constexpr float kCloseOfHeight = 0.12f;
constexpr float kCloseX = 0.4f;
constexpr float kCloseY = 0.35f;

}  // namespace panel_style
