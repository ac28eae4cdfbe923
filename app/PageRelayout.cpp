/** @file PageRelayout.cpp */
#include "app/PageRelayout.h"

#include "KORVA/pages/KORVA_PageLayer.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/GameManager.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"

namespace app {
namespace {
/// The page a scene holds: pages are their scene's only child.
KORVA_PageLayer* pageOf(engine::Scene* scene) {
    if (scene == nullptr || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<KORVA_PageLayer*>(scene->getChildren().front());
}

/// The type a page can be built again as, or -1 for a page that keeps its layout until it is left.
int rebuildableType(KORVA_PageLayer* page) {
    // Curtains up: the page is leaving or arriving, and the next one is built for the new size anyway.
    if (page == nullptr || page->getUpperCurtain() != nullptr) return -1;
    if (dynamic_cast<mainPageLayer*>(page) != nullptr) return SceneMainMenu;
    if (dynamic_cast<PaperToysScene*>(page) != nullptr) return ScenePaperToys;
    if (dynamic_cast<puzzlePageLayer*>(page) != nullptr) return ScenePuzzle;
    if (dynamic_cast<PaintPageLayer*>(page) != nullptr) return ScenePaint;
    return -1;
}

/// Hands what the child did on `old` to the page built again for the new shape in `scene`.
void carryOver(KORVA_PageLayer* old, engine::Scene* scene) {
    KORVA_PageLayer* fresh = pageOf(scene);
    const auto* oldPuzzle = dynamic_cast<puzzlePageLayer*>(old);
    auto* puzzle = dynamic_cast<puzzlePageLayer*>(fresh);
    if (oldPuzzle != nullptr && puzzle != nullptr) puzzle->takeOver(*oldPuzzle);
    const auto* oldPaint = dynamic_cast<PaintPageLayer*>(old);
    auto* paint = dynamic_cast<PaintPageLayer*>(fresh);
    if (oldPaint != nullptr && paint != nullptr) paint->takeOver(*oldPaint);
    // A pause panel open over the page is open over the new one.
    if (old->getChildByTag(KORVA_Layer::kPausePanelTag) != nullptr && fresh != nullptr)
        fresh->showPausePanel();
}

void addCover(engine::Scene* scene) {
    const engine::Rect shown = engine::Stage::sharedInstance().getVisibleRect();
    const float side = std::max(shown.size.width, shown.size.height);
    engine::LayerColor* cover = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), side, side);
    cover->setPosition(shown.origin);
    scene->addChild(cover, PageRelayout::kCoverZOrder);
    cover->runAction(engine::Sequence::create(engine::DelayTime::create(PageRelayout::kCoverSeconds),
                                              engine::RemoveSelf::create()));
}
}  // namespace

void PageRelayout::install() {
    GameManager* game = GameManager::sharedInstance();
    KORVA_PageLayer::setSceneBuilder([this, game](int sceneType, bool animateOnEnter) {
        useFrameSize();
        return game->getScene(static_cast<SceneTypes>(sceneType), animateOnEnter);
    });
}

void PageRelayout::useFrameSize() {
    if (!m_pending) return;
    m_pending = false;
    const engine::Size frame = engine::Stage::sharedInstance().getFrameSize();
    engine::Stage::sharedInstance().setDesignResolutionSize(frame.width, frame.height);
}

void PageRelayout::follow(int pixelWidth, int pixelHeight) {
    engine::Stage& stage = engine::Stage::sharedInstance();
    // The whole laid-out size: a page in a band of a narrow window was laid out for all of it.
    const engine::Size laidOut = stage.getVisibleRect().size;
    stage.setFrameSize(pixelWidth, pixelHeight);
    stage.setDesignResolutionSize(laidOut.width, laidOut.height, engine::Stage::ResolutionPolicy::ShowAll);
}

void PageRelayout::apply(int pixelWidth, int pixelHeight) {
    follow(pixelWidth, pixelHeight);
    engine::Stage& stage = engine::Stage::sharedInstance();
    const engine::Size frame = stage.getFrameSize();
    const engine::Size laidOut = stage.getVisibleRect().size;
    if (frame.width == laidOut.width && frame.height == laidOut.height) {
        m_pending = false;
        return;
    }
    KORVA_PageLayer* page = pageOf(stage.getRunningScene());
    const int type = rebuildableType(page);
    if (type < 0) {
        m_pending = true;
        return;
    }
    m_pending = true;
    // The painting goes to its file and its undo to the shelf first: the page built for the new shape
    // takes them from there.
    if (auto* paint = dynamic_cast<PaintPageLayer*>(page)) paint->shelveWork();
    useFrameSize();
    engine::Scene* scene = GameManager::sharedInstance()->getScene(static_cast<SceneTypes>(type), false);
    if (scene == nullptr) return;
    carryOver(page, scene);
    addCover(scene);
    stage.replaceScene(scene);
}

}  // namespace app
