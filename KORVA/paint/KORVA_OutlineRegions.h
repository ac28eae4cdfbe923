/** @file KORVA_OutlineRegions.h Every region of an outline picture found in one pass, so that the
 * first touch of a region is a lookup instead of a fill.
 *
 * A region is what KORVA_FloodFill would fill from any of its pixels: the pixels joined through
 * their four neighbours without crossing a line pixel or a pixel of the fill's marker colour (the
 * fill's walls). Each gets a label 1, 2, 3 … in the order the scan meets it (top row first, left to
 * right); walls keep label 0. Beside the labels it keeps each region's bounds and size, and can
 * write a region's coverage mask.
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

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<int32_t> m_labels;
    std::vector<Region> m_regions;  ///< indexed by label; entry 0 unused
};
