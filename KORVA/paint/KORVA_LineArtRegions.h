/** @file KORVA_LineArtRegions.h The regions of a line drawing nobody here drew: grey or soft lines,
 * small gaps, white paper.
 *
 * The built-in outlines have hard black lines and closed shapes, and KORVA_OutlineRegions reads
 * them exactly. A drawing from outside has lines of any dark tone with anti-aliased edges, and
 * strokes that stop a pixel or few short of meeting. Here:
 * - a line is any pixel at least kLineDarkness dark over white paper (not only near-black opaque);
 * - a gap up to kGapPixels wide is closed: the lines are grown by a disc while the regions are
 *   found, so a stroke begun on one side cannot get through to the other;
 * - every pixel then joins the region nearest to it without crossing a line (the grown band, the
 *   soft edge of a line), and last the lines themselves are shared out between the regions they
 *   part, so colour reaches under the whole soft edge and no pale halo is left.
 * Every pixel ends in a region; a shape too small to survive the closing keeps a region of its own.
 *
 * Plain data: find() may run on any thread, as the canvas runs it on the background worker.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "KORVA/paint/KORVA_OutlineRegions.h"

class KORVA_LineArtRegions final {
public:
    /// Darkness (0 paper … 255 black, alpha taken over white) from which a pixel is a line's core:
    /// a light pencil grey, well above the grain of a scanned or photographed page.
    static constexpr int kLineDarkness = 80;
    /// The widest gap between two drawn line ends that still parts two regions, in pixels.
    static constexpr int kGapPixels = 4;
    /// The lines grow by this many pixels while regions are found: the soft ends of a stroke are
    /// lighter than a line's core, so a drawn gap of kGapPixels is up to two pixels wider there.
    static constexpr int kClosingRadius = kGapPixels / 2 + 1;
    /// A place left open by the closing smaller than this is a speck, not a region's heart.
    static constexpr int kMinSeedPixels = 4;

    /// The regions of `data` (top row first, R, G, B[, A] per pixel). nullptr for no pixels, an
    /// empty size, more than 2^31 - 1 pixels or fewer than 3 bytes per pixel. A picture with no
    /// paper at all has no region: all of it is wall.
    static std::unique_ptr<KORVA_OutlineRegions> find(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                      const uint8_t* data);

    KORVA_LineArtRegions() = delete;
};
