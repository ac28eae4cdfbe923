/** @file painthistory_bench.cpp The painting's undo history on a 2048×1536 canvas beside keeping
 * a full copy of the canvas per step.
 *
 * Thirty large strokes (soft, grainy stamps 120 pixels wide sweeping across the whole canvas, each
 * over the ones before, as a child colouring a big picture does) are recorded as steps. Printed:
 * the memory the history holds after them (its mirror of the canvas included) against thirty full
 * copies, and the median time of one undo, upload into a real GL render texture included, against
 * putting a full copy back. Goals: under 64 MB and under one 60 Hz frame.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "KORVA/paint/KORVA_PaintHistory.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/DesktopHost.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr int kSteps = 30;
constexpr int kStampSide = 120;  ///< the round brush at the picture's scale on a 2048-wide screen
constexpr float kStampStep = 4.0f;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr size_t kBytesPerPixel = 4;
constexpr size_t kTilesPackedPerFrame = 24;  ///< as the canvas packs them, frame by frame

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The soft round stamp with grain, as the felt-tip brush: alpha 0 … 1.
std::vector<float> makeStamp(std::mt19937& random) {
    std::uniform_real_distribution<float> grain(0.0f, 1.0f);
    std::vector<float> stamp(static_cast<size_t>(kStampSide) * kStampSide);
    for (int y = 0; y < kStampSide; ++y) {
        for (int x = 0; x < kStampSide; ++x) {
            const float dx = (x + 0.5f - kStampSide / 2.0f) / (kStampSide / 2.0f);
            const float dy = (y + 0.5f - kStampSide / 2.0f) / (kStampSide / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            stamp[static_cast<size_t>(y) * kStampSide + x] =
                std::clamp((1.0f - d) / 0.35f, 0.0f, 1.0f) * (0.85f + 0.15f * grain(random));
        }
    }
    return stamp;
}

struct Bounds {
    int left = kWidth, bottom = kHeight, right = 0, top = 0;
};

/// Premultiplied "over", as the brush's blend draws it.
void stampAt(std::vector<uint8_t>& canvas, const std::vector<float>& stamp, int cx, int cy,
             const uint8_t colour[3], Bounds& bounds) {
    const int x0 = cx - kStampSide / 2, y0 = cy - kStampSide / 2;
    for (int y = std::max(0, y0); y < std::min(kHeight, y0 + kStampSide); ++y) {
        for (int x = std::max(0, x0); x < std::min(kWidth, x0 + kStampSide); ++x) {
            const float a = stamp[static_cast<size_t>(y - y0) * kStampSide + (x - x0)];
            if (a <= 0.0f) continue;
            uint8_t* p = &canvas[(static_cast<size_t>(y) * kWidth + x) * kBytesPerPixel];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(colour[c] * a + p[c] * (1.0f - a) + 0.5f);
            p[3] = static_cast<uint8_t>(255.0f * a + p[3] * (1.0f - a) + 0.5f);
        }
    }
    bounds.left = std::max(0, std::min(bounds.left, x0));
    bounds.bottom = std::max(0, std::min(bounds.bottom, y0));
    bounds.right = std::min(kWidth, std::max(bounds.right, x0 + kStampSide));
    bounds.top = std::min(kHeight, std::max(bounds.top, y0 + kStampSide));
}

/// One stroke: a wave sweeping across the canvas from one side to the other.
Bounds paintStroke(std::vector<uint8_t>& canvas, const std::vector<float>& stamp, int index,
                   std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    const uint8_t colour[3] = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                               static_cast<uint8_t>(byte(random))};
    const float baseY = kHeight * (0.15f + 0.7f * static_cast<float>((index * 7) % kSteps) / kSteps);
    const float amplitude = kHeight * 0.18f;
    Bounds bounds;
    float previousX = 0.0f, previousY = baseY;
    for (float x = 0.0f; x <= kWidth; x += 1.0f) {
        const float y = baseY + amplitude * std::sin(x / kWidth * 6.28f * 1.5f + static_cast<float>(index));
        if (std::hypot(x - previousX, y - previousY) < kStampStep && x > 0.0f) continue;
        stampAt(canvas, stamp, static_cast<int>(x), static_cast<int>(y), colour, bounds);
        previousX = x;
        previousY = y;
    }
    return bounds;
}

std::vector<uint8_t> regionOf(const std::vector<uint8_t>& canvas, const KORVA_PaintHistory::Region& region) {
    std::vector<uint8_t> pixels(static_cast<size_t>(region.width) * region.height * kBytesPerPixel);
    for (int row = 0; row < region.height; ++row) {
        const uint8_t* from =
            &canvas[(static_cast<size_t>(region.y + row) * kWidth + region.x) * kBytesPerPixel];
        std::copy(from, from + static_cast<size_t>(region.width) * kBytesPerPixel,
                  &pixels[static_cast<size_t>(row) * region.width * kBytesPerPixel]);
    }
    return pixels;
}

}  // namespace

int main() {
    engine::setLogLevel(engine::LogLevel::Warning);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.width = 64;
    config.height = 64;
    config.headless = true;
    platform::DesktopHost host;  // the GL context the canvas's texture lives in, as in the game
    if (!host.open(config)) {
        std::fprintf(stderr, "painthistory_bench: no headless GL context\n");
        return 1;
    }
    const engine::RefPtr<engine::RenderTexture> target(engine::RenderTexture::create(kWidth, kHeight));
    if (!target) {
        std::fprintf(stderr, "painthistory_bench: no %dx%d render texture\n", kWidth, kHeight);
        return 1;
    }

    std::mt19937 random(20);
    const std::vector<float> stamp = makeStamp(random);
    std::vector<uint8_t> canvas(static_cast<size_t>(kWidth) * kHeight * kBytesPerPixel, 0);
    KORVA_PaintHistory history(kWidth, kHeight);
    std::vector<double> recordMs;
    double largestStepShare = 0.0;
    int packFrames = 0;
    double packMs = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        const Bounds b = paintStroke(canvas, stamp, i, random);
        const KORVA_PaintHistory::Region region =
            history.tileAligned({b.left, b.bottom, b.right - b.left, b.top - b.bottom});
        largestStepShare = std::max(largestStepShare, static_cast<double>(region.width) * region.height /
                                                          (static_cast<double>(kWidth) * kHeight));
        const std::vector<uint8_t> pixels = regionOf(canvas, region);
        const Clock::time_point start = Clock::now();
        history.record(region, pixels.data());
        recordMs.push_back(millisecondsSince(start));
        // The frames before the next stroke pack the new step's tiles.
        const Clock::time_point packing = Clock::now();
        while (history.packTiles(kTilesPackedPerFrame) > 0) ++packFrames;
        packMs += millisecondsSince(packing);
    }
    const double historyMb = static_cast<double>(history.getMemoryBytes()) / kMegabyte;
    const double copiesMb = static_cast<double>(kSteps) * kWidth * kHeight * kBytesPerPixel / kMegabyte;

    // One undo: the history swaps the step's tiles and the canvas takes the rows back. Undone and
    // redone in turn so every round undoes the same newest step.
    std::vector<double> undoMs;
    std::vector<double> copyMs;
    const std::vector<uint8_t> fullCopy = canvas;
    for (int round = 0; round < 15; ++round) {
        Clock::time_point start = Clock::now();
        const KORVA_PaintHistory::Region rows = history.undo();
        target->writeRawRegion(0, rows.y, rows.width, rows.height,
                               history.getPixels() + static_cast<size_t>(rows.y) * kWidth * kBytesPerPixel);
        engine::Stage::sharedInstance().getRenderer().render();
        undoMs.push_back(millisecondsSince(start));
        history.redo();
        while (history.packTiles(kTilesPackedPerFrame) > 0) {
        }

        // The peer: a whole saved canvas put back into the mirror and the texture.
        start = Clock::now();
        std::memcpy(canvas.data(), fullCopy.data(), canvas.size());
        target->writeRawRegion(0, 0, kWidth, kHeight, canvas.data());
        engine::Stage::sharedInstance().getRenderer().render();
        copyMs.push_back(millisecondsSince(start));
    }
    const double undo = median(undoMs);
    const double copy = median(copyMs);

    std::printf("painting history, %d large strokes on %dx%d (largest step %.0f%% of the canvas)\n", kSteps,
                kWidth, kHeight, largestStepShare * 100.0);
    std::printf(
        "  memory: history %.1f MB (steps %.1f MB, mirror %.1f MB), 30 full copies %.1f MB: %.1fx less; "
        "goal < 64 MB: %s\n",
        historyMb, static_cast<double>(history.getStepBytes()) / kMegabyte,
        static_cast<double>(kWidth) * kHeight * kBytesPerPixel / kMegabyte, copiesMb, copiesMb / historyMb,
        historyMb < 64.0 ? "met" : "MISSED");
    std::printf("  steps kept: %zu of %d\n", history.getUndoCount(), kSteps);
    std::printf(
        "  one undo (median of 15, upload included): %.2f ms = %.2f of a 60 Hz frame; full copy back %.2f ms "
        "(%.2fx); goal < 1 frame: %s\n",
        undo, undo / kFrameMs, copy, copy / undo, undo < kFrameMs ? "met" : "MISSED");
    std::printf(
        "  recording a step as the finger lifts: median %.2f ms; packing it afterwards: %.2f ms a frame "
        "over %.1f frames a step\n",
        median(recordMs), packMs / std::max(packFrames, 1), static_cast<double>(packFrames) / kSteps);
    return 0;
}
