/** @file KORVA_PageLayer_test.cpp Curtains, input blocking, the back key and the fallbacks of the page
 * base, driven through the headless stage with real curtain images and real touches. */
#include "KORVA/pages/KORVA_PageLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"

using engine::Color4B;
using engine::KeyCode;
using engine::Size;
using engine::Vec2;
using namespace moonfable::test;

namespace {

/// Page kinds of the probe builder: the library knows only that the home page is kHomePage.
constexpr int kHomePage = KORVA_PageLayer::kHomePage;
// The builder treats page types other than kHomePage and kUnbuildable alike, so these two differ
// only in their number, which is enough for lastBuiltType and the list of failing types.
constexpr int kSecondPage = 1;
constexpr int kThirdPage = 2;

/// What every probe page heard, kept outside the pages because they are replaced mid-test.
struct Heard {
    int touches = 0;
    int backs = 0;
    int arrivals = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    // Set only when a build succeeds, so -1 means nothing has been built since the last reset.
    int lastBuiltType = -1;
};
Heard g_heard;

/// A page filled with one colour that counts what reaches it.
class ProbePage final : public KORVA_PageLayer {
public:
    // The new page is released by hand if init fails; otherwise autorelease gives up the creating
    // reference, and the scene that adds the page keeps it alive. The colour sits at z-order -1,
    // below the page's curtains at 199 and 200.
    static ProbePage* create(const Color4B& color) {
        auto* page = new ProbePage();
        if (!page->init()) {
            page->release();
            return nullptr;
        }
        page->addChild(engine::LayerColor::create(color), -1);
        page->enableSingleTouch(PriorityDrawOrder);
        page->autorelease();
        return page;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++g_heard.touches;
        return true;
    }
    // Counts first and then forwards to the base, because the tests rely on the base's own
    // reaction: a back press makes the page leave.
    void onBtnBackClick(engine::Ref* sender) override {
        ++g_heard.backs;
        KORVA_PageLayer::onBtnBackClick(sender);
    }
    // This count is what pokeUntilArrived watches, so a page whose base never makes this call
    // counts as not arrived.
    void onAllEnterTransitionFinished() override { ++g_heard.arrivals; }
    void onEnterBackground(engine::Ref*) override { ++g_heard.backgrounds; }
    void onEnterForeground(engine::Ref*) override { ++g_heard.foregrounds; }
};

const Color4B kMenuColor(0, 200, 0, 255);
const Color4B kPuzzleColor(0, 0, 200, 255);
constexpr int kUnbuildable = 99;

/// Builds probe pages as the game's GameManager builds its pages; a type in `failing` builds nothing.
KORVA_PageLayer::SceneBuilder probeBuilder(std::vector<int> failing = {}) {
    return [failing](int type, bool animateOnEnter) -> engine::Scene* {
        for (int bad : failing) {
            if (bad == type) return nullptr;
        }
        if (type == kUnbuildable) return nullptr;
        engine::Scene* scene = engine::Scene::create();
        ProbePage* page = ProbePage::create(type == kHomePage ? kMenuColor : kPuzzleColor);
        scene->addChild(page);
        page->setEnablePageLayerAnimationOnEnter(animateOnEnter);
        g_heard.lastBuiltType = type;
        return scene;
    };
}

class PageLayerTest : public StageTest {
protected:
    // The old search paths are read before they are replaced so that TearDown can put them back.
    // The backend pointer is likewise taken before the move, since the audio engine owns the
    // backend afterwards and m_silent only observes it.
    void SetUp() override {
        StageTest::SetUp();
        m_searchPaths = engine::FileUtils::sharedInstance().getSearchPaths();
        engine::FileUtils::sharedInstance().setSearchPaths({MOONFABLE_ASSETS_DIR});
        auto backend = std::make_unique<moonfable::test::SilentAudioBackend>();
        m_silent = backend.get();
        engine::AudioEngine::sharedInstance().setBackend(std::move(backend));
        KORVA_PageLayer::setSceneBuilder(probeBuilder());
        g_heard = Heard();
    }
    // The stage is reset first, so the pages are destroyed while the audio engine, the builder and
    // the test's search paths are still in place.
    void TearDown() override {
        stage().reset();
        engine::AudioEngine::sharedInstance().end();
        KORVA_PageLayer::setSceneBuilder(nullptr);
        engine::FileUtils::sharedInstance().setSearchPaths(m_searchPaths);
    }

    /// Runs a page of `type` as the first scene, arrived and taking input.
    ProbePage* runActivePage(int type) {
        stage().runScene(probeBuilder()(type, false));
        stage().step();
        return current();
    }
    // Relies on the builder adding the page as the scene's first child. Gives null when there is
    // no running scene, when it is empty, or when its first child is no ProbePage.
    static ProbePage* current() {
        engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
        if (scene == nullptr || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<ProbePage*>(scene->getChildren().front());
    }
    /// Taps and presses back once per frame until the next page has arrived; returns the seconds
    /// that took, or -1 when it did not happen within `limit` seconds.
    float pokeUntilArrived(float limit) {
        const int arrivals = g_heard.arrivals;
        float elapsed = 0.0f;
        while (g_heard.arrivals == arrivals && elapsed < limit) {
            stage().tap(kMiddle);
            stage().pressKey(KeyCode::Back);
            stage().step();
            elapsed += TestStage::kFrameDt;
        }
        return g_heard.arrivals == arrivals ? -1.0f : elapsed;
    }
    bool dispatcherEnabled() const {
        return engine::Stage::sharedInstance().getEventDispatcher().isEnabled();
    }

    const Vec2 kMiddle{240.0f, 160.0f};
    moonfable::test::SilentAudioBackend* m_silent = nullptr;
    std::vector<std::string> m_searchPaths;
};

}  // namespace

// ---- geometry

TEST(PageLayerCurtainAspect, ChoosesSuffixAndDesignSizeByWindowShape) {
    struct Case {
        Size window;
        const char* suffix;
        Size design;
    };
    // The ratio is that of the longer side to the shorter: 1080x2340 gives 2.167 just as 2340x1080
    // does, but with the suffix reversed and the design sides swapped. A ratio equal to a boundary
    // belongs to the wider shape.
    const Case cases[] = {
        {{2048, 1536}, "_4_3", {1024, 768}},   // 1.333
        {{2560, 1600}, "_16_10", {960, 640}},  // 1.6
        {{1920, 1080}, "_16_9", {1136, 640}},  // 1.778
        {{2340, 1080}, "_18_9", {2048, 976}},  // 2.167
        {{1080, 2340}, "_9_18", {976, 2048}},  // upright: the upright curtains of that shape
        {{768, 1024}, "_3_4", {768, 1024}},
        {{1000, 1000}, "_4_3", {1024, 768}},   // square: the landscape ones
        {{1449, 1000}, "_4_3", {1024, 768}},   // just below the first boundary
        {{1450, 1000}, "_16_10", {960, 640}},  // exactly 1.45 takes the next row
        {{1690, 1000}, "_16_9", {1136, 640}},  // exactly 1.69
        {{1920, 1000}, "_18_9", {2048, 976}},  // exactly 1.92
        {{1919, 1000}, "_16_9", {1136, 640}},
    };
    for (const Case& c : cases) {
        const KORVA_PageLayer::CurtainAspect aspect = KORVA_PageLayer::curtainAspectFor(c.window);
        EXPECT_STREQ(aspect.suffix, c.suffix) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(aspect.designSize.width, c.design.width) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(aspect.designSize.height, c.design.height) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(PageLayerTest, CurtainScaleFollowsTheWindowAndTheDesignWidth) {
    struct Case {
        Size window;
        float designW, designH;
        // Needed to tell the images apart: the expected scales below are computed from whatever
        // image was loaded, so they alone would not reveal a wrong one.
        float imageHeight;  // the generated curtain of that shape
    };
    const Case cases[] = {
        {{2048, 1536}, 1024, 768, 860}, {{2560, 1600}, 960, 640, 765},   {{1920, 1080}, 1136, 640, 646},
        {{2340, 1080}, 2048, 976, 547}, {{1080, 2340}, 976, 2048, 1354},  // upright: the upright curtain of
                                                                          // that shape
    };
    ProbePage* page = runActivePage(kHomePage);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        page->setScreenSize(c.window);
        ASSERT_TRUE(page->configTransitionScaleAndPosition());
        engine::Sprite* upper = page->getUpperCurtain();
        engine::Sprite* lower = page->getLowerCurtain();
        ASSERT_NE(lower, nullptr);
        const float imageW = upper->getContentSize().width;
        EXPECT_EQ(upper->getContentSize().height, c.imageHeight) << "wrong image for " << c.window.width;
        // The design width cancels out horizontally, leaving window width over image width, so the
        // curtain spans the window exactly. Vertically it stays in: for 1920x1080 the
        // window-to-design factors are 1920/1136 = 1.690 across and 1080/640 = 1.6875 down, so the
        // two scales differ slightly.
        EXPECT_FLOAT_EQ(upper->getScaleX(), (c.window.width / c.designW) * (c.designW / imageW));
        EXPECT_FLOAT_EQ(upper->getScaleY(), (c.window.height / c.designH) * (c.designW / imageW));
        EXPECT_FLOAT_EQ(lower->getScaleX(), upper->getScaleX());
        EXPECT_FLOAT_EQ(lower->getScaleY(), upper->getScaleY());
        // With these anchors the upper curtain's y is its bottom edge and the lower curtain's y is
        // its top edge, which the shown and hidden positions depend on.
        EXPECT_EQ(upper->getAnchorPoint(), Vec2(0.0f, 0.0f));
        EXPECT_EQ(lower->getAnchorPoint(), Vec2(0.0f, 1.0f));
    }
}

TEST_F(PageLayerTest, ArrivingCurtainsStartShownAndEndHidden) {
    stage().runScene(probeBuilder()(kHomePage, true));
    ProbePage* page = current();
    engine::Sprite* upper = page->getUpperCurtain();
    engine::Sprite* lower = page->getLowerCurtain();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    // The height on screen, after scaling. With its bottom edge at 320 - h the upper curtain
    // reaches exactly to the top of the 320 high stage; at y = 320 it lies just above it.
    const float h = upper->getContentSize().height * upper->getScaleY();
    EXPECT_EQ(upper->getPosition(), Vec2(0.0f, 320.0f - h));
    EXPECT_EQ(lower->getPosition(), Vec2(0.0f, h));  // both shown positions use the upper height
    EXPECT_EQ(upper->getLocalZOrder(), 200);
    EXPECT_EQ(lower->getLocalZOrder(), 199);
    // The page lets go of its curtains once they are open, so these references keep the sprites
    // alive for the checks on their final position and parent.
    const engine::RefPtr<engine::Sprite> keepUpper(upper);
    const engine::RefPtr<engine::Sprite> keepLower(lower);

    stage().step(30);
    EXPECT_GT(keepUpper->getPositionY(), 320.0f - h);
    EXPECT_LT(keepLower->getPositionY(), h);
    stage().step(32);  // the rest of 1.0 s of opening, plus the frame that starts it
    EXPECT_EQ(keepUpper->getPosition(), Vec2(0.0f, 320.0f));
    EXPECT_EQ(keepUpper->getParent(), nullptr) << "curtains are removed once open";
    EXPECT_EQ(keepLower->getParent(), nullptr);
    EXPECT_EQ(page->getUpperCurtain(), nullptr);
}

// ---- input during a curtain change

TEST_F(PageLayerTest, NoTouchOrKeyHasAnyEffectWhileCurtainsCloseAndOpen) {
    ASSERT_NE(runActivePage(kSecondPage), nullptr);
    stage().tap(kMiddle);
    EXPECT_EQ(g_heard.touches, 1) << "an arrived page takes touches";

    stage().pressKey(KeyCode::Back);  // the page leaves for the menu behind curtains
    ASSERT_EQ(g_heard.backs, 1);
    EXPECT_FALSE(dispatcherEnabled());

    const float took = pokeUntilArrived(3.0f);
    EXPECT_EQ(g_heard.touches, 1) << "a tap got through during the curtain change";
    EXPECT_EQ(g_heard.backs, 1) << "the back key got through during the curtain change";
    // Closing takes 1.01 s and opening another 1.0 s; input must stay off for both.
    EXPECT_GE(took, 2.01f);
    EXPECT_LE(took, 2.01f + 4 * TestStage::kFrameDt);
    EXPECT_EQ(g_heard.lastBuiltType, kHomePage);

    stage().tap(kMiddle);
    stage().pressKey(KeyCode::Back);
    EXPECT_EQ(g_heard.touches, 2);
    EXPECT_EQ(g_heard.backs, 2);
}

TEST_F(PageLayerTest, CurtainsCoverTheScreenWhenClosedAndPlayTheirSound) {
    runActivePage(kSecondPage);
    stage().step();
    EXPECT_EQ(stage().pixelAt(240, 160), kPuzzleColor);
    // Forgets earlier calls, so that the one start found below belongs to this page change. It is
    // looked for before any frame is stepped, because the sound starts within runScene itself.
    m_silent->clearCalls();

    current()->runScene(kHomePage, true, TransitionCurtain);
    const auto starts = m_silent->callsOf(moonfable::test::SilentAudioOp::Start);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].file.find("transition.mp3"), std::string::npos);

    stage().step(61);  // 1.01 s: closed; the menu is built behind them
    EXPECT_EQ(g_heard.lastBuiltType, kHomePage);
    // Neither page's colour may show here: the old page is already replaced and the new one is
    // still hidden, so the pixel must come from a curtain.
    const Color4B closed = stage().pixelAt(240, 160);
    EXPECT_NE(closed, kPuzzleColor);
    EXPECT_NE(closed, kMenuColor);
    stage().step(62);
    EXPECT_EQ(stage().pixelAt(240, 160), kMenuColor);
    // The upper curtain leaves through the top, so a point 5 units below the edge is among the
    // last it uncovers and would show one that had not opened fully.
    EXPECT_EQ(stage().pixelAt(240, 315), kMenuColor);
}

TEST_F(PageLayerTest, PageArrivingWithoutCurtainsTakesInputAtTheEndOfTheEngineTransition) {
    struct Case {
        // Held as an int so that the table can also carry bare numbers such as 42, which get the
        // same 0.1 s as TransitionFlip.
        int transition;
        float seconds;
    };
    const Case cases[] = {
        {TransitionFlip, 0.1f},
        {TransitionFlipSlow, 0.5f},
        {TransitionRotateZoom, 0.5f},
        {TransitionSlideLeft, 1.5f},
        {TransitionSlideRight, 1.5f},
        {TransitionSlideBottom, 1.5f},
        {TransitionSlideTop, 1.5f},
        {4, 0.1f},
        {5, 0.1f},
        {42, 0.1f},
    };
    for (const Case& c : cases) {
        runActivePage(kHomePage);
        // Only the touches need clearing for each round; pokeUntilArrived takes its own starting
        // count of arrivals.
        g_heard.touches = 0;
        current()->runScene(kSecondPage, false, static_cast<TransitionTypes>(c.transition));
        auto* running =
            dynamic_cast<engine::TransitionScene*>(engine::Stage::sharedInstance().getRunningScene());
        ASSERT_NE(running, nullptr) << c.transition;
        EXPECT_FLOAT_EQ(running->getDuration(), c.seconds) << c.transition;
        const float took = pokeUntilArrived(3.0f);
        EXPECT_GE(took, c.seconds) << c.transition;
        EXPECT_LE(took, c.seconds + 3 * TestStage::kFrameDt) << c.transition;
        EXPECT_EQ(g_heard.touches, 0) << c.transition;
        // By now the transition scene has given way to the page's own scene, so current() finds
        // the new page again.
        EXPECT_EQ(current()->getUpperCurtain(), nullptr) << "no curtains on an engine transition";
        stage().tap(kMiddle);
        EXPECT_EQ(g_heard.touches, 1) << c.transition;
    }
}

TEST_F(PageLayerTest, CurtainExitIntoAPageWithoutCurtainsTakesInputAfterTheClose) {
    runActivePage(kHomePage);
    current()->runScene(kSecondPage, false, TransitionCurtain);
    const float took = pokeUntilArrived(3.0f);
    // Only the 1.01 s of closing count, since a page entering without animation has no opening to
    // wait for; a full curtain change takes 2.01 s.
    EXPECT_GE(took, 1.01f);
    EXPECT_LE(took, 1.01f + 4 * TestStage::kFrameDt);
    EXPECT_EQ(g_heard.touches, 0);
    EXPECT_EQ(current()->getUpperCurtain(), nullptr);
}

TEST_F(PageLayerTest, ManuallyManagedPageLeavesInputOffAfterArriving) {
    // Built by hand and not through runActivePage, because the flag has to be set before the scene
    // runs and its curtains start to open.
    engine::Scene* scene = probeBuilder()(kSecondPage, true);
    auto* page = static_cast<ProbePage*>(scene->getChildren().front());
    page->setManuallyManageKeyBackAndDispatcher(true);
    stage().runScene(scene);
    // 70 frames are about 1.17 s, past the 1.0 s of opening. The curtains are gone by then, yet
    // neither the arrival call nor the input has followed.
    stage().step(70);
    EXPECT_EQ(page->getUpperCurtain(), nullptr);
    EXPECT_EQ(g_heard.arrivals, 0);
    EXPECT_FALSE(dispatcherEnabled());
}

// ---- failures

TEST_F(PageLayerTest, MissingUpperCurtainSkipsTheCurtainsAndEnablesInputAtOnce) {
    ScratchFolder empty;
    runActivePage(kSecondPage);
    // The paths are emptied only after the first page is running, so it is the page change that
    // finds no curtain images. No frame is stepped from here to the end, so the replacement and
    // the return of input must both happen inside runScene.
    engine::FileUtils::sharedInstance().setSearchPaths({empty.path()});
    current()->runScene(kHomePage, true, TransitionCurtain);
    // Replaced at once, and the menu, finding no curtains either, takes input immediately.
    EXPECT_EQ(g_heard.lastBuiltType, kHomePage);
    EXPECT_TRUE(dispatcherEnabled());
    EXPECT_EQ(current()->getUpperCurtain(), nullptr);
    stage().tap(kMiddle);
    stage().pressKey(KeyCode::Back);
    EXPECT_EQ(g_heard.touches, 1);
    EXPECT_EQ(g_heard.backs, 1);
}

TEST_F(PageLayerTest, PageThatFailsToBuildFallsBackToTheMainMenu) {
    KORVA_PageLayer::setSceneBuilder(probeBuilder({kThirdPage}));
    // Covers both ways the probe builder can fail: a type listed as failing and kUnbuildable,
    // which it refuses whatever the list.
    for (const int type : {kThirdPage, kUnbuildable}) {
        runActivePage(kSecondPage);
        // Starting the page has just recorded kSecondPage; clearing it makes sure that a home page
        // seen below was built by the fallback.
        g_heard.lastBuiltType = -1;
        current()->runScene(type, true, TransitionCurtain);
        ASSERT_GT(pokeUntilArrived(3.0f), 0.0f) << "type " << type;
        EXPECT_EQ(g_heard.lastBuiltType, kHomePage) << "type " << type;
        EXPECT_TRUE(dispatcherEnabled());
    }
}

TEST_F(PageLayerTest, WhenNoPageCanBeBuiltThePlayerStaysOnTheOldPage) {
    ProbePage* page = runActivePage(kSecondPage);
    // Both the requested page and the home page used as fallback now fail, so there is nothing
    // left to switch to once the curtains have closed.
    KORVA_PageLayer::setSceneBuilder(probeBuilder({kHomePage, kSecondPage}));
    page->runScene(kSecondPage, true, TransitionCurtain);
    // 65 frames are about 1.08 s, just past the 1.01 s of closing. The very same page object must
    // still be running, with its curtains removed and its input back on.
    stage().step(65);
    EXPECT_EQ(current(), page);
    EXPECT_EQ(page->getUpperCurtain(), nullptr);
    EXPECT_TRUE(dispatcherEnabled());
    stage().tap(kMiddle);
    EXPECT_EQ(g_heard.touches, 1);
}

// ---- back key and lifecycle

TEST_F(PageLayerTest, BackKeyIsHeardOnlyOnReleaseAndOnlyAfterArrival) {
    engine::Scene* scene = probeBuilder()(kSecondPage, true);
    stage().runScene(scene);
    auto* page = static_cast<ProbePage*>(scene->getChildren().front());
    // The back key stays off while the curtains open and comes on with the arrival, after about 62
    // frames.
    EXPECT_FALSE(page->isKeyBackButtonEnabled());
    stage().step(62);
    ASSERT_TRUE(page->isKeyBackButtonEnabled());
    stage().key(KeyCode::Back, true);
    EXPECT_EQ(g_heard.backs, 0);
    // Another key pressed and released while back is held down must not count as the release of
    // back.
    stage().pressKey(KeyCode::Enter);
    EXPECT_EQ(g_heard.backs, 0);
    stage().key(KeyCode::Back, false);
    EXPECT_EQ(g_heard.backs, 1);
    EXPECT_FALSE(page->isKeyBackButtonEnabled()) << "leaving turns the back key off";
}

TEST_F(PageLayerTest, PagesHearTheLifecycleNotificationsUntilTheyAreGone) {
    runActivePage(kSecondPage);
    engine::NotificationCenter& center = engine::NotificationCenter::sharedInstance();
    center.postNotification(notification_names::kEnterBackground);
    center.postNotification(notification_names::kEnterForeground);
    EXPECT_EQ(g_heard.backgrounds, 1);
    EXPECT_EQ(g_heard.foregrounds, 1);

    stage().reset();  // the page is replaced and destroyed
    // The count stays at 1 only if the page gave up its registration when it was destroyed.
    center.postNotification(notification_names::kEnterBackground);
    EXPECT_EQ(g_heard.backgrounds, 1);
}
