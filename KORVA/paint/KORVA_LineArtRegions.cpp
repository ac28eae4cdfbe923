/** @file KORVA_LineArtRegions.cpp Lines by darkness, gaps closed by growing them, regions grown back. */
#include "KORVA/paint/KORVA_LineArtRegions.h"

#include <algorithm>
#include <vector>

namespace {

/// Luminance weights of R, G and B, out of 256.
constexpr int kRedWeight = 77, kGreenWeight = 150, kBlueWeight = 29;

/// The lines' cores: pixels at least kLineDarkness dark over white paper (a transparent one is paper).
std::vector<uint8_t> coreOf(int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* data) {
    std::vector<uint8_t> core(static_cast<size_t>(width) * height);
    const size_t count = core.size();
    // darkness = (255 - luminance) · alpha / 255, compared without the division.
    constexpr int kThreshold = KORVA_LineArtRegions::kLineDarkness * 255;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * static_cast<size_t>(bytesPerPixel);
        const int luminance = (kRedWeight * p[0] + kGreenWeight * p[1] + kBlueWeight * p[2]) >> 8;
        const int alpha = bytesPerPixel == 4 ? p[3] : 255;
        core[i] = (255 - luminance) * alpha >= kThreshold ? 1 : 0;
    }
    return core;
}

/// The lines grown by a disc of kClosingRadius: a gap up to twice that between two line cores is
/// shut. Each pixel's distance along its row to the nearest core (capped), then a look up and down.
std::vector<uint8_t> grownLines(const std::vector<uint8_t>& core, int32_t width, int32_t height) {
    constexpr int32_t r = KORVA_LineArtRegions::kClosingRadius;
    constexpr uint8_t kFar = r + 1;
    std::vector<uint8_t> along(core.size());
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* in = &core[static_cast<size_t>(row) * width];
        uint8_t* out = &along[static_cast<size_t>(row) * width];
        uint8_t d = kFar;
        for (int32_t x = 0; x < width; ++x) {
            d = in[x] ? 0 : static_cast<uint8_t>(std::min<int>(d + 1, kFar));
            out[x] = d;
        }
        d = kFar;
        for (int32_t x = width - 1; x >= 0; --x) {
            d = in[x] ? 0 : static_cast<uint8_t>(std::min<int>(d + 1, kFar));
            out[x] = std::min(out[x], d);
        }
    }
    int32_t reachAt[r + 1];
    for (int32_t dy = 0; dy <= r; ++dy) {
        int32_t reach = 0;
        while ((reach + 1) * (reach + 1) + dy * dy <= r * r) ++reach;
        reachAt[dy] = dy * dy <= r * r ? reach : -1;
    }
    std::vector<uint8_t> grown(core.size(), 0);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* out = &grown[static_cast<size_t>(row) * width];
        for (int32_t dy = -r; dy <= r; ++dy) {
            const int32_t from = row + dy;
            if (from < 0 || from >= height) continue;
            const uint8_t* in = &along[static_cast<size_t>(from) * width];
            const int32_t reach = reachAt[dy < 0 ? -dy : dy];
            for (int32_t x = 0; x < width; ++x) out[x] |= in[x] <= reach ? 1 : 0;
        }
    }
    return grown;
}

/// Labels the 4-connected places where `open` is set with 1, 2, 3 …; 0 elsewhere. Returns the count.
int32_t labelOpen(const std::vector<uint8_t>& open, int32_t width, int32_t height,
                  std::vector<int32_t>& labels) {
    labels.assign(open.size(), 0);
    std::vector<int32_t> parent{0};
    auto find = [&parent](int32_t a) {
        while (parent[a] != a) a = parent[a] = parent[parent[a]];
        return a;
    };
    for (int32_t row = 0; row < height; ++row) {
        int32_t* here = &labels[static_cast<size_t>(row) * width];
        const int32_t* above = row > 0 ? here - width : nullptr;
        const uint8_t* pixel = &open[static_cast<size_t>(row) * width];
        for (int32_t x = 0; x < width; ++x) {
            if (!pixel[x]) continue;
            const int32_t left = x > 0 ? here[x - 1] : 0;
            const int32_t up = above != nullptr ? above[x] : 0;
            int32_t label = left != 0 ? left : up;
            if (label == 0) {
                label = static_cast<int32_t>(parent.size());
                parent.push_back(label);
            } else if (left != 0 && up != 0) {
                const int32_t a = find(left), b = find(up);
                if (a != b) parent[std::max(a, b)] = std::min(a, b);
            }
            here[x] = label;
        }
    }
    std::vector<int32_t> final(parent.size(), 0);
    int32_t next = 0;
    for (size_t provisional = 1; provisional < parent.size(); ++provisional) {
        const int32_t root = find(static_cast<int32_t>(provisional));
        final[provisional] = root == static_cast<int32_t>(provisional) ? ++next : final[root];
    }
    for (int32_t& label : labels) label = final[label];
    return next;
}

/// Grows the labelled pixels, one ring a round, into the unlabelled pixels `may` allows: each
/// pixel joins the region that reaches it first, never through a pixel `may` forbids.
void growInto(std::vector<int32_t>& labels, const std::vector<uint8_t>& may, int32_t width, int32_t height) {
    struct At {
        int32_t x, row;
    };
    std::vector<At> front, next;
    auto open = [&](int32_t x, int32_t row) {
        const size_t j = static_cast<size_t>(row) * width + x;
        return labels[j] == 0 && may[j] != 0;
    };
    for (int32_t row = 0; row < height; ++row) {
        const int32_t* here = &labels[static_cast<size_t>(row) * width];
        for (int32_t x = 0; x < width; ++x) {
            if (here[x] != 0) continue;
            // An open pixel beside a labelled one: its labelled neighbours start the growth.
            if (!may[static_cast<size_t>(row) * width + x]) continue;
            if (x > 0 && here[x - 1] != 0) front.push_back({x - 1, row});
            if (x + 1 < width && here[x + 1] != 0) front.push_back({x + 1, row});
            if (row > 0 && here[x - width] != 0) front.push_back({x, row - 1});
            if (row + 1 < height && here[x + width] != 0) front.push_back({x, row + 1});
        }
    }
    while (!front.empty()) {
        next.clear();
        for (const At& at : front) {
            const int32_t label = labels[static_cast<size_t>(at.row) * width + at.x];
            auto take = [&](int32_t x, int32_t row) {
                if (!open(x, row)) return;
                labels[static_cast<size_t>(row) * width + x] = label;
                next.push_back({x, row});
            };
            if (at.x > 0) take(at.x - 1, at.row);
            if (at.x + 1 < width) take(at.x + 1, at.row);
            if (at.row > 0) take(at.x, at.row - 1);
            if (at.row + 1 < height) take(at.x, at.row + 1);
        }
        front.swap(next);
    }
}

}  // namespace

std::unique_ptr<KORVA_OutlineRegions> KORVA_LineArtRegions::find(int32_t width, int32_t height,
                                                                 int32_t bytesPerPixel, const uint8_t* data) {
    if (data == nullptr || width <= 0 || height <= 0 || bytesPerPixel < 3) return nullptr;
    const size_t count = static_cast<size_t>(width) * height;
    const std::vector<uint8_t> core = coreOf(width, height, bytesPerPixel, data);
    std::vector<uint8_t> offLine(count);
    for (size_t i = 0; i < count; ++i) offLine[i] = 1 - core[i];

    // The hearts of the regions: what the grown lines leave open, specks dropped.
    const std::vector<uint8_t> grown = grownLines(core, width, height);
    std::vector<uint8_t> heart(count);
    for (size_t i = 0; i < count; ++i) heart[i] = 1 - grown[i];
    std::vector<int32_t> labels;
    const int32_t hearts = labelOpen(heart, width, height, labels);
    std::vector<int64_t> sizes(static_cast<size_t>(hearts) + 1, 0);
    for (const int32_t label : labels) ++sizes[static_cast<size_t>(label)];
    std::vector<int32_t> kept(static_cast<size_t>(hearts) + 1, 0);
    int32_t regions = 0;
    for (int32_t label = 1; label <= hearts; ++label)
        kept[static_cast<size_t>(label)] =
            sizes[static_cast<size_t>(label)] >= kMinSeedPixels ? ++regions : 0;
    for (int32_t& label : labels) label = kept[static_cast<size_t>(label)];

    // Back over the band the closing took and the soft edges, never across a line's core.
    growInto(labels, offLine, width, height);
    // Shapes too small to keep a heart, walled in by lines: each its own region.
    std::vector<uint8_t> left(count);
    for (size_t i = 0; i < count; ++i) left[i] = labels[i] == 0 && offLine[i] ? 1 : 0;
    std::vector<int32_t> small;
    const int32_t smallCount = labelOpen(left, width, height, small);
    for (size_t i = 0; i < count; ++i) {
        if (small[i] != 0) labels[i] = regions + small[i];
    }
    regions += smallCount;
    // Last the lines, shared out between the regions on either side of them.
    const std::vector<uint8_t> anywhere(count, 1);
    growInto(labels, anywhere, width, height);
    return KORVA_OutlineRegions::fromLabels(width, height, std::move(labels));
}
