/** @file sprites_bench.cpp 5,000 sprites over 4 textures: draw calls per frame and CPU cost per frame.
 *
 * Prints, for two drawing orders, the draw calls of one frame beside the texture changes in that
 * order (the first bind counts as a change), and the ratio of a whole frame's CPU time on the main
 * thread (timers, actions, scene walk, batching, upload, draw calls) to the CPU time of submitting
 * the same vertices from one prepared buffer with one draw call per texture run. Both wait for
 * the GPU with glFinish, and thread CPU time leaves out the rasteriser's own threads, so the
 * ratio measures our side of a frame. Headless: SDL's offscreen driver.
 */
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "platform/desktop/DesktopHost.h"

namespace {
constexpr int kSprites = 5000;
constexpr int kTextures = 4;
constexpr int kRunLength = 50;  ///< sprites in a row sharing a texture in the batched order
constexpr int kSpriteSide = 8;  ///< pixels; small, so rasterising stays a minor part
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kWarmupFrames = 20;
constexpr int kMeasuredFrames = 200;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<engine::Texture2D*> makeTextures() {
    std::vector<engine::Texture2D*> textures;
    for (int t = 0; t < kTextures; ++t) {
        auto* image = engine::Image::create();
        image->initWithRawData(nullptr, kSpriteSide, kSpriteSide, true);
        const engine::Color4B color(static_cast<uint8_t>(60 * t), 200, static_cast<uint8_t>(255 - 60 * t),
                                    255);
        for (int y = 0; y < kSpriteSide; ++y) {
            for (int x = 0; x < kSpriteSide; ++x) image->setPixel(x, y, color);
        }
        engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
        texture->retain();
        textures.push_back(texture);
    }
    return textures;
}

int textureFor(int index, bool batched) {
    return batched ? (index / kRunLength) % kTextures : index % kTextures;
}

int textureChanges(bool batched) {
    int changes = 0;
    int last = -1;
    for (int i = 0; i < kSprites; ++i) {
        const int t = textureFor(i, batched);
        if (t != last) ++changes;
        last = t;
    }
    return changes;
}

engine::Scene* buildScene(const std::vector<engine::Texture2D*>& textures, bool batched) {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(textures[textureFor(i, batched)]);
        // A fixed scatter over the screen, with some rotation and scale so transforms do real work.
        sprite->setPosition(static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight));
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setScale(1.0f + (i % 3) * 0.25f);
        scene->addChild(sprite);
    }
    return scene;
}

/// The peer: the frame's final vertices, uploaded from one buffer and drawn per texture run.
struct RawSubmission {
    std::vector<engine::Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<std::pair<uint32_t, int>> runs;  ///< (texture, quad count) in drawing order
};

RawSubmission prepareRaw(const std::vector<engine::Texture2D*>& textures, engine::Scene* scene,
                         bool batched) {
    RawSubmission raw;
    const auto& children = scene->getChildren();
    for (int i = 0; i < kSprites; ++i) {
        const engine::Node* node = children[static_cast<size_t>(i)];
        const engine::AffineTransform t = node->getNodeToWorldTransform();
        const float w = node->getContentSize().width;
        const float h = node->getContentSize().height;
        const engine::Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            raw.vertices.push_back(
                {corners[k].x, corners[k].y, engine::Color4B(255, 255, 255, 255), us[k], vs[k]});
        }
        const uint32_t texture = textures[textureFor(i, batched)]->getName();
        if (raw.runs.empty() || raw.runs.back().first != texture) raw.runs.push_back({texture, 0});
        ++raw.runs.back().second;
    }
    // One draw call covers at most 65536 vertices, as in the renderer: 5,000 quads fit.
    for (int q = 0; q < kSprites; ++q) {
        for (const uint16_t k : {0, 1, 2, 2, 1, 3}) raw.indices.push_back(static_cast<uint16_t>(q * 4 + k));
    }
    return raw;
}

void submitRaw(const RawSubmission& raw, GLuint vbo, GLuint ibo, GLuint program, GLint mvp,
               const engine::Mat4& proj) {
    glUseProgram(program);
    glUniformMatrix4fv(mvp, 1, GL_FALSE, proj.m);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(raw.vertices.size() * sizeof(engine::Vertex)),
                 raw.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(raw.indices.size() * 2), raw.indices.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(engine::Vertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(8));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glClear(GL_COLOR_BUFFER_BIT);
    size_t first = 0;
    for (const auto& run : raw.runs) {
        glBindTexture(GL_TEXTURE_2D, run.first);
        glDrawElements(GL_TRIANGLES, run.second * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(first * sizeof(uint16_t)));
        first += static_cast<size_t>(run.second) * 6;
    }
}

void measure(const char* name, const std::vector<engine::Texture2D*>& textures, bool batched) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    engine::Scene* scene = buildScene(textures, batched);
    stage.runWithScene(scene);
    stage.drawFrame(1.0f / 60.0f);
    stage.drawFrame(1.0f / 60.0f);
    const unsigned drawCalls = stage.getRenderer().getDrawCallsLastFrame();

    std::vector<double> frame;
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
        const double start = threadSeconds();
        stage.drawFrame(1.0f / 60.0f);
        glFinish();
        if (i >= kWarmupFrames) frame.push_back(threadSeconds() - start);
    }

    const RawSubmission raw = prepareRaw(textures, scene, batched);
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    const engine::GLProgram* program =
        stage.getRenderer().getProgramCache().getProgram(engine::GLProgramCache::kPositionTextureColor);
    const GLuint name_ = program->getProgram();
    const GLint mvp = program->getUniformLocation(engine::GLProgram::kUniformMVPMatrix);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<double> rawTimes;
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
        const double start = threadSeconds();
        submitRaw(raw, buffers[0], buffers[1], name_, mvp, stage.getRenderer().getScreenProjection());
        glFinish();
        if (i >= kWarmupFrames) rawTimes.push_back(threadSeconds() - start);
    }
    glDeleteBuffers(2, buffers);

    const double frameMs = median(frame) * 1e3;
    const double rawMs = median(rawTimes) * 1e3;
    std::printf("%-22s sprites %d  textures %d  texture changes %4d  draw calls %4u  (goal <= changes: %s)\n",
                name, kSprites, kTextures, textureChanges(batched), drawCalls,
                drawCalls <= static_cast<unsigned>(textureChanges(batched)) ? "met" : "MISSED");
    std::printf("%-22s frame CPU %.3f ms  raw buffer CPU %.3f ms  ratio %.2f  (goal <= 2.0: %s)\n", name,
                frameMs, rawMs, frameMs / rawMs, frameMs / rawMs <= 2.0 ? "met" : "MISSED");
}
}  // namespace

int main() {
    engine::setLogLevel(engine::LogLevel::Warning);
    platform::HostConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    platform::DesktopHost host;
    if (!host.open(config)) return 1;
    const std::vector<engine::Texture2D*> textures = makeTextures();
    measure("runs of 50", textures, true);
    measure("interleaved (worst)", textures, false);
    for (engine::Texture2D* texture : textures) texture->release();
    host.close();
    return 0;
}
