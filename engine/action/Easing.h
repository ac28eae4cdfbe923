/** @file Easing.h The easing curves: maps of progress 0..1 onto eased progress, exactly 0 at 0 and 1 at 1.
 *
 * Plain functions so that curves can be tested and reused without an action around them.
 */
#pragma once

namespace engine {
namespace easing {

float powerIn(float t, float rate);   ///< t^rate
float powerOut(float t, float rate);  ///< the mirror of powerIn: 1 - (1 - t)^rate
/// powerIn for the first half, powerOut for the second; rate 1 is linear
float powerInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float elasticIn(float t, float period);   ///< swings below 0 before it starts; period in units of t
float elasticOut(float t, float period);  ///< overshoots 1 and settles
float bounceIn(float t);
float bounceOut(float t);  ///< drops onto 1 and bounces on it, lower each time
float bounceInOut(float t);

}  // namespace easing
}  // namespace engine
