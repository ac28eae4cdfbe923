/** @file Widgets.h Shared set-up for the widget tests: a running scene and solid pictures. */
#pragma once

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TestStage.h"

namespace widgets_test {

// Gives widget tests a fixture that starts a scene the first time one is asked for, makes
// one-colour sprites and passes touches on to the stage. The colours are opaque, for exact
// comparison with screen pixels.
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kBlue(0, 0, 255, 255);
const engine::Color4B kBlack(0, 0, 0, 255);

class WidgetTest : public moonfable::test::StageTest {
protected:
    // Later calls return the same scene. m_scene is a plain pointer, so it relies on the stage to
    // keep the scene alive.
    engine::Scene* scene() {
        if (!m_scene) {
            m_scene = engine::Scene::create();
            stage().runScene(m_scene);
        }
        return m_scene;
    }
    static engine::Sprite* solid(const engine::Color4B& color, int w, int h) {
        return engine::Sprite::createWithTexture(
            moonfable::test::exactTexture(moonfable::test::solidImage(color, w, h)));
    }
    void touch(int id, float x, float y, engine::TouchPhase phase) {
        stage().touch(id, engine::Vec2(x, y), phase);
    }

private:
    engine::Scene* m_scene = nullptr;
};

}  // namespace widgets_test
