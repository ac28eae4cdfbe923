/** @file Easing.cpp */
#include "engine/action/Easing.h"

#include <cmath>

#include "engine/base/Geometry.h"

namespace engine {
namespace easing {
namespace {
/// How fast the elastic swing dies away: amplitude 2^(-kElasticDecay * t).
constexpr float kElasticDecay = 10.0f;
/// The bounce curve: four parabolas over 1/2.75-wide slices of time, each lower than the last.
constexpr float kBounceSlices = 2.75f;
// Equals kBounceSlices squared, so the first parabola reaches exactly 1 at t = 1 / 2.75.
constexpr float kBounceCurvature = 7.5625f;

// Exact comparison on purpose: the curves return t itself at the ends, because rounding in kPi, or
// pow(0, 0) = 1, would miss the promised 0 and 1.
bool isEnd(float t) {
    return t == 0.0f || t == 1.0f;
}
}  // namespace

float powerIn(float t, float rate) {
    return isEnd(t) ? t : std::pow(t, rate);
}

float powerOut(float t, float rate) {
    return isEnd(t) ? t : 1.0f - std::pow(1.0f - t, rate);
}

// At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves meet at 0.5.
float powerInOut(float t, float rate) {
    if (isEnd(t)) return t;
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

float sineIn(float t) {
    return isEnd(t) ? t : 1.0f - std::cos(t * kPi * 0.5f);
}
float sineOut(float t) {
    return isEnd(t) ? t : std::sin(t * kPi * 0.5f);
}
float sineInOut(float t) {
    return isEnd(t) ? t : -0.5f * (std::cos(kPi * t) - 1.0f);
}

// A period of zero or less falls back to linear and avoids the division by zero. Near t = 1 a
// swing of about 2^-10 can remain, which the end check removes.
float elasticOut(float t, float period) {
    if (isEnd(t) || period <= 0.0f) return t;
    const float shift = period / 4.0f;  // the swing starts at its crest
    return std::pow(2.0f, -kElasticDecay * t) * std::sin((t - shift) * 2.0f * kPi / period) + 1.0f;
}

float elasticIn(float t, float period) {
    return isEnd(t) ? t : 1.0f - elasticOut(1.0f - t, period);
}

// Each later slice shifts t to its own centre, and its offset is the lowest point there. In the
// second, the edges lie 0.5 / 2.75 from the centre, adding 0.25 to 0.75, so neighbouring slices
// join at 1.
float bounceOut(float t) {
    if (isEnd(t)) return t;
    if (t < 1.0f / kBounceSlices) return kBounceCurvature * t * t;
    if (t < 2.0f / kBounceSlices) {
        t -= 1.5f / kBounceSlices;
        return kBounceCurvature * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSlices) {
        t -= 2.25f / kBounceSlices;
        return kBounceCurvature * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSlices;
    return kBounceCurvature * t * t + 0.984375f;
}

float bounceIn(float t) {
    return isEnd(t) ? t : 1.0f - bounceOut(1.0f - t);
}

// Each half is rescaled to a full 0..1 run: t = 0.25 becomes bounceIn(0.5) = 0.234375, halved to
// about 0.117.
float bounceInOut(float t) {
    if (isEnd(t)) return t;
    if (t < 0.5f) return 0.5f * bounceIn(t * 2.0f);
    return 0.5f * bounceOut(t * 2.0f - 1.0f) + 0.5f;
}

}  // namespace easing
}  // namespace engine
