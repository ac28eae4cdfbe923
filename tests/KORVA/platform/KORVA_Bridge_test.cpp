/** @file KORVA_Bridge_test.cpp The neutral answers, the dispatch of the device's late answers, the file
 * checks and the orientation swap, with the real settings file and the headless stage. */
#include "KORVA/platform/KORVA_Bridge.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "KORVA/platform/KORVA_NotificationNames.h"
#include "KORVA/platform/KORVA_NotifyResponse.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/platform/KORVA_String.h"
#include "KORVA/remote/KORVA_Network.h"
#include "engine/event/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "tests/harness/ScratchFolder.h"
#include "tests/harness/TestStage.h"

using engine::KeyValueStore;
using namespace moonfable::test;

namespace {

/// One notification as an observer saw it.
struct Posted {
    std::string name;
    // -2 when the posted object was no KORVA_NotifyResponse, which keeps it apart from the -1 that
    // the on-demand table uses for "nothing posted".
    int response;
    std::string text;  // the object's text when it is a KORVA_String
};

/// Observes every notification the bridge posts.
class Listener final : public engine::Ref {
public:
    Listener() {
        for (const char* name : {notification_names::kFacebook, notification_names::kResponseMessage,
                                 notification_names::kOnDemandResources}) {
            // The lambda keeps the name it was registered for, so record() can tell which of the
            // three notifications arrived.
            engine::NotificationCenter::sharedInstance().addObserver(
                this, [this, name](engine::Ref* object) { record(name, object); }, name);
        }
    }
    // The registered lambdas hold `this`, so they must be gone before the listener is.
    ~Listener() override { engine::NotificationCenter::sharedInstance().removeAllObservers(this); }
    void record(const char* name, engine::Ref* object) {
        // Both casts accept null, so a notification without an object or with a foreign one is
        // still recorded, with -2 and an empty text, and does not crash the test.
        auto* response = dynamic_cast<KORVA_NotifyResponse*>(object);
        auto* text = response ? dynamic_cast<KORVA_String*>(response->getObject()) : nullptr;
        posted.push_back({name, response ? response->getResponse() : -2, text ? text->getString() : ""});
    }
    // The target the selector tests hand to the bridge. It keeps only whether the sender was null,
    // since the sender itself may not outlive the call.
    void onSelector(engine::Ref* sender) {
        ++selectorCalls;
        lastSenderWasNull = sender == nullptr;
    }
    std::vector<Posted> posted;
    int selectorCalls = 0;
    bool lastSenderWasNull = false;
};

// Each test gets a scratch folder as the writable folder and a listener that is already
// registered. A test calls the shared bridge and then reads what the listener recorded.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The writable folder is changed before the settings path is asked for, so a path taken
        // from that folder lies in this test's scratch folder.
        engine::FileUtils::sharedInstance().setWritablePath(m_folder.path());
        KeyValueStore::sharedInstance().load(KeyValueStore::defaultFilePath());
    }
    void TearDown() override {
        // The bridge outlives the fixture while the listener is a member of it, so a selector left
        // set would point at a destroyed object. All four are cleared even if a test stopped
        // halfway.
        for (auto setter :
             {&KORVA_Bridge::setSelectorVideoInterrupted, &KORVA_Bridge::setSelectorVideoTouched,
              &KORVA_Bridge::setSelectorImageOnMainViewClicked,
              &KORVA_Bridge::setSelectorOnOrientationChanged}) {
            (bridge()->*setter)(nullptr, nullptr);
        }
        engine::FileUtils::sharedInstance().setWritablePath("");
    }
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }

    ScratchFolder m_folder;
    Listener m_listener;
};

}  // namespace

TEST_F(BridgeTest, NeutralAnswersNeedNoDevice) {
    EXPECT_EQ(bridge(), KORVA_Bridge::sharedBridge());
    EXPECT_EQ(bridge()->getConnectionStatus(), 0);
    EXPECT_FALSE(KORVA_Network::checkConnection());
    EXPECT_STREQ(bridge()->getAppVersion(), "1.0");
    EXPECT_STREQ(bridge()->getBundleIdentifier(), "vez.evedivozid");
    EXPECT_FALSE(bridge()->requestReview());
    EXPECT_FALSE(bridge()->isAppInstalled("vez.other"));
    EXPECT_FALSE(bridge()->isPhotoLibraryPermissionStatusDetermined(true));
    EXPECT_FALSE(bridge()->hasPhotoLibraryPermission());
    EXPECT_EQ(bridge()->getVideoPlayerPlaybackStatus(), -1);
    // The fallback passed in is not used: the neutral answer is an empty text.
    EXPECT_EQ(bridge()->getAppGroupPref("k", "fallback"), "");
    // Status 1 counts as connected and 0 as not. It is set back to 0 at the end, because the
    // shared bridge would carry a 1 into later tests.
    bridge()->setConnectionStatus(1);
    EXPECT_TRUE(KORVA_Network::checkConnection());
    bridge()->setConnectionStatus(0);
    EXPECT_FALSE(KORVA_Network::checkConnection());
}

TEST_F(BridgeTest, NeutralRequestsAreRecordedInOrderAndBounded) {
    bridge()->clearRequestRecord();
    bridge()->openStore("vez.other");
    bridge()->openReviewsPage();
    EXPECT_FALSE(bridge()->requestReview());
    bridge()->trackEvent("Vote", "Popup", nullptr, 3);
    bridge()->trackScreen("Main Page");
    bridge()->getPaperToy(2);
    // An entry is the request's name and its arguments joined by "|". openStore() is recorded as
    // openURL, requestReview() is recorded although it answers false, and the null third argument
    // of trackEvent() leaves an empty field, hence "Popup||3".
    EXPECT_EQ(
        std::vector<std::string>(bridge()->getRequestRecord().begin(), bridge()->getRequestRecord().end()),
        (std::vector<std::string>{"openURL|vez.other", "openReviewsPage", "requestReview",
                                  "trackEvent|Vote|Popup||3", "trackScreen|Main Page", "getPaperToy|2"}));
    // Sends five more than the record holds, on top of the six already there. If the limit were
    // 10, the numbers 0 to 14 would be sent; the size must stay 10 and the last entry must be 14,
    // so the oldest entries are the ones dropped.
    for (size_t i = 0; i < KORVA_Bridge::kRequestRecordSize + 5; ++i)
        bridge()->openURL(std::to_string(i).c_str());
    EXPECT_EQ(bridge()->getRequestRecord().size(), KORVA_Bridge::kRequestRecordSize);
    EXPECT_EQ(bridge()->getRequestRecord().back(),
              "openURL|" + std::to_string(KORVA_Bridge::kRequestRecordSize + 4));
    bridge()->clearRequestRecord();
    EXPECT_TRUE(bridge()->getRequestRecord().empty());
}

TEST_F(BridgeTest, ResponsesPostTheirCodeUnderTheirName) {
    struct Case {
        int type, code;
        const char* name;
        int response;
    };
    // The type picks the notification's name, 3 for kFacebook and 6 for kResponseMessage. The
    // code's last digit is carried over onto 3000 or 4000, so 303 becomes 3003 and 602 becomes
    // 4002.
    const Case cases[] = {
        {3, 300, notification_names::kFacebook, 3000},
        {3, 303, notification_names::kFacebook, 3003},
        {3, 304, notification_names::kFacebook, 3004},
        {6, 600, notification_names::kResponseMessage, 4000},
        {6, 601, notification_names::kResponseMessage, 4001},
        {6, 602, notification_names::kResponseMessage, 4002},
        {6, 603, notification_names::kResponseMessage, 4003},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a size of 1 below means that this one call posted exactly
        // once.
        m_listener.posted.clear();
        bridge()->setResponse(c.type, c.code);
        ASSERT_EQ(m_listener.posted.size(), 1u) << c.type << "/" << c.code;
        EXPECT_EQ(m_listener.posted[0].name, c.name);
        EXPECT_EQ(m_listener.posted[0].response, c.response);
    }
}

// The pairs lie just outside the known codes, such as 305, 599, 604, 502 and 702, or join a known
// code to the wrong type, as in 4 with 600. Type 7 is answered through setResponseDataOnDemand(),
// so here it does nothing.
TEST_F(BridgeTest, UnknownPairsAndTheNeutralSocialUserDoNothing) {
    const int pairs[][2] = {{3, 305}, {6, 604}, {6, 599}, {4, 600}, {5, 502},
                            {8, 702}, {7, 0},   {0, 0},   {3, 302}};
    for (const auto& pair : pairs) bridge()->setResponse(pair[0], pair[1]);
    EXPECT_TRUE(m_listener.posted.empty());
    // The key must not exist at all; an empty value stored under it would also fail.
    EXPECT_FALSE(KeyValueStore::sharedInstance().hasKey("FILLUSER_ID"));
}

TEST_F(BridgeTest, LogOutClearsTheStoredSocialKeysOnDisk) {
    for (const char* key : {"FILLUSER_ID", "FILLUSER_NAME", "NICKNAME"}) {
        KeyValueStore::sharedInstance().setStringForKey(key, "someone");
    }
    // Puts "someone" into the file first, so the empty values read later can only come from the
    // log-out.
    KeyValueStore::sharedInstance().flush();
    bridge()->setResponse(3, 301);
    // A second store reads the file afresh, so values changed only in the shared store's memory
    // would not pass. The test does not flush after the log-out, so the bridge has to have written
    // the file itself.
    const KeyValueStore onDisk(KeyValueStore::defaultFilePath());
    for (const char* key : {"FILLUSER_ID", "FILLUSER_NAME", "NICKNAME"}) {
        // The keys stay and only their values are emptied. The fallback "unset" would show up if a
        // key were missing, which an empty fallback would hide.
        EXPECT_TRUE(onDisk.hasKey(key)) << key;
        EXPECT_EQ(onDisk.getStringForKey(key, "unset"), "") << key;
    }
    ASSERT_EQ(m_listener.posted.size(), 1u);
    EXPECT_EQ(m_listener.posted[0].response, 3001);
}

TEST_F(BridgeTest, OnDemandAnswers) {
    struct Case {
        int type, status;
        const char* text;
        int response;  // -1: nothing posted
    };
    // Status 0 gives 5000. Status 1 gives 5002 only for exactly "low_space"; a trailing space,
    // another text or null gives 5001. Status 2, or a type other than 7, posts nothing.
    const Case cases[] = {
        {7, 0, "level_pack", 5000}, {7, 1, "low_space", 5002}, {7, 1, "low_space ", 5001},
        {7, 1, "network", 5001},    {7, 1, nullptr, 5001},     {7, 2, "low_space", -1},
        {6, 1, "low_space", -1},
    };
    for (const Case& c : cases) {
        m_listener.posted.clear();
        bridge()->setResponseDataOnDemand(c.type, c.status, c.text);
        if (c.response < 0) {
            EXPECT_TRUE(m_listener.posted.empty()) << c.type << "/" << c.status;
            continue;
        }
        // The text is null in one case, and streaming a null char pointer is undefined, so the
        // message puts a word in its place.
        ASSERT_EQ(m_listener.posted.size(), 1u) << c.status << " " << (c.text ? c.text : "null");
        EXPECT_EQ(m_listener.posted[0].name, notification_names::kOnDemandResources);
        EXPECT_EQ(m_listener.posted[0].response, c.response);
    }
    m_listener.posted.clear();
    // The posted object also carries the text it was given, which the loop above does not look at.
    // at() throws if nothing was posted, where plain indexing would read past the end.
    bridge()->setResponseDataOnDemand(7, 0, "level_pack");
    EXPECT_EQ(m_listener.posted.at(0).text, "level_pack");
}

TEST_F(BridgeTest, SelectorsAreCalledWithANullSenderOnlyWhileSet) {
    // An answer that arrives before anyone has set a selector must pass without a call.
    bridge()->setResponse(8, 701);  // no orientation selector yet
    EXPECT_EQ(m_listener.selectorCalls, 0);

    struct Case {
        void (KORVA_Bridge::*setter)(engine::Ref*, KORVA_Bridge::SEL_Sender);
        int type, code;
    };
    // Type and code together choose the selector: 5 with 500 or 501 for the video, 8 with 700 for
    // the image and 701 for the orientation.
    const Case cases[] = {
        {&KORVA_Bridge::setSelectorVideoInterrupted, 5, 500},
        {&KORVA_Bridge::setSelectorVideoTouched, 5, 501},
        {&KORVA_Bridge::setSelectorImageOnMainViewClicked, 8, 700},
        {&KORVA_Bridge::setSelectorOnOrientationChanged, 8, 701},
    };
    // Each round sets the selector, fires, clears it and fires again. The count stays at 1 after
    // the second answer, which shows that clearing took effect.
    for (const Case& c : cases) {
        m_listener.selectorCalls = 0;
        (bridge()->*c.setter)(&m_listener, KORVA_Bridge::selector(&Listener::onSelector));
        bridge()->setResponse(c.type, c.code);
        EXPECT_EQ(m_listener.selectorCalls, 1) << c.code;
        EXPECT_TRUE(m_listener.lastSenderWasNull);
        (bridge()->*c.setter)(nullptr, nullptr);
        bridge()->setResponse(c.type, c.code);
        EXPECT_EQ(m_listener.selectorCalls, 1) << c.code << " after clearing";
    }
    // Types 5 and 8 reach their selector only; no notification is posted beside it.
    EXPECT_TRUE(m_listener.posted.empty());
}

TEST_F(BridgeTest, FileChecks) {
    std::ofstream(m_folder.file("banner_3.png")) << "png";
    engine::FileUtils::createDirectories(m_folder.file("adv"));
    std::ofstream(m_folder.file("adv/app.png")) << "png";
    engine::FileUtils::createDirectories(m_folder.file("cache"));
    std::ofstream(m_folder.file("cache/0123456789abcdef.png")) << "png";
    EXPECT_TRUE(bridge()->existFile("banner_3.png"));
    EXPECT_TRUE(bridge()->existFile("adv/app.png"));
    // Downloads are looked for in the cache folder, and only there.
    EXPECT_TRUE(bridge()->existCacheFile("0123456789abcdef.png"));
    // The file exists, but in the writable folder itself, so finding it here would mean the cache
    // check looks in the wrong place.
    EXPECT_FALSE(bridge()->existCacheFile("banner_3.png"));
    EXPECT_FALSE(bridge()->existCacheFile(nullptr));
    EXPECT_FALSE(bridge()->existFile("missing.png"));
    EXPECT_FALSE(bridge()->existFile(""));
    EXPECT_FALSE(bridge()->existFile(nullptr));
    // Names from server lists never reach outside the writable folder.
    EXPECT_FALSE(bridge()->existFile("../../../../etc/passwd"));
    EXPECT_FALSE(bridge()->existFile("/etc/passwd"));
    EXPECT_FALSE(bridge()->existCacheFile("adv/../../x"));
    // From the cache folder this path would lead to banner_3.png, which does exist. The false
    // therefore comes from refusing the step upwards, not from a missing file.
    EXPECT_FALSE(bridge()->existCacheFile("../banner_3.png"));
    // Something that is not a regular file is no file, and is never opened to find out.
    ASSERT_EQ(::mkfifo(m_folder.file("pipe.xml").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(m_folder.file("cache/pipe.png").c_str(), 0600), 0);
    // Opening a pipe for reading blocks until someone writes to it, so a check that opened the
    // file would hang the test here instead of failing it.
    EXPECT_FALSE(bridge()->existFile("pipe.xml"));
    EXPECT_FALSE(bridge()->existCacheFile("pipe.png"));
    EXPECT_FALSE(bridge()->existFile("adv"));
}

TEST_F(BridgeTest, BundleFileMustResolveAndHoldData) {
    ScratchFolder assets;
    std::ofstream(assets.file("Localized_en")) << "\"k\" = \"v\";";
    // Opening the stream and dropping it at once leaves a file of zero bytes: its name resolves,
    // but it holds no data, so it must not count as present.
    std::ofstream(assets.file("empty.txt"));
    // The search paths belong to a shared object, so they are kept and put back at the end. In
    // between, the scratch folder is the only place to look.
    const std::vector<std::string> saved = engine::FileUtils::sharedInstance().getSearchPaths();
    engine::FileUtils::sharedInstance().setSearchPaths({assets.path()});
    EXPECT_TRUE(bridge()->existBundleFile("Localized_en"));
    EXPECT_FALSE(bridge()->existBundleFile("empty.txt"));
    EXPECT_FALSE(bridge()->existBundleFile("Localized_xx"));
    EXPECT_FALSE(bridge()->existBundleFile(""));
    engine::FileUtils::sharedInstance().setSearchPaths(saved);
}

// Uses the stage fixture instead of BridgeTest because the swap needs a running scene and a window
// whose pixels can be read.
class BridgeOrientationTest : public StageTest {};

TEST_F(BridgeOrientationTest, SwapsTheWindowBehindAWhiteCoverAndBackAgain) {
    engine::Stage& engineStage = engine::Stage::sharedInstance();
    const engine::Size frame = engineStage.getFrameSize();
    stage().step();

    KORVA_Bridge::sharedBridge()->changeDeviceOrientation();
    // Width and height change places in both the frame and the window size: 1920×1080 would become
    // 1080×1920.
    EXPECT_EQ(engineStage.getFrameSize(), engine::Size(frame.height, frame.width));
    EXPECT_EQ(engineStage.getWinSize(), engine::Size(frame.height, frame.width));
    engine::Scene* scene = engineStage.getRunningScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    engine::Node* cover = scene->getChildren().front();
    EXPECT_EQ(cover->getLocalZOrder(), 200);
    // The cover is a square of the longer edge, so it fills the window in either orientation. For
    // 1920×1080 it is 1920 on each side.
    const float side = std::max(frame.width, frame.height);
    EXPECT_EQ(cover->getContentSize(), engine::Size(side, side));

    // The second swap comes before any frame has run, so the first cover is still there when the
    // window returns to its old size.
    KORVA_Bridge::sharedBridge()->changeDeviceOrientation();
    EXPECT_EQ(engineStage.getFrameSize(), frame);
    EXPECT_EQ(engineStage.getWinSize(), frame);
    stage().step();
    EXPECT_EQ(stage().pixelAt(10, 10), engine::Color4B(255, 255, 255, 255));
    // One frame has already run since the swaps. At 60 frames a second, 1 + 62 frames make 1.05 s,
    // just past the covers' 1.0 s.
    stage().step(62);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the covers go after 1.0 s";
}

// Needs no fixture: the address is built by a static call from the identifier alone.
TEST(BridgeMakerSite, AddressCarriesTheAppIdentifierOverHttps) {
    const std::string address = KORVA_Bridge::makerSiteAddress("vez.evedivozid");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the address begins with https.
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    // Only the part after the host is compared, so the host itself can change without breaking the
    // test.
    EXPECT_NE(address.find("/?appid=vez.evedivozid&source=main"), std::string::npos);
}
