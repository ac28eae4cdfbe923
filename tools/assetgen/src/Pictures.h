/** @file Pictures.h The puzzle and colouring pictures: one drawing routine per picture number. */
#pragma once

#include "game/content/KORVA_PictureFrame.h"
#include "tools/assetgen/src/Painter.h"

namespace assetgen {

constexpr int kPictureCount = 8;
constexpr int kPictureWidth = picture_frame::kPictureWidth;
constexpr int kPictureHeight = picture_frame::kPictureHeight;
constexpr double kPictureLine = 7.0;  ///< outline width: thick enough for small fingers and closed regions

/// Draws picture n (0 <= n < kPictureCount) over the whole kPictureWidth x kPictureHeight area.
void drawPicture(int n, Painter& p);

}  // namespace assetgen
