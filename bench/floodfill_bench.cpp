/** @file floodfill_bench.cpp Background fill of a 2048×1536 outline beside OpenCV and a literal fill.
 *
 * Prints the median time of each fill in one run (interleaved, so the machine's noise falls on all
 * of them alike), the ratios against its peers, the fill's own heap use, and the whole first touch
 * of the background (fill, mask, texture upload) as a share of one 60 Hz frame.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "KORVA/paint/KORVA_FloodFill.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "platform/desktop/DesktopHost.h"

#ifdef MOONFABLE_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

// Heap bytes asked for, so the fill's own allocations can be read off around one call: their sum
// bounds the fill's peak heap use from above.
namespace {
std::atomic<size_t> g_heapAllocated{0};
}  // namespace

void* operator new(size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    g_heapAllocated += size;
    return p;
}

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kDefaultRounds = 15;
constexpr int kLiteralRounds = 3;  ///< the literal fill takes long enough that a few runs suffice

// ---------------------------------------------------------------------------------------------
// The outline: hard black rings, boxes and a scribble on white, like a colouring page's lines.

struct Outline {
    std::vector<uint8_t> rgba = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4, 255);

    void ink(int x, int row) {
        if (x < 0 || row < 0 || x >= kWidth || row >= kHeight) return;
        uint8_t* p = &rgba[(static_cast<size_t>(row) * kWidth + x) * 4];
        p[0] = p[1] = p[2] = 0;
    }
    void dot(int cx, int cy, int radius) {
        for (int row = cy - radius; row <= cy + radius; ++row) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if ((x - cx) * (x - cx) + (row - cy) * (row - cy) <= radius * radius) ink(x, row);
            }
        }
    }
    void ring(int cx, int cy, int radius, int thickness) {
        for (int row = cy - radius; row <= cy + radius; ++row) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                const int d2 = (x - cx) * (x - cx) + (row - cy) * (row - cy);
                if (d2 <= radius * radius && d2 >= (radius - thickness) * (radius - thickness)) ink(x, row);
            }
        }
    }
    void line(float x0, float y0, float x1, float y1, int thickness) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            dot(static_cast<int>(x0 + (x1 - x0) * t), static_cast<int>(y0 + (y1 - y0) * t), thickness / 2);
        }
    }
};

Outline makeOutline() {
    Outline o;
    std::mt19937 random(2048);
    for (int i = 0; i < 40; ++i) {
        const int r = 40 + static_cast<int>(random() % 140);
        o.ring(200 + static_cast<int>(random() % (kWidth - 400)),
               200 + static_cast<int>(random() % (kHeight - 400)), r, 4);
    }
    for (int i = 0; i < 12; ++i) {
        const float x = 100.0f + static_cast<float>(random() % (kWidth - 500));
        const float y = 100.0f + static_cast<float>(random() % (kHeight - 500));
        const float w = 100.0f + static_cast<float>(random() % 300);
        const float h = 100.0f + static_cast<float>(random() % 300);
        o.line(x, y, x + w, y, 4), o.line(x + w, y, x + w, y + h, 4);
        o.line(x + w, y + h, x, y + h, 4), o.line(x, y + h, x, y, 4);
    }
    o.line(kWidth - 8.0f, 0.0f, kWidth - 8.0f, 8.0f, 2), o.line(kWidth - 8.0f, 8.0f, kWidth, 8.0f, 2);
    float x = kWidth / 2.0f, y = kHeight / 2.0f;
    for (int i = 0; i < 60; ++i) {  // an open scribble: the background winds in and out of it
        const float nx =
            std::clamp(x + static_cast<float>(static_cast<int>(random() % 401) - 200), 50.0f, kWidth - 50.0f);
        const float ny = std::clamp(y + static_cast<float>(static_cast<int>(random() % 401) - 200), 50.0f,
                                    kHeight - 50.0f);
        o.line(x, y, nx, ny, 3);
        x = nx, y = ny;
    }
    return o;
}

/// Ink scattered at random over a third of the picture: one huge region riddled with holes, the
/// shape that leaves the most spans waiting on the fill's stack.
Outline makeSpeckles() {
    Outline o;
    std::mt19937 random(35);
    for (int row = 0; row < kHeight; ++row) {
        for (int x = 0; x < kWidth; ++x) {
            if (random() % 100 < 35) o.ink(x, row);
        }
    }
    return o;
}

// ---------------------------------------------------------------------------------------------
// The literal fill: a linked list of heap nodes, one per pushed pixel, over a table of columns.

struct StackNode {
    int column, row;
    StackNode* next;
};

bool literalIsBorder(const uint8_t* p) {
    return p[0] <= 10 && p[1] <= 10 && p[2] <= 10 && p[3] >= 255;
}
bool literalIsMarker(const uint8_t* p) {
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}

int literalFill(int column, int row, uint8_t* data, int width, int height, int32_t** table, int32_t id) {
    auto at = [&](int c, int r) { return data + (static_cast<size_t>(r) * width + c) * 4; };
    if (literalIsBorder(at(column, row))) return -1;
    if (literalIsMarker(at(column, row))) return 0;
    StackNode* top = new StackNode{column, row, nullptr};
    int count = 0;
    while (top != nullptr) {
        StackNode* node = top;
        top = node->next;
        const int c = node->column, r = node->row;
        uint8_t* p = at(c, r);
        if (!literalIsBorder(p)) p[0] = 255, p[1] = 0, p[2] = 0;
        const int next[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
            if (table[n[0]][n[1]] != 0) continue;
            const uint8_t* q = at(n[0], n[1]);
            if (literalIsMarker(q) || literalIsBorder(q)) continue;
            table[n[0]][n[1]] = id;
            top = new StackNode{n[0], n[1], top};
        }
        delete node;
        ++count;
    }
    return count;
}

struct ColumnTable {
    std::vector<int32_t> cells = std::vector<int32_t>(static_cast<size_t>(kWidth) * kHeight, 0);
    std::vector<int32_t*> columns = std::vector<int32_t*>(kWidth);
    ColumnTable() {
        for (int c = 0; c < kWidth; ++c) columns[c] = cells.data() + static_cast<size_t>(c) * kHeight;
    }
};

// ---------------------------------------------------------------------------------------------

template <class Work>
double millisecondsOf(const Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// A fresh fill object on a fresh copy of the outline, as the canvas sets one up for a new picture.
struct PreparedFill {
    std::vector<uint8_t> pixels;
    KORVA_FloodFill fill;
    explicit PreparedFill(const Outline& outline) : pixels(outline.rgba) {
        fill.setup(kWidth, kHeight, 4, pixels.data());
    }
    /// Finds the small box in the top right corner first, so that areaCount is 1 and the timed
    /// fill writes a real id into the table, as every fill in the game does.
    void findTheCornerBox() {
        fill.startFilling(engine::Vec2(kWidth - 4.0f, kHeight - 4.0f), engine::Color4B(0, 0, 0, 255),
                          engine::Color4B(0, 0, 0, 0));
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A count on the command line shortens the run, e.g. for counting instructions under callgrind.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    engine::setLogLevel(engine::LogLevel::Warning);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.width = 64;
    config.height = 64;
    config.headless = true;
    platform::DesktopHost host;  // the GL context masks are uploaded into, as in the game
    if (!host.open(config)) {
        std::fprintf(stderr, "floodfill_bench: no headless GL context\n");
        return 1;
    }
    const Outline outline = makeOutline();
    const int seedX = 1, seedRow = kHeight - 1;  // the canvas finds the board at (1, 1), bottom-up

    std::vector<double> ours, literal, opencv, firstTouch, maskBuild;
    int oursCount = 0, literalCount = 0;
    size_t fillHeap = 0, stackBytes = 0;

#ifdef MOONFABLE_HAVE_OPENCV
    int opencvCount = 0;
    cv::Mat rgb;
    {
        const cv::Mat rgba(kHeight, kWidth, CV_8UC4, const_cast<uint8_t*>(outline.rgba.data()));
        cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);  // floodFill takes 1 or 3 channels, not 4
    }
#endif

    for (int round = 0; round < rounds; ++round) {
        {
            PreparedFill prepared(outline);
            prepared.findTheCornerBox();
            const size_t before = g_heapAllocated;
            const double ms = millisecondsOf([&] {
                oursCount = prepared.fill.floodfill(seedX, seedRow, prepared.pixels.data(), kWidth, kHeight,
                                                    4, KORVA_FloodFill::kMarkerColor);
            });
            fillHeap = std::max(fillHeap, g_heapAllocated - before);
            ours.push_back(ms);
            stackBytes = std::max(stackBytes, prepared.fill.getStackBytes());
        }
#ifdef MOONFABLE_HAVE_OPENCV
        {
            cv::Mat image = rgb.clone();
            cv::Mat mask = cv::Mat::zeros(kHeight + 2, kWidth + 2, CV_8UC1);
            opencv.push_back(millisecondsOf([&] {
                // 4-connected, writing 1 into the mask of every pixel filled: the mask plays the
                // area table's part, and a zero difference stops the fill at the lines.
                opencvCount =
                    cv::floodFill(image, mask, cv::Point(seedX, seedRow), cv::Scalar(255, 0, 0), nullptr,
                                  cv::Scalar(), cv::Scalar(), 4 | (1 << 8) | cv::FLOODFILL_FIXED_RANGE);
            }));
        }
#endif
        if (round < kLiteralRounds) {
            std::vector<uint8_t> pixels = outline.rgba;
            ColumnTable table;
            literal.push_back(millisecondsOf([&] {
                literalCount =
                    literalFill(seedX, seedRow, pixels.data(), kWidth, kHeight, table.columns.data(), 1);
            }));
        }
        {
            PreparedFill prepared(outline);
            firstTouch.push_back(millisecondsOf([&] {
                engine::Sprite* mask = prepared.fill.startFilling(
                    engine::Vec2(1.0f, 1.0f), engine::Color4B(0, 0, 0, 0), engine::Color4B(0, 0, 0, 255));
                if (mask == nullptr) std::fprintf(stderr, "floodfill_bench: no mask for the background\n");
                glFinish();  // the upload is part of the touch
            }));
            // The same mask again, without the upload: what of the touch is building the mask.
            maskBuild.push_back(millisecondsOf([&] {
                prepared.fill.buildMaskPixels(engine::Color4B(0, 0, 0, 0), engine::Color4B(0, 0, 0, 255));
            }));
            engine::AutoreleasePool::sharedInstance().drain();
        }
    }

    size_t speckleStack = 0;
    int speckleCount = 0;
    {
        const Outline speckles = makeSpeckles();
        PreparedFill prepared(speckles);
        for (int x = 0; x < kWidth && speckleCount < 2; ++x) {
            speckleCount = prepared.fill.floodfill(x, kHeight / 2, prepared.pixels.data(), kWidth, kHeight, 4,
                                                   KORVA_FloodFill::kMarkerColor);
        }
        speckleStack = prepared.fill.getStackBytes();
    }

    const double oursMs = median(ours), literalMs = median(literal), touchMs = median(firstTouch);
    std::printf("background of a %dx%d outline, median of %d runs\n", kWidth, kHeight, rounds);
    std::printf("  KORVA_FloodFill::floodfill   %8.2f ms  %d pixels\n", oursMs, oursCount);
    std::printf("  literal linked-list fill     %8.2f ms  %d pixels  (%d runs)\n", literalMs, literalCount,
                std::min(rounds, kLiteralRounds));
#ifdef MOONFABLE_HAVE_OPENCV
    const double opencvMs = median(opencv);
    std::printf("  cv::floodFill (4-way, mask)  %8.2f ms  %d pixels\n", opencvMs, opencvCount);
    std::printf("ratio ours / OpenCV            %8.2f   (goal <= 1.0)\n", oursMs / opencvMs);
#else
    std::printf("  cv::floodFill                not built (OpenCV missing)\n");
#endif
    std::printf("ratio literal / ours           %8.2f   (goal >= 10)\n", literalMs / oursMs);
    std::printf(
        "heap asked for by the fill     %8zu bytes; its span stack holds %zu bytes (area table: %zu)\n",
        fillHeap, stackBytes, static_cast<size_t>(kWidth) * kHeight * 4);
    std::printf("span stack on a speckled picture %6zu bytes (%d pixels filled)\n", speckleStack,
                speckleCount);
    std::printf("first touch (fill, mask, upload) %6.2f ms = %.2f of a 60 Hz frame\n", touchMs,
                touchMs / kFrameMs);
    std::printf("  of which building the %dx%d mask %.2f ms; the rest is the image and its upload\n", kWidth,
                kHeight, median(maskBuild));
    bool agree = oursCount == literalCount;
#ifdef MOONFABLE_HAVE_OPENCV
    agree = agree && oursCount == opencvCount;
#endif
    if (!agree) std::printf("MISMATCH: the fills disagree on the pixel count\n");
    return agree ? 0 : 1;
}
