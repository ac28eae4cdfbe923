/** @file lineart_bench.cpp The fill for outside line art beside today's fill.
 *
 * On script-drawn outlines of the kind a family brings (grey anti-aliased lines, gaps of 1 to 4 px)
 * it prints, for today's rule and the line-art rule: the regions found, the leaks (two shapes in one
 * region), the halo (pale pixels of a shape left out of its region) and the time. On the eight
 * built-in outlines it prints the time of the fill they use (today's rule, still theirs) against
 * the line-art rule's, so the cost of the new rule is seen beside the old (median of interleaved
 * runs: the machine's noise falls on both alike).
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KORVA/paint/KORVA_LineArtRegions.h"
#include "KORVA/paint/KORVA_OutlineRegions.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "game/content/KORVA_PictureFiles.h"
#include "tests/harness/LineArtDrawing.h"

using moonfable::test::LineArtDrawing;

namespace {

constexpr int kRounds = 9;
constexpr int kBuiltInPictures = 8;

using Finder = std::function<std::unique_ptr<KORVA_OutlineRegions>(int, int, const uint8_t*)>;

const Finder kToday = [](int w, int h, const uint8_t* p) { return KORVA_OutlineRegions::find(w, h, 4, p); };
const Finder kLineArt = [](int w, int h, const uint8_t* p) { return KORVA_LineArtRegions::find(w, h, 4, p); };

double millisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Medians of the two finders over the same pixels, run in turn.
void timeBoth(int w, int h, const uint8_t* pixels, double& todayMs, double& lineArtMs) {
    std::vector<double> today, lineArt;
    for (int round = 0; round < kRounds; ++round) {
        today.push_back(millisecondsOf([&] { kToday(w, h, pixels); }));
        lineArt.push_back(millisecondsOf([&] { kLineArt(w, h, pixels); }));
    }
    std::sort(today.begin(), today.end());
    std::sort(lineArt.begin(), lineArt.end());
    todayMs = today[kRounds / 2];
    lineArtMs = lineArt[kRounds / 2];
}

struct Quality {
    int regions = 0, leaks = 0;
    long halo = 0;
};

Quality judge(const LineArtDrawing& d, const KORVA_OutlineRegions& regions) {
    Quality q;
    q.regions = regions.regionCount();
    std::vector<int32_t> regionOf;
    for (size_t s = 0; s < d.shapes().size(); ++s) {
        int x, y;
        d.centreOf(static_cast<int>(s), x, y);
        regionOf.push_back(regions.labelAt(x, y));
    }
    std::set<int32_t> seen;
    for (const int32_t r : regionOf) {
        if (r == 0) continue;
        if (!seen.insert(r).second) ++q.leaks;
    }
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x) {
            for (size_t s = 0; s < d.shapes().size(); ++s) {
                if (d.isPaleInside(static_cast<int>(s), x, y, KORVA_LineArtRegions::kLineDarkness) &&
                    regions.labelAt(x, y) != regionOf[s])
                    ++q.halo;
            }
        }
    }
    return q;
}

void outsideOutlines() {
    struct Case {
        const char* name;
        float lineWidth;
        uint8_t ink;
        std::vector<int> gaps;
    };
    const Case cases[] = {
        {"grey 3 px lines, gaps 1-4 px", 3.0f, 90, {1, 2, 3, 4}},
        {"black 2 px lines, gaps 4-1 px", 2.0f, 0, {4, 3, 2, 1}},
        {"light grey 4 px lines, gaps 2 and 4 px", 4.0f, 130, {2, 4}},
        {"dark 3 px lines, closed", 3.0f, 60, {0}},
    };
    std::printf("outside outlines (1536x1152, a 6 x 4 grid of shapes each)\n");
    std::printf("  %-40s %-10s %8s %6s %8s %9s\n", "drawing", "rule", "regions", "leaks", "halo px", "ms");
    for (const Case& c : cases) {
        const LineArtDrawing d(1536, 1152, 6, 4, c.lineWidth, c.ink, c.gaps);
        double todayMs, lineArtMs;
        timeBoth(d.width(), d.height(), d.rgba().data(), todayMs, lineArtMs);
        const Quality today = judge(d, *kToday(d.width(), d.height(), d.rgba().data()));
        const Quality lineArt = judge(d, *kLineArt(d.width(), d.height(), d.rgba().data()));
        std::printf("  %-40s %-10s %8d %6d %8ld %9.2f\n", c.name, "today", today.regions, today.leaks,
                    today.halo, todayMs);
        std::printf("  %-40s %-10s %8d %6d %8ld %9.2f\n", "", "line art", lineArt.regions, lineArt.leaks,
                    lineArt.halo, lineArtMs);
    }
}

void builtInOutlines() {
    std::printf("built-in outlines (today's rule stays theirs)\n");
    double todaySum = 0, lineArtSum = 0;
    for (int n = 0; n < kBuiltInPictures; ++n) {
        const std::string path = std::string(MOONFABLE_ASSETS_DIR) + "/" + picture_files::outlineImage(n);
        engine::RefPtr<engine::Image> image(engine::Image::create());
        if (!image->initWithImageFile(path)) {
            std::printf("  %s unreadable: build the content first\n", path.c_str());
            continue;
        }
        double todayMs, lineArtMs;
        timeBoth(image->getWidth(), image->getHeight(), image->getData(), todayMs, lineArtMs);
        todaySum += todayMs;
        lineArtSum += lineArtMs;
        std::printf("  %-10s today %7.2f ms   line art %7.2f ms   ratio %5.2f\n",
                    picture_files::outlineImage(n).c_str(), todayMs, lineArtMs, lineArtMs / todayMs);
    }
    if (todaySum > 0)
        std::printf("ratio line art / today on the built-in outlines  %5.2f\n", lineArtSum / todaySum);
}

}  // namespace

int main() {
    outsideOutlines();
    builtInOutlines();
    return 0;
}
