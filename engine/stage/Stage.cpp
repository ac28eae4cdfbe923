/** @file Stage.cpp */
#include "engine/stage/Stage.h"

#include "engine/scene/Scene.h"

namespace engine {

Stage& Stage::instance() {
    static Stage stage;
    return stage;
}

void Stage::replaceScene(Scene* scene) {
    if (!scene || scene == m_runningScene) return;
    scene->retain();
    Scene* old = m_runningScene;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    if (old) old->release();
}

}  // namespace engine
