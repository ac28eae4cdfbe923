/** @file Renderer_test.cpp Batching, triangles and the frame counters of the renderer. */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using namespace moonfable::test;

namespace {
// Checks how the renderer gathers quads and triangles into draw calls and what it refuses, using
// its frame counters, the length of its queue and the pixels on the screen. drawCallsFor() turns a
// pattern of letters into a scene, runs one frame and returns the draw call count; the counters
// describe the last frame, so they are read after a step. The tests for bad triangles and for
// scissors skip the scene's nodes and call the renderer directly.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

class RendererTest : public StageTest {
protected:
    engine::Renderer& renderer() { return engine::Stage::sharedInstance().getRenderer(); }
    /// Draws the scene whose children use textures in the order of `pattern` ('A', 'B', 'C' or 'L' for a
    /// layer).
    unsigned drawCallsFor(const std::string& pattern) {
        // 'A' and 'C' show the same red picture from two separate textures.
        engine::Texture2D* textures[3] = {exactTexture(solidImage(kRed, 2, 2)),
                                          exactTexture(solidImage(kGreen, 2, 2)),
                                          exactTexture(solidImage(kRed, 2, 2))};
        engine::Scene* scene = engine::Scene::create();
        float x = 0.0f;
        for (const char c : pattern) {
            engine::Node* node = nullptr;
            if (c == 'L') {
                node = engine::LayerColor::create(kGreen, 2.0f, 2.0f);
            } else {
                // 'A' to 'C' become indices 0 to 2. Another letter, apart from 'L', would index
                // outside the array.
                node = engine::Sprite::createWithTexture(textures[c - 'A']);
            }
            // Nodes 2 wide are set 4 apart, so they do not overlap. They share the default z and
            // are therefore drawn in pattern order.
            node->setPosition(x += 4.0f, 10.0f);
            scene->addChild(node);
        }
        // Running a new scene replaces the one from the previous call, so the counts of different
        // patterns do not add up.
        stage().runScene(scene);
        stage().step();
        return renderer().getDrawCallsLastFrame();
    }
};
}  // namespace

TEST_F(RendererTest, OneDrawCallPerTextureChangeInDrawingOrder) {
    // The screen clear is not a draw call; each run of equal texture and blend is one.
    const struct {
        const char* pattern;
        unsigned drawCalls;
    } cases[] = {
        {"", 0}, {"A", 1}, {"AAAA", 1}, {"AAB", 2}, {"ABAB", 4}, {"AABBCC", 3}, {"LL", 1}, {"ALLA", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(drawCallsFor(c.pattern), c.drawCalls) << "pattern " << c.pattern;
}

TEST_F(RendererTest, VertexCounterCountsEverySubmittedVertex) {
    drawCallsFor("AAB");
    // Three sprites of 4 vertices make 12, although they take two draw calls.
    EXPECT_EQ(renderer().getVerticesLastFrame(), 12u);
}

TEST_F(RendererTest, DifferentBlendFunctionsAreNotMerged) {
    engine::Texture2D* texture = exactTexture(solidImage(kRed, 2, 2));
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        // The texture is the same throughout, so the additive sprite in the middle is what splits
        // the frame into three runs.
        if (i == 1) sprite->setBlendFunc(engine::BlendFunc::additive());
        scene->addChild(sprite);
    }
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 3u);
}

namespace {
/// Draws a right triangle with legs of 40 points through the triangles entry, as skeletons do.
class TriangleNode final : public engine::Node {
public:
    explicit TriangleNode(engine::Texture2D* texture) : m_texture(texture) {}
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override {
        const Color4B white(255, 255, 255, 255);
        // The vertices give position, colour and texture coordinates in the node's own space; the
        // transform passed along below moves them to where the node stands.
        const engine::Vertex triangle[3] = {{0.0f, 0.0f, white, 0.0f, 0.0f},
                                            {40.0f, 0.0f, white, 1.0f, 0.0f},
                                            {0.0f, 40.0f, white, 0.0f, 1.0f}};
        const uint16_t indices[3] = {0, 1, 2};
        // The blend function has to equal that of a plain sprite, or the test below would count
        // two draw calls instead of one.
        renderer.addTriangles(m_texture, engine::BlendFunc::alphaPremultiplied(), triangle, 3, indices, 3,
                              transform);
    }

private:
    // A plain pointer that takes no reference, so the texture has to outlive the node's drawing.
    engine::Texture2D* m_texture;
};
}  // namespace

TEST_F(RendererTest, TexturedTrianglesBatchWithQuadsOfTheSameTexture) {
    engine::Texture2D* texture = exactTexture(solidImage(kGreen, 2, 2));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(sprite);
    auto* triangle = new TriangleNode(texture);
    triangle->autorelease();
    triangle->setPosition(100.0f, 100.0f);
    scene->addChild(triangle);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 1u) << "the triangles and the sprite share one draw call";
    EXPECT_EQ(stage().pixelAt(105, 105), kGreen);
    // The point (35, 35) from the corner lies inside the 40 by 40 box but past the slanted side,
    // as 35 + 35 is more than 40. At (5, 5) the sum is 10, which is inside.
    EXPECT_EQ(stage().pixelAt(135, 135), kBlack);
    EXPECT_EQ(stage().pixelAt(1, 1), kGreen);
}

TEST_F(RendererTest, MalformedTrianglesAreRefused) {
    const engine::Vertex vertices[3] = {};
    // With three vertices the highest valid index is 2.
    const uint16_t outOfRange[3] = {0, 1, 7};
    // Two indices do not make a whole triangle.
    const uint16_t notTriangles[2] = {0, 1};
    // A refused call queues nothing, so an unchanged count is the sign of refusal.
    const size_t before = renderer().getQueuedCommandCount();
    renderer().addTriangles(nullptr, engine::BlendFunc(), vertices, 3, outOfRange, 3);
    renderer().addTriangles(nullptr, engine::BlendFunc(), vertices, 3, notTriangles, 2);
    renderer().addTriangles(nullptr, engine::BlendFunc(), nullptr, 3, outOfRange, 3);
    EXPECT_EQ(renderer().getQueuedCommandCount(), before);
}

TEST_F(RendererTest, ScissorKeepsDrawingInsideItsRectangle) {
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    // A complete frame first leaves an empty black screen; the quad is then drawn over it by
    // render() without another step.
    stage().step();
    renderer().pushScissor(engine::Rect(10.0f, 10.0f, 20.0f, 20.0f));
    // The first rectangle spans 10 to 30 both ways, this one 20 to 120 across and 0 to 100 up.
    // What remains is 20 to 30 across and 10 to 30 up.
    renderer().pushScissor(engine::Rect(20.0f, 0.0f, 100.0f, 100.0f));  // nested: the intersection
    // The corners run bottom left, bottom right, top left, top right, not around the edge.
    const engine::Vertex quad[4] = {{0.0f, 0.0f, kRed, 0, 0},
                                    {100.0f, 0.0f, kRed, 0, 0},
                                    {0.0f, 100.0f, kRed, 0, 0},
                                    {100.0f, 100.0f, kRed, 0, 0}};
    renderer().addQuad(nullptr, engine::BlendFunc::alphaPremultiplied(), quad);
    // Both rectangles are popped before render() and still clip the quad, so the scissor in force
    // when a command is queued is the one that counts.
    renderer().popScissor();
    renderer().popScissor();
    renderer().render();
    EXPECT_EQ(stage().pixelAt(25, 25), kRed);
    // This pixel is inside the first rectangle but left of the second; the next two are inside the
    // second but above the first.
    EXPECT_EQ(stage().pixelAt(15, 25), kBlack);
    EXPECT_EQ(stage().pixelAt(25, 35), kBlack);
    EXPECT_EQ(stage().pixelAt(60, 60), kBlack);
}
