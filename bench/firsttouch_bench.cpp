/** @file firsttouch_bench.cpp The colouring canvas on a new outline: how long the main thread is held
 * while the outline is made ready, and how long the first touch of each region takes.
 *
 * For outlines of 1024x768, 2048x1536 and 4096x3072 pixels (rings, boxes and an open scribble on
 * white, like a colouring page's lines) it times, on the headless engine with its real GL context:
 * setImageToPaint and the start of the preparation (what the page's building step pays), the
 * longest frame while the preparation runs beside the frames (what the page's entrance pays), and
 * the first touch of every region under a grid of points, mask upload included (what the child
 * waits for). Times are medians of a few runs, printed as shares of a 60 Hz frame.
 */
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "generated/BuildSettings.h"
#include "platform/desktop/DesktopHost.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRuns = 3;
constexpr int kGrid = 7;              ///< touches on a kGrid x kGrid grid over the picture
constexpr int kMaxReadyFrames = 600;  ///< ten seconds of frames: a preparation never takes that long
constexpr int kCalmFrames = 30;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

/// Black lines on white: rings, boxes and a scribble, scaled with the picture.
std::vector<uint8_t> makeOutline(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    auto ink = [&](int x, int row) {
        if (x < 0 || row < 0 || x >= width || row >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        p[0] = p[1] = p[2] = 0;
    };
    const float s = static_cast<float>(width) / 1024.0f;
    const int t = std::max(2, static_cast<int>(3 * s));
    auto dot = [&](int cx, int cy) {
        for (int row = cy - t / 2; row <= cy + t / 2; ++row)
            for (int x = cx - t / 2; x <= cx + t / 2; ++x) ink(x, row);
    };
    auto line = [&](float x0, float y0, float x1, float y1) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const float f = static_cast<float>(i) / steps;
            dot(static_cast<int>(x0 + (x1 - x0) * f), static_cast<int>(y0 + (y1 - y0) * f));
        }
    };
    std::mt19937 random(1024);
    for (int i = 0; i < 24; ++i) {  // rings
        const float r = (20.0f + static_cast<float>(random() % 70)) * s;
        const float cx = (100.0f + static_cast<float>(random() % 824)) * s;
        const float cy = (100.0f + static_cast<float>(random() % 568)) * s;
        for (int a = 0; a < 64; ++a) {
            const float a0 = a * 6.2831853f / 64, a1 = (a + 1) * 6.2831853f / 64;
            line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1));
        }
    }
    for (int i = 0; i < 8; ++i) {  // boxes
        const float x = (50.0f + static_cast<float>(random() % 700)) * s;
        const float y = (50.0f + static_cast<float>(random() % 500)) * s;
        const float w = (60.0f + static_cast<float>(random() % 200)) * s;
        const float h = (60.0f + static_cast<float>(random() % 150)) * s;
        line(x, y, x + w, y), line(x + w, y, x + w, y + h), line(x + w, y + h, x, y + h),
            line(x, y + h, x, y);
    }
    // A frame around most of the picture: one big inner region beside the board.
    line(40 * s, 30 * s, 984 * s, 30 * s), line(984 * s, 30 * s, 984 * s, 738 * s);
    line(984 * s, 738 * s, 40 * s, 738 * s), line(40 * s, 738 * s, 40 * s, 30 * s);
    float x = 512 * s, y = 384 * s;
    for (int i = 0; i < 40; ++i) {  // an open scribble
        const float nx =
            std::clamp(x + static_cast<float>(static_cast<int>(random() % 201) - 100) * s, 60 * s, 960 * s);
        const float ny =
            std::clamp(y + static_cast<float>(static_cast<int>(random() % 201) - 100) * s, 50 * s, 710 * s);
        line(x, y, nx, ny);
        x = nx, y = ny;
    }
    return rgba;
}

struct Figures {
    double setupMs = 0.0;         ///< setImageToPaint and the start of the preparation
    double longestFrameMs = 0.0;  ///< while the preparation runs
    double readyMs = 0.0;         ///< from the start until the outline is ready
    double calmFrameMs = 0.0;     ///< the longest of as many frames once it is ready
    double worstTouchMs = 0.0;    ///< the slowest first touch of a region
    double medianTouchMs = 0.0;
    int touches = 0;
};

Figures measure(platform::DesktopHost& host, const std::string& file, int width, int height) {
    Figures figures;
    engine::Stage& stage = engine::Stage::sharedInstance();
    engine::Scene* scene = engine::Scene::create();
    KORVA_MaskedPaintNode* canvas = KORVA_MaskedPaintNode::create(true);
    scene->addChild(canvas);
    stage.replaceScene(scene);
    host.stepFixedFrame();
    const engine::Size window = stage.getWinSize();
    const float scale = std::min(window.width / width, window.height / height);

    const auto start = Clock::now();
    canvas->setImageToPaint(file);
    canvas->setImageScale(scale);
    canvas->setImagePosition(engine::Vec2(0.0f, 0.0f));
    canvas->setPaintModality(paintMaskedRegion);
    canvas->prepareRegions();
    figures.setupMs = msSince(start);
    int readyFrames = 0;
    for (; readyFrames < kMaxReadyFrames && !canvas->isReadyToTouch(); ++readyFrames) {
        const auto frameStart = Clock::now();
        host.stepFixedFrame();
        figures.longestFrameMs = std::max(figures.longestFrameMs, msSince(frameStart));
    }
    figures.readyMs = msSince(start);
    // The same number of frames again with nothing being prepared: what a frame costs anyway.
    for (int frame = 0; frame < std::max(readyFrames, kCalmFrames); ++frame) {
        const auto frameStart = Clock::now();
        host.stepFixedFrame();
        figures.calmFrameMs = std::max(figures.calmFrameMs, msSince(frameStart));
    }

    std::vector<double> touches;
    for (int gy = 0; gy < kGrid; ++gy) {
        for (int gx = 0; gx < kGrid; ++gx) {
            const engine::Vec2 point((gx + 0.5f) / kGrid * width * scale,
                                     (gy + 0.5f) / kGrid * height * scale);
            const int regionsBefore = canvas->getRegionFill()->getAreaCount();
            engine::Touch* touch = engine::Touch::create(0, point);
            glFinish();  // the frames drawn before are not the touch's
            const auto touchStart = Clock::now();
            canvas->onTouchBegan(touch);
            glFinish();  // the mask's upload is part of the touch
            const double ms = msSince(touchStart);
            canvas->onTouchEnded(touch);
            if (canvas->getRegionFill()->getAreaCount() != regionsBefore) touches.push_back(ms);
        }
    }
    // The board: a touch outside the picture.
    {
        engine::Touch* touch =
            engine::Touch::create(0, engine::Vec2(window.width - 1.0f, window.height - 1.0f));
        glFinish();
        const auto touchStart = Clock::now();
        canvas->onTouchBegan(touch);
        glFinish();
        touches.push_back(msSince(touchStart));
        canvas->onTouchEnded(touch);
    }
    figures.touches = static_cast<int>(touches.size());
    figures.worstTouchMs = *std::max_element(touches.begin(), touches.end());
    figures.medianTouchMs = median(touches);
    stage.replaceScene(engine::Scene::create());
    host.stepFixedFrame();
    engine::AutoreleasePool::sharedInstance().drain();
    return figures;
}

}  // namespace

int main() {
    engine::setLogLevel(engine::LogLevel::Warning);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::HostConfig config;
    config.width = 1024;
    config.height = 768;
    config.headless = true;
    platform::DesktopHost host;
    if (!host.open(config)) {
        std::fprintf(stderr, "firsttouch_bench: no headless GL context\n");
        return 1;
    }
    engine::FileUtils::sharedInstance().addSearchPath(build_settings::kAssetsDir);  // the brushes
    char folder[] = "/tmp/moonfable-firsttouch-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    const int sizes[][2] = {{1024, 768}, {2048, 1536}, {4096, 3072}};
    std::printf("first touch of a region on a new outline, median of %d runs (a 60 Hz frame is %.1f ms)\n",
                kRuns, kFrameMs);
    std::printf("  %-10s %11s %15s %10s %10s %22s %13s\n", "outline", "page build", "longest frame",
                "(no work)", "ready in", "worst first touch", "median touch");
    bool withinGoal = true;
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const std::vector<uint8_t> pixels = makeOutline(w, h);
        engine::Image image;
        const std::string file = std::string(folder) + "/outline_" + std::to_string(w) + ".png";
        if (!image.initWithRawData(pixels.data(), w, h, true) || !image.saveToFile(file)) return 1;
        std::vector<Figures> runs;
        for (int run = 0; run < kRuns; ++run) runs.push_back(measure(host, file, w, h));
        auto med = [&runs](double Figures::*field) {
            std::vector<double> v;
            for (const Figures& f : runs) v.push_back(f.*field);
            return median(v);
        };
        const double worst = med(&Figures::worstTouchMs);
        withinGoal = withinGoal && worst <= kFrameMs / 2.0;
        std::printf(
            "  %4dx%-5d %8.1f ms %12.1f ms %7.1f ms %7.0f ms %9.2f ms = %4.2f frame %8.2f ms  (%d regions)\n",
            w, h, med(&Figures::setupMs), med(&Figures::longestFrameMs), med(&Figures::calmFrameMs),
            med(&Figures::readyMs), worst, worst / kFrameMs, med(&Figures::medianTouchMs),
            runs.front().touches);
        std::remove(file.c_str());
    }
    std::printf("goal: every first touch within half a frame (%.2f ms): %s\n", kFrameMs / 2.0,
                withinGoal ? "met" : "NOT met");
    rmdir(folder);
    host.close();
    return 0;
}
