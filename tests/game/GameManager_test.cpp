/** @file GameManager_test.cpp The scene factory with the real pages and assets, and its fallbacks. */
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/PaintPageLayer.h"
#include "game/PaperToysScene.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestStage.h"

using namespace moonfable::test;

namespace {

// Checks which page the scene factory builds for each scene type, and how pages replace one
// another on a running stage. The fixture points the file search at the real assets and holds
// pop-ups back. Some tests only inspect a scene the factory returns, while others run it, travel
// to another page and step frames until the trip is over. Arrival is judged by the type of the
// running page and, on the trip to the puzzle and back, by one pixel compared with the first menu.
// Search paths, settings and the picture key are shared by the whole process, so the search paths
// and the key are put back after use.
constexpr int32_t kNoPopupActions = 1000;

class GameManagerTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // Kept before the list is replaced, because the file utilities are one shared instance and
        // a later test would otherwise inherit these paths.
        m_searchPaths = engine::FileUtils::sharedInstance().getSearchPaths();
        engine::FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
        GameManager::installPageBuilders();
        // Every page built counts a game action; no pop-up may come over the pages these tests read.
        settings_keys::writeSetting(settings_keys::kActionsGameLeftSession, kNoPopupActions);
        settings_keys::writeSetting(settings_keys::kActionsGameLeftTotal, kNoPopupActions);
    }
    void TearDown() override {
        // The stage is reset while the test's own search paths still hold; only then does the
        // saved list return.
        stage().reset();
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }
    static GameManager* manager() { return GameManager::sharedInstance(); }
    // Gives null for a null scene, for one that doesn't hold exactly one child, and for a child
    // that is no page layer, so a cast of the result fails cleanly in the expectations.
    static KORVA_PageLayer* pageOf(engine::Scene* scene) {
        if (scene == nullptr || scene->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<KORVA_PageLayer*>(scene->getChildren().front());
    }
    static KORVA_PageLayer* runningPage() {
        return pageOf(engine::Stage::sharedInstance().getRunningScene());
    }

    std::vector<std::string> m_searchPaths;
};

/// The menu drawn again after a trip may be a frame apart in its ambient animation (seen under a
/// loaded machine as two levels at the centre); a different page differs by far more.
constexpr int kSamePageTolerance = 8;

// Each colour channel is compared on its own and alpha is ignored: red 100 against 108 still
// matches, 100 against 109 does not.
bool looksLikeTheSamePage(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) <= kSamePageTolerance && std::abs(a.g - b.g) <= kSamePageTolerance &&
           std::abs(a.b - b.b) <= kSamePageTolerance;
}

}  // namespace

TEST_F(GameManagerTest, BuildsThePageOfEachSceneType) {
    // Both values are tried so that the toys page is seen to follow the argument and not a fixed
    // setting of its own.
    for (const bool animate : {true, false}) {
        KORVA_PageLayer* menu = pageOf(manager()->getScene(SceneMainMenu, animate));
        EXPECT_NE(dynamic_cast<mainPageLayer*>(menu), nullptr);
        EXPECT_NE(dynamic_cast<puzzlePageLayer*>(pageOf(manager()->getScene(ScenePuzzle, animate))), nullptr);
        EXPECT_NE(dynamic_cast<PaintPageLayer*>(pageOf(manager()->getScene(ScenePaint, animate))), nullptr);
        KORVA_PageLayer* toys = pageOf(manager()->getScene(ScenePaperToys, animate));
        ASSERT_NE(dynamic_cast<PaperToysScene*>(toys), nullptr);
        EXPECT_EQ(toys->getEnablePageLayerAnimationOnEnter(), animate) << "the caller's choice wins";
        EXPECT_FALSE(toys->isKeyBackButtonEnabled()) << "the back key waits for the arrival";
    }
    // 4 and -1 lie outside the known scene types; the factory must answer null rather than build a
    // page.
    EXPECT_EQ(manager()->getScene(static_cast<SceneTypes>(4), true), nullptr);
    EXPECT_EQ(manager()->getScene(static_cast<SceneTypes>(-1), true), nullptr);
    EXPECT_EQ(manager()->getMainScene(), SceneMainMenu);
}

TEST_F(GameManagerTest, KeyCarriesThePictureNumber) {
    manager()->setKey(7);
    EXPECT_EQ(GameManager::sharedInstance()->getKey(), 7);
    // The manager outlives the test, so a 7 left here would be the picture number the next test
    // starts with.
    manager()->setKey(0);
}

TEST_F(GameManagerTest, PagesShowTheirBackgroundAndTravelBehindCurtains) {
    stage().runScene(manager()->getScene(SceneMainMenu, false));
    stage().step();
    // Taken at the centre of the 480 × 320 window, as the reference for both comparisons below.
    const engine::Color4B menu = stage().pixelAt(240, 160);
    ASSERT_NE(runningPage(), nullptr);
    runningPage()->runScene(ScenePuzzle, true, TransitionCurtain);
    // Enough frames for the whole curtain trip; the running page is looked up again afterwards
    // because the old pointer belongs to the page that was left.
    stage().step(61 + 62);
    auto* puzzle = dynamic_cast<puzzlePageLayer*>(runningPage());
    ASSERT_NE(puzzle, nullptr);
    EXPECT_FALSE(looksLikeTheSamePage(stage().pixelAt(240, 160), menu)) << "the puzzle shows its own picture";

    stage().tap(puzzle->getBackButton()->getPosition());  // the puzzle goes back to the menu
    stage().step(61 + 62);
    EXPECT_NE(dynamic_cast<mainPageLayer*>(runningPage()), nullptr);
    EXPECT_TRUE(looksLikeTheSamePage(stage().pixelAt(240, 160), menu));
}

TEST_F(GameManagerTest, PageWhoseBackgroundIsMissingFallsBackToTheMenu) {
    ScratchFolder assets;
    // Only the menu's background and one pair of curtain pictures are copied, so the menu can be
    // built and the colouring page can't.
    for (const char* name : {"bg_main.jpg", "trans_up_16_10.png", "trans_down_16_10.png"}) {
        std::filesystem::copy_file(std::string(MOONFABLE_ASSETS_DIR) + "/" + name, assets.file(name));
    }
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path()});
    // Asked directly, the factory reports the missing background as null; the fallback to the menu
    // belongs to the page change tested next.
    EXPECT_EQ(manager()->getScene(ScenePaint, true), nullptr);

    stage().runScene(manager()->getScene(SceneMainMenu, false));
    runningPage()->runScene(ScenePaint, true, TransitionCurtain);
    stage().step(61 + 62);
    EXPECT_NE(dynamic_cast<mainPageLayer*>(runningPage()), nullptr);
    // A failed trip must still end with input switched on, or the menu would show but take no
    // taps.
    EXPECT_TRUE(engine::Stage::sharedInstance().getEventDispatcher().isEnabled());
}
