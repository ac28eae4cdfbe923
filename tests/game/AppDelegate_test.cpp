/** @file AppDelegate_test.cpp Launch bookkeeping and the background/foreground steps, with the minute
 * clock stepped and the real settings file read back from disk. */
#include "game/AppDelegate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KORVA/pages/KORVA_Splash.h"
#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/SceneTest.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/SilentAudioBackend.h"
#include "tests/harness/TestStage.h"

using engine::KeyValueStore;
using namespace moonfable::test;

namespace {

// Minutes in a day, the unit of minuteClock() and advanceMinutes(): 24 * 60.
constexpr int kDay = 1440;

/// The real delegate, with the remote loads counted instead of started.
class CountingDelegate final : public AppDelegate {
public:
    // Starts at zero with each delegate, so a test that builds a new one per case reads that
    // case's loads alone.
    int remoteLoads = 0;

protected:
    // Doesn't call the base version, so a test sees that a load was asked for while no request
    // starts.
    void loadRemoteContent() override { ++remoteLoads; }
};

/// Records the order of the lifecycle notifications.
class LifecycleListener final : public engine::Ref {
public:
    LifecycleListener() {
        // One observer per name. Each lambda copies the pointer, not the text, so the names must
        // outlive the listener.
        for (const char* name :
             {notification_names::kEnterBackground, notification_names::kEnterForeground}) {
            engine::NotificationCenter::sharedInstance().addObserver(
                this, [this, name](engine::Ref*) { heard.push_back(name); }, name);
        }
    }
    // The observers capture this, and the shared centre outlives the listener. Left registered,
    // they would write into a destroyed vector.
    ~LifecycleListener() override { engine::NotificationCenter::sharedInstance().removeAllObservers(this); }
    std::vector<std::string> heard;
};

// Keeps two views of the settings apart: store() is the live object the delegate works on, while
// onDisk() parses the file anew and so shows only what was flushed.
class AppDelegateTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_silent = &silent();
    }
    static KeyValueStore& store() { return KeyValueStore::sharedInstance(); }
    /// What the next process would read: the file as flushed.
    static KeyValueStore onDisk() { return KeyValueStore(KeyValueStore::defaultFilePath()); }
    int32_t now() const { return engine::Clock::minuteClock(); }
    /// A launch of a new process and its first two frames: the store is read again from its file.
    int launch() {
        // Whatever a test stored must be flushed before launch(), or it doesn't count as saved by
        // the earlier process.
        store().load(KeyValueStore::defaultFilePath());
        // The delegate is destroyed on return, so what carries over to the next launch is the
        // settings file, not its members.
        CountingDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(app.remoteLoads, 0) << "nothing is fetched before the first frame";
        // The remote load waits for a frame, so the count is returned only after these steps.
        stage().step(2);
        return app.remoteLoads;
    }

    moonfable::test::SilentAudioBackend* m_silent = nullptr;
};

}  // namespace

TEST_F(AppDelegateTest, FirstLaunchOnACleanDevice) {
    const int32_t start = now();
    EXPECT_EQ(launch(), 1);
    const KeyValueStore disk = onDisk();
    // The fallbacks here are values the launch must not leave, so a key that was never written
    // fails instead of passing by default.
    EXPECT_FALSE(disk.getBoolForKey("UDEF_FIRSTRUN", true));
    EXPECT_EQ(disk.getIntegerForKey("INSTALL_DATE", -1), start);
    EXPECT_EQ(disk.getStringForKey("LAST_VERSION_INSTALLED"), "1.0");
    // The vote pop-up is due after 1440 minutes and the promotion after 4320, both counted from
    // the launch minute.
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), start + kDay);
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_PROMO"), start + 3 * kDay);
    EXPECT_EQ(disk.getIntegerForKey("TIME_LAST_POPUP", -1), 0);
    EXPECT_EQ(disk.getIntegerForKey("ID_NEXT_POPUP", -1), 0);
    EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_SESSION"), 2);
    EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL"), 8);
    EXPECT_TRUE(disk.hasKey("ISVOTED"));
    EXPECT_FALSE(disk.getBoolForKey("ISVOTED", true));

    EXPECT_DOUBLE_EQ(engine::Stage::sharedInstance().getAnimationInterval(), 1.0 / 60.0);
    engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
    // Stops the test here on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<KORVA_Splash*>(scene->getChildren().front()), nullptr) << "the splash comes first";
    EXPECT_TRUE(engine::Stage::sharedInstance().getEventDispatcher().isEnabled());
}

TEST_F(AppDelegateTest, RelaunchWithTheSameVersionChangesNoPopupKey) {
    const int32_t installed = now();
    launch();
    // The pop-ups have since moved their schedule on.
    store().setIntegerForKey("MINUTES_NEXT_POPUP_VOTE", 123);
    store().setIntegerForKey("MINUTES_NEXT_POPUP_PROMO", 456);
    store().setIntegerForKey("TIME_LAST_POPUP", 789);
    store().setIntegerForKey("ID_NEXT_POPUP", 1);
    // A launch must leave this 0 alone. Only a return to the foreground refills the session count,
    // as EveryForegroundStartsANewSession checks.
    store().setIntegerForKey("ACTIONS_GAME_LEFT_SESSION", 0);
    store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 3);
    store().setBoolForKey("ISVOTED", true);
    store().flush();
    // Comparing the encoded file covers every key at once, including those this test doesn't name.
    const std::vector<uint8_t> before = onDisk().encode();

    // Ten days on, a schedule or install date recomputed from the clock would differ from the
    // stored one.
    stage().clock().advanceMinutes(10 * kDay);
    EXPECT_EQ(launch(), 1);
    EXPECT_EQ(onDisk().encode(), before);
    EXPECT_EQ(onDisk().getIntegerForKey("INSTALL_DATE"), installed);
}

TEST_F(AppDelegateTest, RelaunchAfterAnUpdateRestartsThePopupSchedule) {
    const int32_t installed = now();
    launch();
    // Any stored version other than the running "1.0" stands for an update.
    store().setStringForKey("LAST_VERSION_INSTALLED", "0.9");
    store().setBoolForKey("ISVOTED", true);
    store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 1);
    store().flush();

    stage().clock().advanceMinutes(5 * kDay);
    const int32_t updated = now();
    launch();
    const KeyValueStore disk = onDisk();
    EXPECT_EQ(disk.getStringForKey("LAST_VERSION_INSTALLED"), "1.0");
    EXPECT_FALSE(disk.getBoolForKey("ISVOTED", true));
    // Counted from the update, not the installation: installed + 7200 + 1440 for the vote,
    // installed + 7200 + 4320 for the promotion.
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), updated + kDay);
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_PROMO"), updated + 3 * kDay);
    EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL"), 8);
    // An update restarts the pop-ups but keeps the original install date.
    EXPECT_EQ(disk.getIntegerForKey("INSTALL_DATE"), installed);
}

TEST_F(AppDelegateTest, MissingInstallDateIsRepairedWithNow) {
    // A stored zero and an absent key must both be treated as no date.
    for (const bool writeZero : {true, false}) {
        // Neither a first run nor an update, so the date can't come from those paths and must come
        // from the repair.
        store().setBoolForKey("UDEF_FIRSTRUN", false);
        store().setStringForKey("LAST_VERSION_INSTALLED", "1.0");
        store().removeKey("INSTALL_DATE");
        if (writeZero) store().setIntegerForKey("INSTALL_DATE", 0);
        store().flush();
        // Moves the clock in each pass, so a date left by the previous pass can't match.
        stage().clock().advanceMinutes(kDay);
        const int32_t relaunched = now();
        launch();
        EXPECT_EQ(onDisk().getIntegerForKey("INSTALL_DATE"), relaunched) << "stored as zero: " << writeZero;
    }
}

TEST_F(AppDelegateTest, UnknownCampaignIsClearedOnTheFirstRunOnly) {
    struct Case {
        bool firstRun;
        const char* stored;
        const char* expected;
    };
    // Only the exact text "-1" on a first run is cleared. "-10" shows that the whole string is
    // compared, not its beginning.
    const Case cases[] = {
        {true, "-1", ""},     {false, "-1", "-1"}, {true, "spring", "spring"},
        {true, "-10", "-10"}, {true, "", ""},
    };
    for (const Case& c : cases) {
        store().load(KeyValueStore::defaultFilePath());
        store().setBoolForKey("UDEF_FIRSTRUN", c.firstRun);
        KORVA_UserDefault::sharedUserDefault()->setEncryptedStringForKey("UDEF_CAMPAIGN_ID", c.stored);
        store().flush();
        launch();
        // Reads the file again, so the check sees what the launch saved and not what is still in
        // memory.
        store().load(KeyValueStore::defaultFilePath());
        EXPECT_EQ(
            KORVA_UserDefault::sharedUserDefault()->getEncryptedStringForKey("UDEF_CAMPAIGN_ID", "unset"),
            c.expected)
            << "first run " << c.firstRun << ", stored \"" << c.stored << "\"";
    }
}

TEST_F(AppDelegateTest, ForegroundRefetchesTheRemoteConfigurationOnceADayHasPassed) {
    struct Case {
        int minutesSinceFetch;  // -1: never fetched
        int loads;
    };
    // The limit is inclusive: 1439 minutes is too early, 1440 is enough. Ninety days still give
    // one load, not one per day, and without a stored time there is none.
    const Case cases[] = {{0, 0}, {1439, 0}, {1440, 1}, {1441, 1}, {90 * kDay, 1}, {-1, 0}};
    for (const Case& c : cases) {
        CountingDelegate app;
        // Clears the previous case's time, which the never-fetched case would otherwise inherit.
        store().removeKey("TIME_REMOTE_CONFIG");
        if (c.minutesSinceFetch >= 0) store().setIntegerForKey("TIME_REMOTE_CONFIG", now());
        // Ages the time just stored. The -1 marker becomes an advance of zero.
        stage().clock().advanceMinutes(std::max(c.minutesSinceFetch, 0));
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_EQ(app.remoteLoads, c.loads) << c.minutesSinceFetch << " minutes";
    }
}

TEST_F(AppDelegateTest, EveryForegroundStartsANewSession) {
    CountingDelegate app;
    // Includes 7, above the quota, to show that the count is set to 2 and not merely topped up.
    for (const int left : {0, 1, 2, 7}) {
        store().setIntegerForKey("ACTIONS_GAME_LEFT_SESSION", left);
        store().flush();
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        EXPECT_EQ(onDisk().getIntegerForKey("ACTIONS_GAME_LEFT_SESSION", -1), 2) << "from " << left;
    }
}

TEST_F(AppDelegateTest, BackgroundPausesLoopAndSoundThenForegroundResumesThem) {
    CountingDelegate app;
    LifecycleListener listener;
    const int id =
        engine::AudioEngine::sharedInstance().play(std::string(MOONFABLE_ASSETS_DIR) + "/transition.mp3");
    // Without a playing sound the state checks below would prove nothing.
    ASSERT_NE(id, engine::AudioEngine::kInvalidId);

    app.applicationDidEnterBackground();
    EXPECT_TRUE(engine::Stage::sharedInstance().isPaused());
    EXPECT_EQ(engine::AudioEngine::sharedInstance().getState(id), engine::AudioState::Paused);
    // Compares the whole list, so a repeated or early notification fails too.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"NOTIFY_EnterBackground"});

    app.applicationWillEnterForeground();
    EXPECT_FALSE(engine::Stage::sharedInstance().isPaused());
    EXPECT_EQ(engine::AudioEngine::sharedInstance().getState(id), engine::AudioState::Playing);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"NOTIFY_EnterBackground", "NOTIFY_EnterForeground"}));
}

TEST_F(AppDelegateTest, DestroyingTheDelegateShutsTheAudioDown) {
    {
        CountingDelegate app;
        engine::AudioEngine::sharedInstance().play(std::string(MOONFABLE_ASSETS_DIR) + "/transition.mp3");
        // Confirms that a sound plays before the delegate goes, so the zero afterwards is the
        // destructor's work.
        ASSERT_EQ(engine::AudioEngine::sharedInstance().getPlayingCount(), 1);
    }
    EXPECT_EQ(engine::AudioEngine::sharedInstance().getPlayingCount(), 0);
    EXPECT_EQ(engine::AudioEngine::sharedInstance().getBackend(), nullptr);
}

TEST_F(AppDelegateTest, MissingContentEndsTheLaunchWithAPageThatSaysSo) {
    struct Case {
        const char* what;
        std::vector<std::string> left;  // content files kept; empty: an empty folder
    };
    std::vector<std::string> allButBackground;
    // Built from the real folder, so the second case lacks exactly one file however the content
    // changes.
    for (const auto& entry : std::filesystem::directory_iterator(MOONFABLE_ASSETS_DIR)) {
        if (entry.path().filename() != "bg_main.jpg") allButBackground.push_back(entry.path().filename());
    }
    const Case cases[] = {{"empty content folder", {}}, {"no menu background", allButBackground}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder content;
        for (const std::string& name : c.left)
            std::filesystem::create_symlink(std::string(MOONFABLE_ASSETS_DIR) + "/" + name,
                                            content.file(name));
        // Replaces the whole search list, so files absent from the scratch folder can't be found
        // in the real assets.
        engine::FileUtils::sharedInstance().setSearchPaths({content.path()});
        stage().reset();

        testing::internal::CaptureStderr();
        CountingDelegate app;
        // Kept in a variable and checked later, so the capture has ended before a failure is
        // reported.
        const bool launched = app.applicationDidFinishLaunching();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(launched);
        EXPECT_EQ(app.remoteLoads, 0);
        EXPECT_NE(log.find("bg_main.jpg"), std::string::npos) << log;
        EXPECT_NE(log.find(content.path()), std::string::npos) << "names the folders searched: " << log;

        stage().step(3);
        engine::Scene* scene = engine::Stage::sharedInstance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        for (engine::Node* child : scene->getChildren())
            EXPECT_EQ(dynamic_cast<KORVA_Splash*>(child), nullptr) << "no splash without content";
        // A point near the corner, away from the message, shows the page's plain background.
        EXPECT_EQ(stage().pixelAt(2, 2), engine::Color4B(24, 20, 48, 255)) << "the error page";
        bool inked = false;  // its message is drawn across the middle
        for (int x = 0; x < stage().width() && !inked; ++x) {
            // Red and green must both exceed 128. The background has 24 and 20, so it can't be
            // taken for text.
            const engine::Color4B pixel = stage().pixelAt(x, stage().height() / 2);
            inked = pixel.r > 128 && pixel.g > 128;
        }
        EXPECT_TRUE(inked);
    }
}
