/** @file TransitionScene.cpp */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/stage/Stage.h"

namespace engine {

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float seconds, Scene* scene) {
    Scene* running = Stage::sharedInstance().getRunningScene();
    if (!scene || scene == running) return false;
    m_duration = std::max(0.0f, seconds);
    m_inScene = scene;
    m_outScene = running;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    m_inScene->onEnter();
    updateProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    const float progress = m_duration > 0.0f ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    updateProgress(progress);
    if (progress >= 1.0f) finish();
}

void TransitionScene::finish() {
    m_finished = true;
    unscheduleUpdate();
    resetTransform(m_inScene.get());
    // The stage releases this transition while replacing it; keep it alive until the frame ends.
    retain();
    Stage::sharedInstance().replaceScene(m_inScene.get());
    m_outScene.reset();
    autorelease();
}

void TransitionScene::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    // Replaced before the end: the incoming scene was entered here, so it is exited here too.
    if (!m_finished && m_inScene && m_inScene->isRunning()) {
        m_inScene->onExit();
        m_inScene->cleanup();
    }
}

void TransitionScene::resetTransform(Scene* scene) {
    scene->setPosition(Vec2::zero());
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setSkewX(0.0f);
    scene->setSkewY(0.0f);
    scene->setVisible(true);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform,
                            uint64_t& drawCounter) {
    if (!isVisible()) return;
    Scene* first = m_incomingOnTop ? m_outScene.get() : m_inScene.get();
    Scene* second = m_incomingOnTop ? m_inScene.get() : m_outScene.get();
    if (first) first->visit(renderer, parentTransform, drawCounter);
    if (second) second->visit(renderer, parentTransform, drawCounter);
    Scene::visit(renderer, parentTransform, drawCounter);  // overlays such as a fade's colour
}

}  // namespace engine
