/** @file skeleton_bench.cpp 50 balloons animating and drawing: CPU time per frame and draw calls.
 *
 * Usage: skeleton_bench [assets folder] (default: the build's assets folder next to bench/).
 * Prints the median main-thread CPU time of a whole frame (animation update, posing, scene walk,
 * batching, draw calls, glFinish) beside its peer, the CPU time of only advancing and posing the
 * same 50 skeletons, and the draw calls of one frame beside the goal: one per run of slots that
 * share an atlas page and blend mode, in drawing order. Also the CPU time of creating one balloon
 * node from the JSON export beside creating it from the same skeleton in the binary form.
 * Headless: SDL's offscreen driver.
 */
#include <GLES2/gl2.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonAnimationNode.h"
#include "engine/spine/SkeletonBinary.h"
#include "engine/spine/SkeletonJson.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/DesktopHost.h"

namespace {

constexpr int kBalloons = 50;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWarmupFrames = 20;
constexpr int kMeasuredFrames = 300;
constexpr float kFrameDt = 1.0f / 60.0f;
constexpr int kCreations = 50;
/// The balloon is 577 units wide; this keeps fifty of them on one screen.
constexpr float kBalloonScale = 0.3f;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string defaultAssets() {
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    dir = dir.substr(0, dir.find_last_of('/'));
    return dir + "/../assets";
}

/// Runs of (page, blend mode) over every balloon's drawing order: what batching can at best reach.
unsigned batchRuns(const std::vector<engine::SkeletonAnimationNode*>& balloons) {
    unsigned runs = 0;
    int lastPage = -1;
    int lastBlend = -1;
    for (engine::SkeletonAnimationNode* node : balloons) {
        const engine::Skeleton& skeleton = node->getSkeleton();
        for (const int index : skeleton.getDrawOrder()) {
            const engine::Slot& slot = skeleton.getSlots()[static_cast<size_t>(index)];
            if (!slot.attachment || !slot.attachment->region || slot.color.a <= 0.0f) continue;
            const int page = slot.attachment->region->page;
            const int blend = static_cast<int>(slot.data->blendMode);
            if (page != lastPage || blend != lastBlend) ++runs;
            lastPage = page;
            lastBlend = blend;
        }
    }
    return runs;
}

/// Median CPU time of creating (and dropping) one node with `make`.
template <typename Make>
double creationMs(Make make) {
    std::vector<double> times;
    for (int i = 0; i < kCreations; ++i) {
        const double start = threadSeconds();
        engine::RefPtr<engine::SkeletonAnimationNode> node(make());
        if (!node) return -1.0;
        times.push_back(threadSeconds() - start);
    }
    return median(times) * 1e3;
}

void measureCreation(const std::string& assets) {
    const std::string json = assets + "/balloon.json";
    const std::string atlas = assets + "/balloon.atlas";
    const auto data = engine::SkeletonJson::readFile(json);
    if (!data) return;
    const std::string skel = "/tmp/skeleton_bench_balloon.skel";
    engine::FileUtils::writeDataToFile(engine::SkeletonBinary::write(*data), skel);
    const double fromJson =
        creationMs([&] { return engine::SkeletonAnimationNode::createWithJsonFile(json, atlas); });
    const double fromBinary =
        creationMs([&] { return engine::SkeletonAnimationNode::createWithBinaryFile(skel, atlas); });
    std::printf("create one balloon: JSON %.3f ms  binary %.3f ms  ratio %.2f\n", fromJson, fromBinary,
                fromJson / fromBinary);
}

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Warning);
    const std::string assets = argc > 1 ? argv[1] : defaultAssets();
    platform::HostConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    platform::DesktopHost host;
    if (!host.open(config)) return 1;
    engine::Stage& stage = engine::Stage::sharedInstance();

    engine::Scene* scene = engine::Scene::create();
    std::vector<engine::SkeletonAnimationNode*> balloons;
    for (int i = 0; i < kBalloons; ++i) {
        auto* node = engine::SkeletonAnimationNode::createWithJsonFile(assets + "/balloon.json",
                                                                       assets + "/balloon.atlas");
        if (!node) {
            ENGINE_LOG_ERROR("spine", "no balloon skeleton in %s", assets.c_str());
            return 1;
        }
        node->setPosition(static_cast<float>((i % 10) * 100 + 50), static_cast<float>((i / 10) * 150 + 20));
        node->setScale(kBalloonScale);
        node->setTimeScale(0.6f + 0.008f * static_cast<float>(i));
        // The celebration's own animations when present, so the numbers are the game's.
        const engine::SkeletonData& data = node->getSkeleton().getData();
        const std::string variant = "set " + std::to_string(1 + i % 3);
        if (data.findAnimation("move up 1"))
            node->setAnimation(0, "move up 1", true);
        else if (!data.animations.empty())
            node->setAnimation(0, data.animations.front().name, true);
        if (data.findAnimation(variant)) node->setAnimation(1, variant, false);
        scene->addChild(node);
        balloons.push_back(node);
    }
    stage.runWithScene(scene);
    stage.drawFrame(kFrameDt);
    stage.drawFrame(kFrameDt);
    const unsigned drawCalls = stage.getRenderer().getDrawCallsLastFrame();
    const unsigned runs = batchRuns(balloons);

    std::vector<double> frame;
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
        const double start = threadSeconds();
        stage.drawFrame(kFrameDt);
        glFinish();
        if (i >= kWarmupFrames) frame.push_back(threadSeconds() - start);
    }
    std::vector<double> animate;
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
        const double start = threadSeconds();
        for (engine::SkeletonAnimationNode* node : balloons) node->update(kFrameDt);
        if (i >= kWarmupFrames) animate.push_back(threadSeconds() - start);
    }

    const double frameMs = median(frame) * 1e3;
    const double animateMs = median(animate) * 1e3;
    std::printf("balloons %d  slots drawn in %u page/blend runs  draw calls %u  (goal <= runs: %s)\n",
                kBalloons, runs, drawCalls, drawCalls <= runs ? "met" : "MISSED");
    std::printf("frame CPU %.3f ms  animate-only CPU %.3f ms  ratio %.2f  (%.1f%% of a 60 Hz frame)\n",
                frameMs, animateMs, frameMs / animateMs, frameMs / (kFrameDt * 1e3) * 100.0);
    measureCreation(assets);
    host.close();
    return 0;
}
