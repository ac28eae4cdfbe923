/** @file Interpolate.h Blends between start and end values that land exactly on the end at t = 1.
 *
 * a + (b - a) * 1 is not always b in floating point; finished actions must leave exact end values.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

inline float interpolate(float a, float b, float t) {
    return t == 1.0f ? b : a + (b - a) * t;
}

inline Vec2 interpolate(const Vec2& a, const Vec2& b, float t) {
    return {interpolate(a.x, b.x, t), interpolate(a.y, b.y, t)};
}

/// Rounded and held inside 0..255: easings overshoot, colour channels cannot.
inline uint8_t interpolateChannel(int a, int b, float t) {
    const float v = t == 1.0f ? static_cast<float>(b) : static_cast<float>(a) + static_cast<float>(b - a) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace engine
