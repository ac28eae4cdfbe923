/** @file GameManager.cpp */
#include "game/GameManager.h"

#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/pages/KORVA_Splash.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

// Turns a scene type into a scene ready to run: the type picks a page class, and the page goes
// into a new scene and is told its kind and whether to animate. The page base comes here through a
// callback that carries the type as a plain int.
GameManager* GameManager::sharedInstance() {
    static GameManager* const instance = new GameManager();
    return instance;
}

GameManager::GameManager() = default;

void GameManager::installPageBuilders() {
    GameManager* const manager = sharedInstance();
    // The lambda keeps a bare pointer, which stays valid because the instance is never deleted.
    KORVA_PageLayer::setSceneBuilder([manager](int sceneType, bool animateOnEnter) {
        return manager->getScene(static_cast<SceneTypes>(sceneType), animateOnEnter);
    });
    KORVA_Splash::setMenuContent(mainPageLayer::contentPacks());
}

engine::Scene* GameManager::getScene(SceneTypes type, bool animateOnEnter) {
    // Made before the scene, so a failed page leaves no empty scene behind.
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
    // Reached by a value without a case, such as an int the builder's unchecked cast let through;
    // getScene then logs its number.
    return nullptr;
}
