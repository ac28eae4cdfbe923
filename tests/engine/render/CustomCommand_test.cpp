/** @file CustomCommand_test.cpp Custom render commands: own GL program and blend, state restored after. */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using namespace moonfable::test;

namespace {
// Checks that a callback queued with Renderer::addCustom can use its own GL program, blend
// function and raw GL calls without changing what is drawn after it. PointNode queues such a
// callback from draw(), and it runs later, when the queue is rendered. The first test sends a
// whole scene through one frame and judges by pixels. The second fills the queue by hand and
// records the order in which the callbacks run.
const char* const kPointVertex = R"(
attribute vec2 a_position;
uniform mat4 u_MVPMatrix;
void main() {
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    gl_PointSize = 8.0;
}
)";
const char* const kPointFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

/// Draws one 8-pixel GL point at its own origin, additively, and leaves that GL state behind.
class PointNode final : public engine::Node {
public:
    explicit PointNode(engine::GLProgram* program) : m_program(program) {}
    void draw(engine::Renderer& renderer, const engine::AffineTransform& transform) override {
        engine::GLProgram* program = m_program.get();
        // The callback captures the raw program pointer, so the program has to live until the
        // queue is rendered; the node's m_program reference keeps it alive as long as the node
        // exists.
        renderer.addCustom(transform,
                           [program](const engine::Mat4& modelView, const engine::Mat4& projection) {
                               // Static storage keeps this address valid after the callback
                               // returns, because attribute 0 is left pointing at it.
                               static const GLfloat origin[2] = {0.0f, 0.0f};
                               // GL writes uniforms to the program in use, so this comes before
                               // the uniform calls.
                               program->use();
                               program->setUniformsForBuiltins(modelView, projection);
                               // With GL_ONE, GL_ONE this adds 0.5 * 255, about 128, to green and
                               // leaves red, blue and alpha as they were.
                               program->setUniform4f("u_color", 0.0f, 0.5f, 0.0f, 0.0f);
                               glBlendFunc(GL_ONE, GL_ONE);
                               // With no buffer bound, the last argument of glVertexAttribPointer
                               // is a memory address; with one bound it would be read as an offset
                               // into that buffer.
                               glBindBuffer(GL_ARRAY_BUFFER, 0);
                               glEnableVertexAttribArray(0);
                               // The vertex shader has a single attribute, so array 5 feeds
                               // nothing; it is one more piece of state for the renderer to put
                               // back.
                               glEnableVertexAttribArray(5);
                               glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, origin);
                               glDrawArrays(GL_POINTS, 0, 1);
                               glEnable(GL_SCISSOR_TEST);
                               // If this one-pixel scissor stayed on, the sprite drawn next at
                               // (100, 100) would be clipped away.
                               glScissor(0, 0, 1, 1);
                           });
    }

private:
    engine::RefPtr<engine::GLProgram> m_program;
};

class CustomCommandTest : public StageTest {};
}  // namespace

TEST_F(CustomCommandTest, PointsDrawWithTheirOwnBlendAndTheNextSpriteBlendsNormally) {
    engine::GLProgram* program = engine::GLProgram::createWithSources(kPointVertex, kPointFragment);
    ASSERT_NE(program, nullptr);
    engine::Stage::sharedInstance().getRenderer().getProgramCache().addProgram(program, "test.points");

    engine::Scene* scene = engine::Scene::create();
    // An opaque grey of 100 behind everything gives both blends a known value to start from.
    scene->addChild(engine::LayerColor::create(Color4B(100, 100, 100, 255)));
    auto* points = new PointNode(program);
    points->autorelease();
    points->setPosition(50.0f, 50.0f);  // the point is drawn at the node's origin through its model-view
    scene->addChild(points);
    // Half-transparent blue after the custom command, away from the point.
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(exactTexture(solidImage(Color4B(0, 0, 255, 128), 10, 10)));
    sprite->setAnchorPoint(engine::Vec2::zero());
    sprite->setPosition(100.0f, 100.0f);
    scene->addChild(sprite);
    stage().runScene(scene);
    stage().step();

    const Color4B point = stage().pixelAt(50, 50);
    EXPECT_EQ(point.r, 100);
    EXPECT_NEAR(point.g, 100 + 128, 1) << "added to the grey: the command's own blend function";
    // The 8-pixel point reaches about 4 pixels from (50, 50), so (60, 60) keeps the background.
    EXPECT_EQ(stage().pixelAt(60, 60), Color4B(100, 100, 100, 255));

    // Alpha 128 leaves 100 * 127 / 255, about 50, of the grey, and blue gains 128 on top. Leaked
    // additive blending would leave red at 100.
    const Color4B blended = stage().pixelAt(105, 105);
    EXPECT_NEAR(blended.r, 50, 1) << "normal blending: half of the grey shows through";
    EXPECT_NEAR(blended.g, 50, 1);
    EXPECT_NEAR(blended.b, 50 + 128, 1);
}

TEST_F(CustomCommandTest, RunsAtItsPlaceInTheQueue) {
    engine::Scene* scene = engine::Scene::create();
    stage().runScene(scene);
    engine::Renderer& renderer = engine::Stage::sharedInstance().getRenderer();
    std::vector<int> order;
    // The callbacks write to the local vector by reference, so render() has to run before this
    // test returns.
    renderer.addCustom(engine::AffineTransform::identity(),
                       [&](const engine::Mat4&, const engine::Mat4&) { order.push_back(1); });
    // The second callback sits inside a group. The expected 1, 2, 3 means the group runs where it
    // was pushed, neither ahead of the plain commands nor after them.
    renderer.pushGroup();
    renderer.addCustom(engine::AffineTransform::identity(),
                       [&](const engine::Mat4&, const engine::Mat4&) { order.push_back(2); });
    renderer.popGroup();
    renderer.addCustom(engine::AffineTransform::identity(),
                       [&](const engine::Mat4&, const engine::Mat4&) { order.push_back(3); });
    renderer.render();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
