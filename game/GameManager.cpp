/** @file GameManager.cpp */
#include "game/GameManager.h"

#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

GameManager* GameManager::sharedInstance() {
    static GameManager* const instance = new GameManager();
    return instance;
}

GameManager::GameManager() = default;

bool GameManager::s_banding = false;

void GameManager::installPageBuilders() {
    GameManager* const manager = sharedInstance();
    KORVA_PageLayer::setSceneBuilder([manager](int sceneType, bool animateOnEnter) {
        return manager->getScene(static_cast<SceneTypes>(sceneType), animateOnEnter);
    });
    KORVA_Splash::setMenuContent(mainPageLayer::contentPacks());
}

bool GameManager::laysOutTall(SceneTypes type) {
    return type == SceneMainMenu || type == ScenePuzzle;
}

void GameManager::prepareStage() {
    s_banding = true;
    engine::Stage::sharedInstance().setNarrowestAspect(kNarrowestPageAspect);
}

engine::Scene* GameManager::getScene(SceneTypes type, bool animateOnEnter) {
    // A page is built for the whole window, or for the band its landscape layout needs.
    if (s_banding)
        engine::Stage::sharedInstance().setNarrowestAspect(laysOutTall(type) ? 0.0f : kNarrowestPageAspect);
    KORVA_PageLayer* page = createPage(type);
    if (page == nullptr) {
        ENGINE_LOG_WARN("game", "no page built for scene type %d", static_cast<int>(type));
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(page);
    page->setPageKind(type);
    page->setEnablePageLayerAnimationOnEnter(animateOnEnter);
    return scene;
}

KORVA_PageLayer* GameManager::createPage(SceneTypes type) {
    switch (type) {
        case SceneMainMenu:
            return mainPageLayer::create();
        case ScenePuzzle:
            return puzzlePageLayer::create();
        case ScenePaint:
            return PaintPageLayer::create();
        case ScenePaperToys:
            return PaperToysScene::create();
    }
    return nullptr;
}
