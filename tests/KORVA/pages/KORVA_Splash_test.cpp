/** @file KORVA_Splash_test.cpp The splash's timeline on the stepped stage: logo and jingle, the
 * title fading in with the theme, the hand-over to the menu; with real generated assets. */
#include "KORVA/pages/KORVA_Splash.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/sound/KORVA_AudioEngine.h"
#include "KORVA/ui/KORVA_SkeletonNode.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/harness/SceneTest.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/ScriptedContentSource.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"

using engine::Size;
using engine::VoiceKind;
using moonfable::test::SilentAudioOp;
using namespace moonfable::test;

namespace {

constexpr float kLogoSeconds = 3.0f;  // the generated logo's animation
int g_menusBuilt = 0;
engine::Scene* g_menu = nullptr;

class SplashTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_silent = &silent();
        g_menusBuilt = 0;
        g_menu = nullptr;
        KORVA_PageLayer::setSceneBuilder([](int sceneType, bool) -> engine::Scene* {
            if (sceneType != KORVA_PageLayer::kHomePage) return nullptr;
            ++g_menusBuilt;
            g_menu = engine::Scene::create();
            g_menu->addChild(engine::LayerColor::create(engine::Color4B(0, 200, 0, 255)));
            return g_menu;
        });
    }
    void TearDown() override {
        SceneTest::TearDown();
        KORVA_PageLayer::setSceneBuilder(nullptr);
        KORVA_Splash::setMenuContent({});
        ScriptedContentSource::uninstall();
    }
    KORVA_Splash* runSplash() {
        engine::Scene* scene = KORVA_Splash::scene();
        EXPECT_NE(scene, nullptr);
        stage().runScene(scene);
        return dynamic_cast<KORVA_Splash*>(scene->getChildren().front());
    }
    /// Files started as music, in order.
    std::vector<std::string> musicStarted() const {
        std::vector<std::string> files;
        for (const auto& call : m_silent->callsOf(SilentAudioOp::Start)) {
            if (call.kind == VoiceKind::Music) files.push_back(call.file.substr(call.file.rfind('/') + 1));
        }
        return files;
    }
    bool menuRunning() const {
        engine::Scene* running = engine::Stage::sharedInstance().getRunningScene();
        return running != nullptr && running == g_menu;
    }

    moonfable::test::SilentAudioBackend* m_silent = nullptr;
};

TEST(SplashLogo, ScaleFollowsTheShorterSideAndTheShape) {
    EXPECT_NEAR(KORVA_Splash::logoScaleFor(Size(1920, 1080)), 1080.0f / 532.0f * 0.4f, 1e-4f);
    EXPECT_NEAR(KORVA_Splash::logoScaleFor(Size(2048, 1536)), 1536.0f / 532.0f * 0.3f, 1e-4f);
    EXPECT_NEAR(KORVA_Splash::logoScaleFor(Size(1080, 1920)), 1080.0f / 532.0f * 0.4f, 1e-4f);
    EXPECT_NEAR(KORVA_Splash::logoScaleFor(Size(1920, 1080)), 0.812f, 1e-3f);
    EXPECT_NEAR(KORVA_Splash::logoScaleFor(Size(2048, 1536)), 0.866f, 1e-3f);
}

TEST_F(SplashTest, LogoThenTitleWithThemeThenMenu) {
    KORVA_Splash* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->getTitle(), nullptr);
    stage().step(2);  // the logo is built, hidden, once the first frame is drawn
    ASSERT_NE(splash->getLogo(), nullptr);
    EXPECT_FALSE(splash->getLogo()->isVisible());
    EXPECT_TRUE(musicStarted().empty());

    stepSeconds(0.5f);
    EXPECT_TRUE(splash->getLogo()->isVisible());
    EXPECT_EQ(musicStarted(), std::vector<std::string>{"logoSoundTrack.mp3"});
    EXPECT_EQ(splash->getTitle()->getOpacity(), 0);

    // The title waits for the logo's end plus one second, then fades in over 0.3 s with the theme.
    stepSeconds(kLogoSeconds + 0.9f);
    EXPECT_EQ(splash->getTitle()->getOpacity(), 0);
    EXPECT_EQ(musicStarted().size(), 1u);
    stepSeconds(0.45f);
    EXPECT_EQ(splash->getTitle()->getOpacity(), 255);
    EXPECT_EQ(musicStarted(), (std::vector<std::string>{"logoSoundTrack.mp3", "maintheme.mp3"}));
    const int theme = KORVA_AudioEngine::sharedInstance()->getMusicId();
    EXPECT_TRUE(engine::AudioEngine::sharedInstance().isLoop(theme));
    EXPECT_FLOAT_EQ(m_silent->volumeOf(theme), KORVA_AudioEngine::sharedInstance()->heardMusicVolume(0.2f));

    // The title holds for three seconds, then the menu fades in through white.
    stepSeconds(2.8f);
    EXPECT_EQ(g_menusBuilt, 0);
    stepSeconds(0.3f);
    EXPECT_EQ(g_menusBuilt, 1);
    stepSeconds(0.7f);
    EXPECT_TRUE(menuRunning());
    stepSeconds(5.0f);
    EXPECT_EQ(g_menusBuilt, 1);
}

TEST_F(SplashTest, WhiteBackgroundThenTitlePixels) {
    runSplash();
    stage().step();
    // The background is white where the logo is not (a corner).
    EXPECT_EQ(stage().pixelAt(2, 2), engine::Color4B(255, 255, 255, 255));
    stepSeconds(0.5f + kLogoSeconds + 1.5f);
    // Now the title picture covers the corner: not plain white any more.
    EXPECT_NE(stage().pixelAt(2, 2), engine::Color4B(255, 255, 255, 255));
}

TEST_F(SplashTest, MusicSwitchedOffStillPlaysTheJingleButNoTheme) {
    engine::KeyValueStore::sharedInstance().setBoolForKey("MUSIC_DISABLED", true);
    runSplash();
    stepSeconds(0.5f + kLogoSeconds + 2.0f);
    EXPECT_EQ(musicStarted(), std::vector<std::string>{"logoSoundTrack.mp3"});
    stepSeconds(3.5f);
    EXPECT_EQ(g_menusBuilt, 1);
}

TEST_F(SplashTest, ReturningFromTheBackgroundChangesNothing) {
    KORVA_Splash* splash = runSplash();
    stepSeconds(1.0f);
    engine::NotificationCenter::sharedInstance().postNotification(notification_names::kEnterForeground);
    stepSeconds(kLogoSeconds + 4.3f);
    EXPECT_EQ(g_menusBuilt, 1);
    (void)splash;
}

TEST_F(SplashTest, MissingLogoStillReachesTheMenu) {
    // Only the white background and the title: no skeleton can be found.
    ScratchFolder assets;
    for (const char* file : {"bg_white.png", "splash_16_10.jpg"}) {
        const auto data = engine::FileUtils::sharedInstance().getDataFromFile(file);
        ASSERT_TRUE(engine::FileUtils::writeDataToFile(data, assets.file(file)));
    }
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path()});
    KORVA_Splash* splash = runSplash();
    EXPECT_EQ(splash->getLogo(), nullptr);
    stepSeconds(0.5f + 1.0f + 0.3f + 3.0f + 0.2f);
    EXPECT_EQ(g_menusBuilt, 1);
}

TEST_F(SplashTest, LeavingRemovesTheTitleTexture) {
    runSplash();
    // The title's picture is loaded while the logo plays; it is certainly there once shown.
    stepSeconds(0.5f + kLogoSeconds + 1.5f);
    auto& cache = engine::Stage::sharedInstance().getTextureCache();
    const std::string title = engine::FileUtils::sharedInstance().fullPathForFilename("splash_16_10.jpg");
    ASSERT_NE(cache.getTextureForKey(title), nullptr);
    stage().runScene(engine::Scene::create());
    stage().step();
    EXPECT_EQ(cache.getTextureForKey(title), nullptr);
}

TEST_F(SplashTest, ATapSkipsToTheMenuOnlyAfterOneWholeSplash) {
    // The first launch: a tap changes nothing, the splash plays to its end.
    KORVA_Splash* first = runSplash();
    EXPECT_FALSE(first->isSkippable());
    stepSeconds(1.0f);
    stage().tap(engine::Vec2(100, 100));
    stepSeconds(kLogoSeconds + 1.0f);
    EXPECT_EQ(g_menusBuilt, 0);
    stepSeconds(4.0f);
    EXPECT_EQ(g_menusBuilt, 1);

    // A later launch: a tap during the logo brings the menu (with the theme) in the same frame.
    m_silent->clearCalls();
    KORVA_Splash* again = runSplash();
    EXPECT_TRUE(again->isSkippable());
    stepSeconds(1.0f);
    stage().tap(engine::Vec2(100, 100));
    EXPECT_EQ(g_menusBuilt, 2);
    EXPECT_EQ(musicStarted(), (std::vector<std::string>{"logoSoundTrack.mp3", "maintheme.mp3"}));
    stepSeconds(1.0f);
    EXPECT_TRUE(menuRunning());
}

TEST_F(SplashTest, TheTitleWaitsForTheMenusContentAndThenPlaysOn) {
    ScriptedContentSource& packs = ScriptedContentSource::install();
    KORVA_Splash::setMenuContent({"menu", "shape-16_10"});
    packs.set("shape-16_10", ScriptedContentSource::State::Ready);
    KORVA_Splash* splash = runSplash();
    EXPECT_EQ(packs.requests, std::vector<std::string>{"menu"});  // asked for at once, while the logo plays
    stepSeconds(0.5f + kLogoSeconds + 3.0f);
    EXPECT_EQ(splash->getTitle()->getOpacity(), 0);
    EXPECT_EQ(musicStarted(), std::vector<std::string>{"logoSoundTrack.mp3"});
    EXPECT_GT(splash->getContentWaitSeconds(), 1.5f);

    // A failed fetch is asked for again; once the content is here the title and theme follow.
    packs.set("menu", ScriptedContentSource::State::Failed);
    stage().step();
    EXPECT_EQ(packs.requests.size(), 2u);
    packs.set("menu", ScriptedContentSource::State::Ready);
    stepSeconds(1.0f + 0.4f);
    EXPECT_EQ(splash->getTitle()->getOpacity(), 255);
    EXPECT_EQ(musicStarted(), (std::vector<std::string>{"logoSoundTrack.mp3", "maintheme.mp3"}));
    stepSeconds(3.1f);
    EXPECT_EQ(g_menusBuilt, 1);
}

TEST_F(SplashTest, ASkipWaitsOnlyForContentNotYetHere) {
    engine::KeyValueStore::sharedInstance().setBoolForKey("SPLASH_PLAYED_WHOLE", true);
    ScriptedContentSource& packs = ScriptedContentSource::install();
    KORVA_Splash::setMenuContent({"menu"});
    runSplash();
    stepSeconds(0.6f);
    stage().tap(engine::Vec2(100, 100));
    stepSeconds(2.0f);
    EXPECT_EQ(g_menusBuilt, 0);
    packs.set("menu", ScriptedContentSource::State::Ready);
    stage().step();
    EXPECT_EQ(g_menusBuilt, 1);
}

}  // namespace
