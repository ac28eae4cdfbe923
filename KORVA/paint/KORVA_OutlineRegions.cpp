/** @file KORVA_OutlineRegions.cpp One scan with a union-find of provisional labels, then a relabelling. */
#include "KORVA/paint/KORVA_OutlineRegions.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "KORVA/paint/KORVA_FloodFill.h"

namespace {

/// The fill's wall rule for 4-byte pixels: its marker colour, or a dark pixel of full alpha.
bool isWall4(const uint8_t* p) {
    const KORVA_FloodFill::color& marker = KORVA_FloodFill::kMarkerColor;
    if (p[0] == marker.r && p[1] == marker.g && p[2] == marker.b) return true;
    KORVA_FloodFill::color c;
    c.r = p[0], c.g = p[1], c.b = p[2], c.a = p[3];
    return KORVA_FloodFill::isBorderColor(c) != 0;
}

bool isWallAny(int32_t x, int32_t row, const uint8_t* data, int32_t width, int32_t height,
               int32_t bytesPerPixel) {
    KORVA_FloodFill::color pixel;
    return KORVA_FloodFill::compareUsingImage(x, row, data, width, height, bytesPerPixel, pixel) ||
           KORVA_FloodFill::compareUsingColor(pixel, KORVA_FloodFill::kMarkerColor);
}

/// Provisional labels joined as the scan finds them touching; find() halves paths as it goes.
class Joins {
public:
    int32_t make() {
        m_parent.push_back(static_cast<int32_t>(m_parent.size()));
        return m_parent.back();
    }
    int32_t find(int32_t a) {
        while (m_parent[a] != a) {
            m_parent[a] = m_parent[m_parent[a]];
            a = m_parent[a];
        }
        return a;
    }
    void join(int32_t a, int32_t b) {
        a = find(a), b = find(b);
        if (a != b) m_parent[std::max(a, b)] = std::min(a, b);  // the earlier label stays the root
    }
    size_t size() const { return m_parent.size(); }

private:
    std::vector<int32_t> m_parent{0};  // label 0 is the walls'
};

}  // namespace

std::unique_ptr<KORVA_OutlineRegions> KORVA_OutlineRegions::find(int32_t width, int32_t height,
                                                                 int32_t bytesPerPixel, const uint8_t* data) {
    if (data == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3) return nullptr;
    std::unique_ptr<KORVA_OutlineRegions> found(new KORVA_OutlineRegions());
    found->m_width = width;
    found->m_height = height;
    std::vector<int32_t>& labels = found->m_labels;
    labels.assign(static_cast<size_t>(width) * height, 0);

    Joins joins;
    for (int32_t row = 0; row < height; ++row) {
        int32_t* here = &labels[static_cast<size_t>(row) * width];
        const int32_t* above = row > 0 ? here - width : nullptr;
        const uint8_t* pixel = data + static_cast<size_t>(row) * width * bytesPerPixel;
        int32_t left = 0;
        for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel) {
            const bool wall =
                bytesPerPixel == 4 ? isWall4(pixel) : isWallAny(x, row, data, width, height, bytesPerPixel);
            if (wall) {
                left = 0;
                continue;
            }
            const int32_t up = above != nullptr ? above[x] : 0;
            int32_t label = left != 0 ? left : up;
            if (label == 0)
                label = joins.make();
            else if (left != 0 && up != 0 && left != up)
                joins.join(left, up);
            here[x] = label;
            left = label;
        }
    }

    // Final labels in the order the scan first met each region: a root is met before its members.
    std::vector<int32_t> final(joins.size(), 0);
    int32_t next = 0;
    for (size_t provisional = 1; provisional < joins.size(); ++provisional) {
        const int32_t root = joins.find(static_cast<int32_t>(provisional));
        if (root == static_cast<int32_t>(provisional))
            final[provisional] = ++next;
        else
            final[provisional] = final[root];
    }
    found->m_regions.assign(static_cast<size_t>(next) + 1, Region());
    for (Region& r : found->m_regions) r.minX = width, r.minRow = height;
    for (int32_t row = 0; row < height; ++row) {
        int32_t* ids = &labels[static_cast<size_t>(row) * width];
        for (int32_t x = 0; x < width; ++x) {
            if (ids[x] == 0) continue;
            const int32_t label = final[ids[x]];
            ids[x] = label;
            Region& r = found->m_regions[label];
            r.minX = std::min(r.minX, x), r.maxX = std::max(r.maxX, x);
            r.minRow = std::min(r.minRow, row), r.maxRow = std::max(r.maxRow, row);
            ++r.pixels;
        }
    }
    return found;
}

int32_t KORVA_OutlineRegions::labelAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= m_width || row >= m_height || m_labels.empty()) return 0;
    return m_labels[static_cast<size_t>(row) * m_width + column];
}

std::vector<uint8_t> KORVA_OutlineRegions::coverage(int32_t label, bool inverted) const {
    if (label <= 0 || label > regionCount() || m_labels.empty()) return {};
    const Region& r = m_regions[static_cast<size_t>(label)];
    const uint8_t inside = inverted ? 0 : 255;
    const uint8_t outside = inverted ? 255 : 0;
    std::vector<uint8_t> mask(static_cast<size_t>(r.boxPixels()));
    uint8_t* out = mask.data();
    for (int32_t row = r.minRow; row <= r.maxRow; ++row) {
        const int32_t* ids = &m_labels[static_cast<size_t>(row) * m_width + r.minX];
        for (int32_t x = 0; x < r.width(); ++x) *out++ = ids[x] == label ? inside : outside;
    }
    return mask;
}
