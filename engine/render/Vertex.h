/** @file Vertex.h The vertex every batched draw uses: position in points, colour, texture coordinate. */
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

/// 20 bytes. The colour is premultiplied by its alpha when the blend function expects it.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

}  // namespace engine
