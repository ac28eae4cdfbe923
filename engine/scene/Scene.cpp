/** @file Scene.cpp */
#include "engine/scene/Scene.h"

#include "engine/stage/Stage.h"

namespace engine {

// Builds an autoreleased root node that reads the stage's window size once, at construction, and
// ignores its anchor for positioning.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::sharedInstance().getWinSize());
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    scene->autorelease();
    return scene;
}

}  // namespace engine
