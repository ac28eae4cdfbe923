/** @file TestImages.h Small pictures made in memory for drawing tests. Main thread, engine started. */
#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

namespace moonfable::test {

/// `width`×`height` pixels of `color`; autoreleased.
engine::Image* solidImage(const engine::Color4B& color, int width, int height);
/// Pixel (x, y), y counted from the top row, is `paint(x, y)`; autoreleased.
engine::Image* paintedImage(int width, int height, const std::function<engine::Color4B(int x, int y)>& paint);
/// An uncached texture of the image with nearest filtering, so edges land on exact pixels; autoreleased.
engine::Texture2D* exactTexture(const engine::Image* image);

}  // namespace moonfable::test
