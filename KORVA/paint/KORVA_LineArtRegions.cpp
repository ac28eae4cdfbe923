/** @file KORVA_LineArtRegions.cpp Lines by darkness, gaps closed by growing them, regions grown back.
 *
 * Speed: the fill runs when a colouring page opens, so it must stay close to the built-in rule's
 * time. The lines and their closing are bit maps, 64 pixels a word, grown by shifts; the hearts are
 * labelled as runs of a row, not pixel by pixel; and the growth back visits only the pixels off the
 * hearts (the lines and the band round them), never the whole picture again.
 */
#include "KORVA/paint/KORVA_LineArtRegions.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

/// Luminance weights of R, G and B, out of 256.
constexpr int32_t kRedWeight = 77, kGreenWeight = 150, kBlueWeight = 29;
/// darkness = (255 - luminance) · alpha / 255, compared with kLineDarkness without the division.
constexpr int32_t kDarkThreshold = KORVA_LineArtRegions::kLineDarkness * 255;
constexpr int32_t kRadius = KORVA_LineArtRegions::kClosingRadius;
constexpr int32_t kWordBits = 64;
static_assert(kRadius < kWordBits, "a row is grown by shifts within a word and its neighbours");

/// One bit a pixel, row by row, each row a whole number of words (the bits past the width are 0).
class BitPlane {
public:
    BitPlane(int32_t width, int32_t height)
        : m_width(width),
          m_words((width + kWordBits - 1) / kWordBits),
          m_bits(static_cast<size_t>(m_words) * height) {}
    int32_t words() const { return m_words; }
    uint64_t* row(int32_t r) { return m_bits.data() + static_cast<size_t>(r) * m_words; }
    const uint64_t* row(int32_t r) const { return m_bits.data() + static_cast<size_t>(r) * m_words; }
    /// The bits of the last word of a row that lie inside the picture.
    uint64_t lastWordMask() const {
        const int32_t used = m_width - (m_words - 1) * kWordBits;
        return used == kWordBits ? ~uint64_t{0} : (uint64_t{1} << used) - 1;
    }

private:
    int32_t m_width;
    int32_t m_words;
    std::vector<uint64_t> m_bits;
};

/// The lines' cores: pixels at least kLineDarkness dark over white paper (a transparent pixel is
/// paper; pixels without alpha, as every pixel of other than four bytes, are opaque).
BitPlane coresOf(int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* data) {
    BitPlane core(width, height);
    const bool hasAlpha = bytesPerPixel == 4;
    const uint8_t* p = data;
    for (int32_t row = 0; row < height; ++row) {
        uint64_t* out = core.row(row);
        for (int32_t w = 0; w < core.words(); ++w) {
            const int32_t n = std::min(kWordBits, width - w * kWordBits);
            uint64_t bits = 0;
            for (int32_t b = 0; b < n; ++b, p += bytesPerPixel) {
                const int32_t alpha = hasAlpha ? p[3] : 255;
                if (alpha == 0 || (p[0] & p[1] & p[2]) == 255) continue;  // paper, most of a page
                const int32_t luminance = (kRedWeight * p[0] + kGreenWeight * p[1] + kBlueWeight * p[2]) >> 8;
                bits |= static_cast<uint64_t>((255 - luminance) * alpha >= kDarkThreshold) << b;
            }
            out[w] = bits;
        }
    }
    return core;
}

/// `in` grown by `reach` pixels to the left and right, into `out` (rows of `words` words).
void growAlongRow(const uint64_t* in, uint64_t* out, int32_t words, int32_t reach) {
    for (int32_t w = 0; w < words; ++w) {
        const uint64_t before = w > 0 ? in[w - 1] : 0;  // pixels to the left of this word
        const uint64_t after = w + 1 < words ? in[w + 1] : 0;
        uint64_t grown = in[w];
        for (int32_t s = 1; s <= reach; ++s)
            grown |= in[w] << s | before >> (kWordBits - s) | in[w] >> s | after << (kWordBits - s);
        out[w] = grown;
    }
}

/// The lines grown by a disc of kRadius: a gap up to twice that between two line cores is shut.
/// The disc is, row by row, the reach along a row at each distance up or down.
BitPlane grownLines(const BitPlane& core, int32_t width, int32_t height) {
    int32_t reachAt[kRadius + 1];
    for (int32_t dy = 0; dy <= kRadius; ++dy) {
        int32_t reach = 0;
        while ((reach + 1) * (reach + 1) + dy * dy <= kRadius * kRadius) ++reach;
        reachAt[dy] = reach;
    }
    // The cores grown along their rows by each reach the disc has.
    std::vector<BitPlane> along;
    for (int32_t reach = 0; reach <= kRadius; ++reach) {
        along.emplace_back(width, height);
        for (int32_t row = 0; row < height; ++row)
            growAlongRow(core.row(row), along.back().row(row), core.words(), reach);
    }
    BitPlane grown(width, height);
    const uint64_t last = grown.lastWordMask();
    for (int32_t row = 0; row < height; ++row) {
        uint64_t* out = grown.row(row);
        for (int32_t dy = -kRadius; dy <= kRadius; ++dy) {
            const int32_t from = row + dy;
            if (from < 0 || from >= height) continue;
            const uint64_t* in = along[static_cast<size_t>(reachAt[dy < 0 ? -dy : dy])].row(from);
            for (int32_t w = 0; w < grown.words(); ++w) out[w] |= in[w];
        }
        out[grown.words() - 1] &= last;
    }
    return grown;
}

/// The first pixel at or after `x` whose bit is `value`; `width` when there is none.
int32_t nextWith(const uint64_t* bits, int32_t words, int32_t width, int32_t x, bool value) {
    if (x >= width) return width;
    int32_t w = x / kWordBits;
    const uint64_t flip = value ? 0 : ~uint64_t{0};
    uint64_t word = (bits[w] ^ flip) & (~uint64_t{0} << (x % kWordBits));
    while (word == 0) {
        if (++w == words) return width;
        word = bits[w] ^ flip;
    }
    return std::min(width, w * kWordBits + __builtin_ctzll(word));
}

/// One run of heart pixels in a row, [start, end), with its label.
struct Run {
    int32_t start, end, label;
};

/// Provisional labels joined as the scan finds them touching; find() halves paths as it goes.
class Joins {
public:
    int32_t make() {
        m_parent.push_back(static_cast<int32_t>(m_parent.size()));
        return m_parent.back();
    }
    int32_t find(int32_t a) {
        while (m_parent[a] != a) a = m_parent[a] = m_parent[m_parent[a]];
        return a;
    }
    void join(int32_t a, int32_t b) {
        a = find(a), b = find(b);
        if (a != b) m_parent[std::max(a, b)] = std::min(a, b);  // the earlier label stays the root
    }
    /// Final labels 1, 2 … in the order the scan first met each group; index 0 stays 0.
    std::vector<int32_t> finalLabels(int32_t& count) {
        std::vector<int32_t> final(m_parent.size(), 0);
        count = 0;
        for (size_t provisional = 1; provisional < m_parent.size(); ++provisional) {
            const int32_t root = find(static_cast<int32_t>(provisional));
            final[provisional] = root == static_cast<int32_t>(provisional) ? ++count : final[root];
        }
        return final;
    }

private:
    std::vector<int32_t> m_parent{0};
};

/// The hearts of the regions, the runs the grown lines leave open in each row (rows
/// rowStart[row] … rowStart[row + 1] of `runs`), labelled 1, 2 … with the runs of neighbouring rows
/// that share a column joined. Returns the number of hearts.
int32_t labelHearts(const BitPlane& grown, int32_t width, int32_t height, std::vector<Run>& runs,
                    std::vector<size_t>& rowStart) {
    Joins joins;
    rowStart.assign(static_cast<size_t>(height) + 1, 0);
    for (int32_t row = 0; row < height; ++row) {
        const uint64_t* bits = grown.row(row);
        const size_t aboveEnd = runs.size();
        size_t above = row > 0 ? rowStart[static_cast<size_t>(row) - 1] : aboveEnd;
        rowStart[static_cast<size_t>(row)] = aboveEnd;
        for (int32_t x = nextWith(bits, grown.words(), width, 0, false); x < width;) {
            const int32_t end = nextWith(bits, grown.words(), width, x, true);
            while (above < aboveEnd && runs[above].end <= x) ++above;
            int32_t label = 0;
            for (size_t a = above; a < aboveEnd && runs[a].start < end; ++a) {
                if (label == 0)
                    label = runs[a].label;
                else
                    joins.join(label, runs[a].label);
            }
            runs.push_back({x, end, label != 0 ? label : joins.make()});
            x = nextWith(bits, grown.words(), width, end, false);
        }
    }
    rowStart[static_cast<size_t>(height)] = runs.size();
    int32_t count = 0;
    const std::vector<int32_t> final = joins.finalLabels(count);
    for (Run& run : runs) run.label = final[static_cast<size_t>(run.label)];
    return count;
}

/// Drops the hearts smaller than kMinSeedPixels (specks) and numbers the rest 1, 2 … in order.
/// Returns how many are kept.
int32_t dropSpecks(std::vector<Run>& runs, int32_t hearts) {
    std::vector<int64_t> sizes(static_cast<size_t>(hearts) + 1, 0);
    for (const Run& run : runs) sizes[static_cast<size_t>(run.label)] += run.end - run.start;
    std::vector<int32_t> kept(static_cast<size_t>(hearts) + 1, 0);
    int32_t count = 0;
    for (int32_t label = 1; label <= hearts; ++label)
        kept[static_cast<size_t>(label)] =
            sizes[static_cast<size_t>(label)] >= KORVA_LineArtRegions::kMinSeedPixels ? ++count : 0;
    for (Run& run : runs) run.label = kept[static_cast<size_t>(run.label)];
    return count;
}

/// While the regions grow back, a line core's pixel holds this in place of a label.
constexpr int32_t kCore = -1;

/// A pixel off the hearts: its index row by row, and its column.
struct At {
    int32_t index, x;
};

/// The pixels of a row off the kept hearts, [start, end): the lines, the band the closing took and
/// the specks.
struct Gap {
    int32_t row, start, end;
};

/// Grows labelled pixels over unlabelled ones, one ring a round: each pixel joins the region that
/// reaches it first.
class RingGrowth {
public:
    RingGrowth(std::vector<int32_t>& labels, int32_t width, int32_t height)
        : m_labels(labels.data()), m_width(width), m_count(width * height) {}

    /// Grows the regions over the pixels of `gaps` that hold `from` (0 off the lines, kCore on
    /// them). Returns how many pixels it labelled.
    size_t grow(const std::vector<Gap>& gaps, int32_t from) {
        // The first ring is found before any of it is labelled, so that one region cannot sweep
        // along a row in a single round.
        m_front.clear();
        m_frontLabel.clear();
        for (const Gap& gap : gaps) {
            const int32_t base = gap.row * m_width;
            for (int32_t x = gap.start; x < gap.end; ++x) {
                if (m_labels[base + x] != from) continue;
                const int32_t label = labelledNeighbour({base + x, x});
                if (label <= 0) continue;
                m_front.push_back({base + x, x});
                m_frontLabel.push_back(label);
            }
        }
        for (size_t k = 0; k < m_front.size(); ++k) m_labels[m_front[k].index] = m_frontLabel[k];
        size_t labelled = m_front.size();
        // The rings after the first are written by hand: the vectors' own push_back is a call each.
        m_next.resize(std::max<size_t>(m_next.size(), 4 * m_front.size() + 4));
        size_t frontSize = m_front.size();
        while (frontSize > 0) {
            if (m_next.size() < 4 * frontSize) m_next.resize(4 * frontSize);
            m_nextSize = 0;
            for (size_t k = 0; k < frontSize; ++k) spread(m_front[k], from);
            labelled += m_nextSize;
            m_front.swap(m_next);
            frontSize = m_nextSize;
        }
        return labelled;
    }

private:
    int32_t labelledNeighbour(const At& at) const {
        const int32_t* l = m_labels + at.index;
        if (at.x > 0 && l[-1] > 0) return l[-1];
        if (at.x + 1 < m_width && l[1] > 0) return l[1];
        if (at.index >= m_width && l[-m_width] > 0) return l[-m_width];
        if (at.index + m_width < m_count && l[m_width] > 0) return l[m_width];
        return 0;
    }
    void take(int32_t index, int32_t x, int32_t label, int32_t from) {
        if (m_labels[index] != from) return;
        m_labels[index] = label;
        m_next[m_nextSize++] = {index, x};  // room for four a pixel of the ring was made
    }
    void spread(const At& at, int32_t from) {
        const int32_t label = m_labels[at.index];
        if (at.x > 0) take(at.index - 1, at.x - 1, label, from);
        if (at.x + 1 < m_width) take(at.index + 1, at.x + 1, label, from);
        if (at.index >= m_width) take(at.index - m_width, at.x, label, from);
        if (at.index + m_width < m_count) take(at.index + m_width, at.x, label, from);
    }

    int32_t* m_labels;
    const int32_t m_width, m_count;
    std::vector<At> m_front, m_next;
    size_t m_nextSize = 0;
    std::vector<int32_t> m_frontLabel;
};

/// Labels the unlabelled pixels of `gaps` off the lines, one new region for each 4-connected group
/// from `next` on: shapes walled in too tightly to keep a heart.
void labelWalledShapes(std::vector<int32_t>& labels, int32_t width, int32_t height,
                       const std::vector<Gap>& gaps, int32_t next) {
    const int32_t count = width * height;
    std::vector<At> stack;
    for (const Gap& gap : gaps) {
        for (int32_t seed = gap.start; seed < gap.end; ++seed) {
            if (labels[static_cast<size_t>(gap.row) * width + seed] != 0) continue;
            const int32_t label = next++;
            auto take = [&](int32_t index, int32_t x) {
                if (labels[static_cast<size_t>(index)] != 0) return;
                labels[static_cast<size_t>(index)] = label;
                stack.push_back({index, x});
            };
            take(gap.row * width + seed, seed);
            while (!stack.empty()) {
                const At at = stack.back();
                stack.pop_back();
                if (at.x > 0) take(at.index - 1, at.x - 1);
                if (at.x + 1 < width) take(at.index + 1, at.x + 1);
                if (at.index >= width) take(at.index - width, at.x);
                if (at.index + width < count) take(at.index + width, at.x);
            }
        }
    }
}

/// What laying the hearts out leaves to grow into.
struct Left {
    std::vector<Gap> gaps;
    size_t pixels = 0;  ///< in the gaps
    size_t cores = 0;   ///< of them, line cores
};

/// Writes the kept hearts' labels, marks the line cores kCore (other pixels stay 0) and lists the
/// gaps between the hearts.
Left layHearts(const std::vector<Run>& runs, const std::vector<size_t>& rowStart, const BitPlane& core,
               int32_t width, int32_t height, std::vector<int32_t>& labels) {
    Left left;
    auto addGap = [&](int32_t row, int32_t start, int32_t end) {
        left.gaps.push_back({row, start, end});
        left.pixels += static_cast<size_t>(end - start);
        int32_t* out = &labels[static_cast<size_t>(row) * width];
        for (int32_t x = nextWith(core.row(row), core.words(), end, start, true); x < end;) {
            const int32_t stop = nextWith(core.row(row), core.words(), end, x, false);
            std::fill(out + x, out + stop, kCore);
            left.cores += static_cast<size_t>(stop - x);
            x = nextWith(core.row(row), core.words(), end, stop, true);
        }
    };
    for (int32_t row = 0; row < height; ++row) {
        int32_t* out = &labels[static_cast<size_t>(row) * width];
        int32_t x = 0;
        for (size_t r = rowStart[static_cast<size_t>(row)]; r < rowStart[static_cast<size_t>(row) + 1]; ++r) {
            const Run& run = runs[r];
            if (run.label == 0) continue;
            if (x < run.start) addGap(row, x, run.start);
            std::fill(out + run.start, out + run.end, run.label);
            x = run.end;
        }
        if (x < width) addGap(row, x, width);
    }
    return left;
}

}  // namespace

std::unique_ptr<KORVA_OutlineRegions> KORVA_LineArtRegions::find(int32_t width, int32_t height,
                                                                 int32_t bytesPerPixel, const uint8_t* data) {
    if (data == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3) return nullptr;
    if (static_cast<int64_t>(width) * height > INT32_MAX) return nullptr;  // pixels are indexed in 32 bits
    const BitPlane core = coresOf(width, height, bytesPerPixel, data);

    // The hearts of the regions: what the grown lines leave open, specks dropped.
    std::vector<Run> runs;
    std::vector<size_t> rowStart;
    const int32_t hearts = labelHearts(grownLines(core, width, height), width, height, runs, rowStart);
    const int32_t regions = dropSpecks(runs, hearts);
    std::vector<int32_t> labels(static_cast<size_t>(width) * height, 0);
    const Left left = layHearts(runs, rowStart, core, width, height, labels);

    RingGrowth growth(labels, width, height);
    // Back over the band and the soft edges, never across a line's core.
    const size_t band = growth.grow(left.gaps, 0);
    if (band < left.pixels - left.cores) labelWalledShapes(labels, width, height, left.gaps, regions + 1);
    // Last the lines, shared out between the regions on either side of them; a picture of nothing
    // but line has no region to share them with, and its lines stay walls.
    if (growth.grow(left.gaps, kCore) < left.cores) std::replace(labels.begin(), labels.end(), kCore, 0);
    return KORVA_OutlineRegions::fromLabels(width, height, std::move(labels));
}
