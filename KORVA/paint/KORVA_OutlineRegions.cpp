/** @file KORVA_OutlineRegions.cpp One scan with a union-find of provisional labels, then a relabelling. */
#include "KORVA/paint/KORVA_OutlineRegions.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

/// Provisional labels joined as the scan finds them touching; find() halves paths as it goes.
class Joins {
public:
    // The new label is the table's old size, so the first call gives 1 and each label starts as
    // its own root.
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
    // Hanging the later root under the earlier one means that no parent is higher than its child.
    // The relabelling in KORVA_OutlineRegions::find() relies on this order.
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
    // isWall() reads three components of each pixel, hence the lower limit of 3.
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
        // Cleared for each row, so the last pixel of one row is not taken for the left neighbour
        // of the next row's first pixel.
        int32_t left = 0;
        for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel) {
            if (isWall(pixel, bytesPerPixel)) {
                left = 0;
                continue;
            }
            const int32_t up = above != nullptr ? above[x] : 0;
            // Where two arms meet, the pixel takes the left label and the labels are joined. With
            // open pixels at both ends of a three-pixel row and a wall between, the labels are 1 0
            // 2. An open row below becomes 1 1 1, and its last pixel joins 2 to 1. The pixel above
            // keeps 2 until the relabelling.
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
        // A root is never higher than its members, so final[root] is already set when a member
        // asks for it. With labels 1, 2, 3 and 2 joined to 1, the table becomes 0, 1, 1, 2, which
        // leaves no gap in the numbering.
        const int32_t root = joins.find(static_cast<int32_t>(provisional));
        if (root == static_cast<int32_t>(provisional))
            final[provisional] = ++next;
        else
            final[provisional] = final[root];
    }
    // Entry 0 of the table was never changed, so walls stay 0.
    for (int32_t& label : labels) label = final[label];
    found->measure(next);
    return found;
}

std::unique_ptr<KORVA_OutlineRegions> KORVA_OutlineRegions::fromLabels(int32_t width, int32_t height,
                                                                       std::vector<int32_t> labels) {
    if (width <= 0 || height <= 0 || labels.size() != static_cast<size_t>(width) * height) return nullptr;
    std::unique_ptr<KORVA_OutlineRegions> given(new KORVA_OutlineRegions());
    given->m_width = width;
    given->m_height = height;
    given->m_labels = std::move(labels);
    given->measure(0);  // the table grows to the highest label as the pass meets it
    return given;
}

void KORVA_OutlineRegions::measure(int32_t count) {
    // Bounds start inside out (minimum at the picture's size, maximum at -1) so that the first run
    // sets all four. A label number skipped in the input of fromLabels() keeps these bounds and 0
    // pixels.
    Region none;
    none.minX = m_width, none.minRow = m_height;
    m_regions.assign(static_cast<size_t>(count) + 1, none);
    // A run of one label at a time: a region's pixels lie in long runs, and one update a run keeps
    // this pass a small part of the fill's time.
    for (int32_t row = 0; row < m_height; ++row) {
        const int32_t* ids = &m_labels[static_cast<size_t>(row) * m_width];
        for (int32_t x = 0; x < m_width;) {
            const int32_t label = ids[x];
            const int32_t start = x;
            // x stops one past the run, which therefore covers start to x - 1. For ids 2 2 2 0 it
            // stops at 3, giving a maxX of 2 and 3 pixels.
            while (++x < m_width && ids[x] == label) {
            }
            if (label <= 0) continue;
            if (static_cast<size_t>(label) >= m_regions.size())
                m_regions.resize(static_cast<size_t>(label) + 1, none);
            // Taken after the resize, which may move the table and would leave an earlier
            // reference dangling.
            Region& r = m_regions[static_cast<size_t>(label)];
            r.minX = std::min(r.minX, start), r.maxX = std::max(r.maxX, x - 1);
            r.minRow = std::min(r.minRow, row), r.maxRow = std::max(r.maxRow, row);
            r.pixels += x - start;
        }
    }
}

// The marker colour is compared without alpha, so even a transparent pure red pixel is a wall. For
// lines alpha counts: 10, 10, 10 at alpha 255 is a wall, while 11, 0, 0 at 255 or 0, 0, 0 at 254
// is not.
bool KORVA_OutlineRegions::isWall(const uint8_t* p, int32_t bytesPerPixel) {
    if (p[0] == kMarkerRed && p[1] == kMarkerGreen && p[2] == kMarkerBlue) return true;
    const int32_t alpha = bytesPerPixel == 4 ? p[3] : kLineAlpha;
    return alpha >= kLineAlpha && p[0] <= kLineMaxComponent && p[1] <= kLineMaxComponent &&
           p[2] <= kLineMaxComponent;
}

int32_t KORVA_OutlineRegions::labelAt(int32_t column, int32_t row) const {
    // The labels are empty once takeLabels() has handed them over, although the size remains, so
    // the bounds test alone would not prevent a read past the end.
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
        // Other regions inside the box count as outside, just as walls do. For label 1, ids 1 2 0
        // give 255 0 0, or 0 255 255 when inverted.
        for (int32_t x = 0; x < r.width(); ++x) *out++ = ids[x] == label ? inside : outside;
    }
    return mask;
}
