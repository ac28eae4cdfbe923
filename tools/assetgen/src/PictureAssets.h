/** @file PictureAssets.h Everything written for one picture number: base image, pieces, layout, outline,
 * button. */
#pragma once

#include "game/content/KORVA_PictureFrame.h"
#include "tools/assetgen/src/Output.h"

namespace assetgen {

constexpr int kPictureButtonWidth =
    picture_frame::card::kWidth;  ///< "btn" + n + ".png": a framed thumbnail card
constexpr int kPictureButtonHeight = picture_frame::card::kHeight;

/// Writes n.png, the pieces and layout file of each puzzle size (KORVA_PictureFiles.h), n_dc.png
/// and btn<n>.png; the outline's seed points go to the check folder as n_dc_seeds.txt. Returns
/// false if a file could not be written.
bool writePictureAssets(int n, const Output& out);

}  // namespace assetgen
