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
// Checks how the renderer turns a scene into draw calls, by drawing small scenes and reading back
// its counters and single pixels. A scene goes to runScene and then step, after which the
// LastFrame getters describe the frame just drawn. The malformed-triangle and scissor tests queue
// commands on the renderer directly instead. The later tests cover fill: when a full-screen
// picture removes what lies under it, when it becomes a clear, and when it must do neither.
const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

class RendererTest : public StageTest {
protected:
    engine::Renderer& renderer() { return engine::Stage::sharedInstance().getRenderer(); }
    /// Draws the scene whose children use textures in the order of `pattern` ('A', 'B', 'C' or 'L' for a
    /// layer).
    unsigned drawCallsFor(const std::string& pattern) {
        // The first and third textures look the same but are separate objects, so a change from A
        // to C is a change of texture and not of colour.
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
                // Letters other than L index the three textures, so a pattern may hold only A, B,
                // C and L.
                node = engine::Sprite::createWithTexture(textures[c - 'A']);
            }
            // Nodes sit at x = 4, 8, 12 and so on, in the order they are drawn.
            node->setPosition(x += 4.0f, 10.0f);
            scene->addChild(node);
        }
        stage().runScene(scene);
        // The counters describe a finished frame, so the scene has to be stepped before they are
        // read.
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
    // ABAB costs four calls because drawing order is kept and equal textures are not gathered
    // across others; ALLA splits into A, LL and A.
    for (const auto& c : cases) EXPECT_EQ(drawCallsFor(c.pattern), c.drawCalls) << "pattern " << c.pattern;
}

TEST_F(RendererTest, VertexCounterCountsEverySubmittedVertex) {
    drawCallsFor("AAB");
    // Three sprites of four vertices each; merging the two A sprites into one call does not lower
    // the count.
    EXPECT_EQ(renderer().getVerticesLastFrame(), 12u);
}

TEST_F(RendererTest, DifferentBlendFunctionsAreNotMerged) {
    engine::Texture2D* texture = exactTexture(solidImage(kRed, 2, 2));
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        // Only the middle sprite differs, so its neighbours share texture and blend yet cannot
        // join across it: three runs.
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
        // Each vertex is x, y, colour, u, v; white leaves the texture's own colour unchanged.
        const engine::Vertex triangle[3] = {{0.0f, 0.0f, white, 0.0f, 0.0f},
                                            {40.0f, 0.0f, white, 1.0f, 0.0f},
                                            {0.0f, 40.0f, white, 0.0f, 1.0f}};
        const uint16_t indices[3] = {0, 1, 2};
        // The points are local to the node; passing the transform along is what puts the triangle
        // at the node's position.
        renderer.addTriangles(m_texture, engine::BlendFunc::alphaPremultiplied(), triangle, 3, indices, 3,
                              transform);
    }

private:
    // A plain pointer that takes no reference, so the texture must stay alive for as long as the
    // node is drawn.
    engine::Texture2D* m_texture;
};
}  // namespace

TEST_F(RendererTest, TexturedTrianglesBatchWithQuadsOfTheSameTexture) {
    engine::Texture2D* texture = exactTexture(solidImage(kGreen, 2, 2));
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    // With the anchor at its corner the sprite starts at the origin, so the sample at (1, 1) falls
    // on it.
    sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(sprite);
    auto* triangle = new TriangleNode(texture);
    // Gives up the reference from new to the autorelease pool; the scene keeps the node once it is
    // added.
    triangle->autorelease();
    triangle->setPosition(100.0f, 100.0f);
    scene->addChild(triangle);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 1u) << "the triangles and the sprite share one draw call";
    // The slanted side is where the offsets from (100, 100) add up to 40: 5 + 5 lies inside, 35 +
    // 35 outside, although both points are within the triangle's bounding box.
    EXPECT_EQ(stage().pixelAt(105, 105), kGreen);
    EXPECT_EQ(stage().pixelAt(135, 135), kBlack);
    EXPECT_EQ(stage().pixelAt(1, 1), kGreen);
}

TEST_F(RendererTest, MalformedTrianglesAreRefused) {
    const engine::Vertex vertices[3] = {};
    const uint16_t outOfRange[3] = {0, 1, 7};
    const uint16_t notTriangles[2] = {0, 1};
    const size_t before = renderer().getQueuedCommandCount();
    // Index 7 reaches past the three vertices, two indices do not make a triangle, and the last
    // call has no vertices at all. A refused call must leave the queue as it was.
    renderer().addTriangles(nullptr, engine::BlendFunc(), vertices, 3, outOfRange, 3);
    renderer().addTriangles(nullptr, engine::BlendFunc(), vertices, 3, notTriangles, 2);
    renderer().addTriangles(nullptr, engine::BlendFunc(), nullptr, 3, outOfRange, 3);
    EXPECT_EQ(renderer().getQueuedCommandCount(), before);
}

TEST_F(RendererTest, ScissorKeepsDrawingInsideItsRectangle) {
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    // Draws an empty frame first, so that pixels the quad does not reach are known to be black.
    stage().step();
    renderer().pushScissor(engine::Rect(10.0f, 10.0f, 20.0f, 20.0f));
    renderer().pushScissor(engine::Rect(20.0f, 0.0f, 100.0f, 100.0f));  // nested: the intersection
    const engine::Vertex quad[4] = {{0.0f, 0.0f, kRed, 0, 0},
                                    {100.0f, 0.0f, kRed, 0, 0},
                                    {0.0f, 100.0f, kRed, 0, 0},
                                    {100.0f, 100.0f, kRed, 0, 0}};
    renderer().addQuad(nullptr, engine::BlendFunc::alphaPremultiplied(), quad);
    // The scissors are popped before render runs, so the clipping must have been recorded with the
    // quad when it was queued.
    renderer().popScissor();
    renderer().popScissor();
    renderer().render();
    // The two rectangles share x 20 to 30 and y 10 to 30. (25, 25) is in both, (15, 25) only in
    // the first, (25, 35) and (60, 60) only in the second.
    EXPECT_EQ(stage().pixelAt(25, 25), kRed);
    EXPECT_EQ(stage().pixelAt(15, 25), kBlack);
    EXPECT_EQ(stage().pixelAt(25, 35), kBlack);
    EXPECT_EQ(stage().pixelAt(60, 60), kBlack);
}

// ---- fill: opaque draws replace, covered draws are skipped, a one-colour cover is a clear

namespace {
const Color4B kBlue(0, 0, 255, 255);

/// Draws its children inside a scissor rectangle, as a scroll view does.
class ScissoredNode final : public engine::Node {
public:
    // The node comes back autoreleased, so a caller must add it to a parent to keep it.
    static ScissoredNode* create(const engine::Rect& rect) {
        auto* node = new ScissoredNode();
        node->m_rect = rect;
        node->autorelease();
        return node;
    }
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parent, uint64_t& order) override {
        // The push and pop must enclose the whole visit, so that the commands of all descendants
        // are clipped and later siblings are not. The rectangle is passed as stored, without the
        // parent transform.
        renderer.pushScissor(m_rect);
        engine::Node::visit(renderer, parent, order);
        renderer.popScissor();
    }

private:
    engine::Rect m_rect;
};

/// A sprite of `image` stretched over the whole test window.
engine::Sprite* fullScreen(engine::Texture2D* texture, float width, float height) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(engine::Vec2::zero());
    // Scale is window size over texture size, so a texture 4 wide is stretched by width / 4.
    sprite->setScale(width / texture->getContentSize().width, height / texture->getContentSize().height);
    return sprite;
}
}  // namespace

TEST_F(RendererTest, WhatAnOpaqueFullScreenPictureCoversIsNotDrawnAndTheRestStillBlends) {
    const float w = static_cast<float>(stage().width()), h = static_cast<float>(stage().height());
    // Two colours keep the picture from being turned into a clear, so it still counts as a draw
    // call.
    engine::Image* striped = paintedImage(4, 4, [](int x, int) { return x < 2 ? kRed : kGreen; });
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < 3; ++i) {  // three layers that the picture hides
        // These would batch into one call of their own, so drawing them would raise the expected
        // count from 2 to 3.
        auto* hidden = engine::LayerColor::create(Color4B(9, 9, 9, 255), 50.0f, 50.0f);
        hidden->setPosition(10.0f * i, 0.0f);
        scene->addChild(hidden);
    }
    scene->addChild(fullScreen(exactTexture(striped), w, h));
    auto* veil = engine::LayerColor::create(Color4B(0, 0, 255, 128), 40.0f, 40.0f);
    scene->addChild(veil);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 2u)
        << "the picture and the veil; nothing under the picture";
    // Samples near the far edge in y, beyond the 40 point veil, where the picture shows unblended:
    // red in its left half, green in its right.
    EXPECT_EQ(stage().pixelAt(5, static_cast<int>(h) - 5), kRed);
    EXPECT_EQ(stage().pixelAt(static_cast<int>(w) - 5, static_cast<int>(h) - 5), kGreen);
    const Color4B veiled = stage().pixelAt(5, 5);  // half blue over red
    // The veil's alpha is 128 of 255, which leaves 255 - 128 = 127 of the red and adds 128 of
    // blue.
    EXPECT_NEAR(veiled.r, 127, 2);
    EXPECT_NEAR(veiled.b, 128, 2);
}

TEST_F(RendererTest, AFullScreenPictureOfOneColourIsDrawnAsAClear) {
    const float w = static_cast<float>(stage().width()), h = static_cast<float>(stage().height());
    engine::Scene* scene = engine::Scene::create();
    // Lies wholly under the picture; if it were still drawn, the count could not be 0.
    scene->addChild(engine::LayerColor::create(kRed, 30.0f, 30.0f));
    engine::Sprite* white = fullScreen(exactTexture(solidImage(Color4B(255, 255, 255, 255), 8, 8)), w, h);
    white->setColor(engine::Color3B(0, 255, 255));  // tinted: the clear takes the tint
    scene->addChild(white);
    stage().runScene(scene);
    stage().step();
    EXPECT_EQ(renderer().getDrawCallsLastFrame(), 0u) << "no shader runs for a plain backdrop";
    EXPECT_EQ(stage().pixelAt(5, 5), Color4B(0, 255, 255, 255));
    // The opposite corner shows that the clear fills the window and not just the area near the
    // origin.
    EXPECT_EQ(stage().pixelAt(static_cast<int>(w) - 1, static_cast<int>(h) - 1), Color4B(0, 255, 255, 255));
}

TEST_F(RendererTest, ACoverLimitedByAScissorOrLetThroughByTransparencyHidesNothing) {
    const float w = static_cast<float>(stage().width()), h = static_cast<float>(stage().height());
    for (const bool clipped : {false, true}) {
        engine::Scene* scene = engine::Scene::create();
        auto* under = engine::LayerColor::create(kRed, 30.0f, 30.0f);
        // Puts the red square against the right edge, outside the left half that the scissor
        // leaves open.
        under->setPosition(w - 30.0f, 0.0f);
        scene->addChild(under);
        engine::Sprite* cover = fullScreen(exactTexture(solidImage(kBlue, 4, 4)), w, h);
        if (clipped) {
            // The cover reaches only the left half: the red square at the right must show.
            auto* scissor = ScissoredNode::create(engine::Rect(0.0f, 0.0f, w / 2.0f, h));
            scissor->addChild(cover);
            scene->addChild(scissor);
        } else {
            // At opacity 200 about 55 of the red shows through. The cover has no red itself, so a
            // reading above 40 can only come from the square below.
            cover->setOpacity(200);  // faded: what lies under it shows through
            scene->addChild(cover);
        }
        stage().runScene(scene);
        stage().step();
        const Color4B seen = stage().pixelAt(static_cast<int>(w) - 5, 5);
        if (clipped)
            EXPECT_EQ(seen, kRed) << "outside the scissor";
        else
            EXPECT_GT(seen.r, 40) << "through the faded cover";
    }
}
