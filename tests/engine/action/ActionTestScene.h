/** @file ActionTestScene.h A running scene and a frame stepper for action tests (no GL needed). */
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace engine::test {

constexpr float kFrame = 1.0f / 60.0f;  // seconds

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::sharedInstance().replaceScene(Scene::create());
        m_scene = Stage::sharedInstance().getRunningScene();
        AutoreleasePool::sharedInstance().drain();
    }
    void TearDown() override {
        Stage::sharedInstance().replaceScene(Scene::create());
        AutoreleasePool::sharedInstance().drain();
    }
    /// A node in the running scene, so that its actions are not paused.
    Node* addNode() {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }
    static void step(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) Stage::sharedInstance().getActionManager().update(dt);
    }

    Scene* m_scene = nullptr;
};

}  // namespace engine::test
