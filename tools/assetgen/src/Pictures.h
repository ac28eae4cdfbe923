/** @file Pictures.h The puzzle and colouring pictures: one drawing routine per picture number. */
#pragma once

#include "tools/assetgen/src/Painter.h"

namespace assetgen {

constexpr int kPictureCount = 8;
constexpr int kPictureWidth = 1536;  ///< artwork pixels; the pages scale it to the screen
constexpr int kPictureHeight = 1152;
constexpr double kPictureLine = 7.0;  ///< outline width: thick enough for small fingers and closed regions

/// Draws picture n (0 <= n < kPictureCount) over the whole kPictureWidth x kPictureHeight area.
void drawPicture(int n, Painter& p);

}  // namespace assetgen
