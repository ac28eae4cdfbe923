/** @file ImageDownscale.h A picture made smaller by averaging: every source pixel counts for the
 * share of a destination pixel it covers.
 *
 * Used for pictures kept at the window's size instead of their own (backdrops decoded at 2048x1536
 * for a 1280x720 window): averaging is smoother than the sampler's minification, which reads only
 * the four pixels nearest each screen pixel and so drops most of the picture. Colours are averaged
 * weighted by their alpha, so a transparent pixel lends no colour to its neighbours. Pure: any
 * thread, no GL.
 */
#pragma once

namespace engine {

class Image;

/// Makes `out` a `width`×`height` picture averaged from `source`. False (out untouched) when that size
/// is not positive, larger than the source's either way, or the source's own.
bool downscaleImage(const Image& source, int width, int height, Image& out);

}  // namespace engine
