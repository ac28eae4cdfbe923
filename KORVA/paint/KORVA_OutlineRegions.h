/** @file KORVA_OutlineRegions.h Every region of an outline picture found in one pass, so that the
 * first touch of a region is a lookup instead of a fill.
 *
 * This file states what a line is: a pixel of full alpha whose R, G and B are all kLineMaxComponent
 * or less. A region is what KORVA_FloodFill would fill from any of its pixels: the pixels joined
 * through their four neighbours without crossing a line pixel or a pixel of the fill's marker colour
 * (the fill's walls). Each gets a label 1, 2, 3 … in the order the scan meets it (top row first, left
 * to right); walls keep label 0. Beside the labels it keeps each region's bounds and size, and can
 * write a region's coverage mask. Regions found by another rule (KORVA_LineArtRegions) are taken in
 * as labels through fromLabels().
 *
 * Plain data with no engine object in it: find() and coverage() may run on any thread, which is
 * why the colouring canvas runs them on the background worker while the page makes its entrance.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class KORVA_OutlineRegions {
public:
    /// Line pixels are drawn this dark or darker in each of R, G and B (anti-aliasing stays above it).
    static constexpr int32_t kLineMaxComponent = 10;
    /// Only fully opaque dark pixels are lines: a transparent pixel says nothing about its colour.
    static constexpr int32_t kLineAlpha = 255;
    /// The fill marks what it has filled pure red; a pixel of exactly this RGB is a wall too.
    static constexpr int32_t kMarkerRed = 255, kMarkerGreen = 0, kMarkerBlue = 0;

    /// Whether a pixel (R, G, B[, A]) is a wall: a line pixel or one of the marker colour. Pixels
    /// without alpha count as opaque.
    static bool isWall(const uint8_t* pixel, int32_t bytesPerPixel);

    struct Region {
        int32_t minX = 0, maxX = -1, minRow = 0, maxRow = -1;  ///< columns, and rows from the top
        int64_t pixels = 0;
        int32_t width() const { return maxX + 1 - minX; }
        int32_t height() const { return maxRow + 1 - minRow; }
        int64_t boxPixels() const { return static_cast<int64_t>(width()) * height(); }
    };

    /// Labels the regions of `data` (top row first, R, G, B[, A] per pixel, as the fill reads it).
    /// nullptr for no pixels, an empty size or fewer than 3 bytes per pixel.
    static std::unique_ptr<KORVA_OutlineRegions> find(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                      const uint8_t* data);

    /// Regions given as labels, row by row: 0 for a wall, else 1 … the highest label. nullptr when
    /// the size is empty or does not match `labels`.
    static std::unique_ptr<KORVA_OutlineRegions> fromLabels(int32_t width, int32_t height,
                                                            std::vector<int32_t> labels);

    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t regionCount() const { return static_cast<int32_t>(m_regions.size()) - 1; }
    /// Label of a pixel; 0 for a wall, and for a place outside the picture.
    int32_t labelAt(int32_t column, int32_t row) const;
    const Region& region(int32_t label) const { return m_regions.at(static_cast<size_t>(label)); }
    /// One byte a pixel over the region's bounds, its top row first: 255 inside the region and 0
    /// elsewhere, or the reverse when `inverted`. Empty for an unknown label.
    std::vector<uint8_t> coverage(int32_t label, bool inverted) const;

    /// The labels, row by row; handed over to the fill's area table, which then owns them.
    std::vector<int32_t> takeLabels() { return std::move(m_labels); }

private:
    KORVA_OutlineRegions() = default;
    /// Fills in each region's bounds and size from the labels (final, 1 … count; a higher label
    /// met on the way grows the table to it).
    void measure(int32_t count);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<int32_t> m_labels;
    std::vector<Region> m_regions;  ///< indexed by label; entry 0 unused
};
