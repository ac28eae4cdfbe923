/** @file KORVA_InfoLayer_test.cpp The info panel driven by real touches on a headless stage: the
 * column and its scrolling, the sound switches, the reset, the links (no second gate inside),
 * and the e-mail field against a mock of the mailing-list service on 127.0.0.1. */
#include "KORVA/panels/KORVA_InfoLayer.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/newsletter/KORVA_MailChimpProvider.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_CheckBox.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/base/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "generated/BuildSettings.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/KORVA/KORVA_NewsletterTestService.h"
#include "tests/KORVA/KORVA_RemoteTestServer.h"

namespace {

using engine::Vec2;
using kit_test::Recorder;
using remote_test::RemoteTestServer;

using newsletter_test::kKey;
using newsletter_test::kList;

// Works from the content size in the node's own coordinates, so the anchor point does not matter:
// a 200×100 node gives its local point (100, 50), converted to world coordinates.
Vec2 centreOnScreen(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

/// The settings as a new run would read them: from the file the last flush wrote.
bool storedSetting(const settings_keys::BoolKey& key) {
    // The load goes into the shared store itself, not into a second copy, so the test carries on
    // with what the file held.
    engine::KeyValueStore::sharedInstance().load(engine::KeyValueStore::defaultFilePath());
    return settings_keys::readSetting(key);
}

// Each case starts offline with an empty request record. open() hangs the panel on the host under
// tag 8314, and tapNode() finds it again by that tag, so a panel added under another tag would not
// be scrolled before a tap.
class InfoLayerTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        // The bridge is shared by all cases, so its record and status are reset both before and
        // after each one.
        bridge()->clearRequestRecord();
        bridge()->setConnectionStatus(0);
        m_host = KORVA_Layer::create();
        scene()->addChild(m_host.get());
    }
    void TearDown() override {
        bridge()->setConnectionStatus(0);
        bridge()->clearRequestRecord();
        KitSceneTest::TearDown();
    }
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }
    /// What left the app through the bridge, oldest first: opened addresses, and "review" for the
    /// store's review page.
    static std::vector<std::string> openedLinks() {
        std::vector<std::string> links;
        const std::string url = "openURL|";
        for (const std::string& request : KORVA_Bridge::sharedBridge()->getRequestRecord()) {
            // The prefix is cut off, so "openURL|abc" is listed as "abc"; requests of other kinds
            // are left out.
            if (request.compare(0, url.size(), url) == 0) links.push_back(request.substr(url.size()));
            if (request == "openReviewsPage") links.push_back("review");
        }
        return links;
    }

    /// Opens the panel as a page does and lets it come to rest.
    KORVA_InfoLayer* open(KORVA_NewsletterProvider* provider = nullptr) {
        KORVA_InfoLayer* info = KORVA_InfoLayer::create(provider);
        if (info == nullptr) return nullptr;
        m_host->addChild(info, KORVA_Layer::kPanelZOrder, 8314);
        // Taps and measurements need the panel at its final place, so the opening is played out
        // before the caller gets it.
        stepSeconds(1.3f);
        return info;
    }
    void tapNode(engine::Node* node) {
        if (auto* info = dynamic_cast<KORVA_InfoLayer*>(m_host->getChildByTag(8314))) {
            // Only nodes inside the scrolling column are brought into view. Others, such as the
            // buttons of a message box, are tapped where they stand.
            if (info->getScrollView()->getContainer()->isAncestorOf(node)) {
                EXPECT_TRUE(bringIntoView(info, node));
            }
        }
        // The centre is worked out after the scrolling, since a drag has moved the node.
        stage().tap(centreOnScreen(node));
        stage().step(1);
    }
    KORVA_KidsControlPopUp* gateOn(KORVA_InfoLayer* info) {
        // Null when no gate is up, as a dynamic_cast of a null pointer gives null; the tests use
        // that to show that no second gate appears.
        return dynamic_cast<KORVA_KidsControlPopUp*>(info->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    /// Drags the column with a finger, by `share` of the view's height (up when positive).
    void drag(KORVA_InfoLayer* info, float share) {
        engine::ScrollView* view = info->getScrollView();
        // The finger starts near the edge it moves away from, to have room. In a view 600 high, a
        // share of 0.7 runs from 90 up to 510, and a share of -0.35 from 510 down to 300.
        const engine::Size size = view->getViewSize();
        const Vec2 from =
            view->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * (share > 0 ? 0.15f : 0.85f)));
        moonfable::test::Gesture gesture;
        gesture.movesPerLeg = 10;
        stage().drag({from, from + Vec2(0.0f, size.height * share)}, gesture);
        // Lets any glide or elastic return end, so the next position read is a resting one.
        stepSeconds(1.5f);
    }
    /// Drags the column until the view shows `node`'s centre; false when it never does.
    bool bringIntoView(KORVA_InfoLayer* info, engine::Node* node) {
        // Twelve drags at most: a node that cannot be reached ends in false, not in an endless
        // loop.
        for (int pass = 0; pass < 12 && !inView(info, node); ++pass) {
            // A negative y lies below the view, so the column has to go up; otherwise the node is
            // above it and the column comes down. In a view 600 high, a node at -120 is moved up
            // by 210 and lands near 90, before any glide.
            const float y = info->getScrollView()->convertToNodeSpace(centreOnScreen(node)).y;
            drag(info, y < 0.0f ? 0.35f : -0.35f);
        }
        stage().step(1);
        return inView(info, node);
    }
    void scrollToBottom(KORVA_InfoLayer* info) {
        engine::ScrollView* view = info->getScrollView();
        // The offset grows towards the foot of the column. Ending within one unit of the maximum
        // avoids further drags for a rounding rest, and the pass limit ends the loop if the column
        // does not move.
        for (int pass = 0; pass < 12 && view->getContentOffset().y < view->maxContainerOffset().y - 1.0f;
             ++pass) {
            drag(info, 0.7f);
        }
    }
    /// Whether the view shows `node`'s centre.
    static bool inView(KORVA_InfoLayer* info, engine::Node* node) {
        engine::ScrollView* view = info->getScrollView();
        // Only the centre counts, so a node cut off at the edge is still in view as long as its
        // middle shows.
        const Vec2 local = view->convertToNodeSpace(centreOnScreen(node));
        return engine::Rect(Vec2::zero(), view->getViewSize()).containsPoint(local);
    }
    // Asked anew at each call, because the music may have another id after a restart.
    int musicId() const { return KORVA_AudioEngine::sharedInstance()->getMusicId(); }

    engine::RefPtr<KORVA_Layer> m_host;
};

TEST_F(InfoLayerTest, RatingShowsFirstAndADragReachesTheLinks) {
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    // Rating, sound and links: the build has no newsletter account, so no sign-up is offered.
    ASSERT_EQ(info->getSections().size(), 3u);
    EXPECT_TRUE(inView(info, info->getVoteButton()));
    EXPECT_FALSE(inView(info, info->getSiteButton()));
    // World y grows upwards, so the view's upper edge is its local point at full height. The top
    // of the first section has to meet it within one unit, which shows that the column opens at
    // its start.
    const float viewTop =
        info->getScrollView()->convertToWorldSpace(Vec2(0, info->getScrollView()->getViewSize().height)).y;
    const engine::Node* rating = info->getSections().front();
    EXPECT_NEAR(rating->convertToWorldSpace(Vec2(0, rating->getContentSize().height)).y, viewTop, 1.0f);

    scrollToBottom(info);
    EXPECT_TRUE(inView(info, info->getSiteButton()));
    EXPECT_FALSE(inView(info, info->getVoteButton()));
    // Being out of the view is not enough by itself: the button must also be switched off, or it
    // could be hit where the view no longer shows it.
    EXPECT_FALSE(info->getVoteButton()->getEnabled()) << "a button scrolled out of sight takes no tap";
}

// The first screen says there is more below; the wheel (a touchpad's two-finger scroll comes the
// same way) moves the column over it, and nowhere else.
TEST_F(InfoLayerTest, TheWheelScrollsTheColumnAndItsFootSaysWhileMoreWaitsBelow) {
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    engine::ScrollView* view = info->getScrollView();
    engine::Sprite* more = info->getMoreBelow();
    ASSERT_NE(more, nullptr);
    ASSERT_NE(view->getIndicator(), nullptr);
    // Taken as soon as the panel is at rest, to be compared 0.3 s later: the arrow must have moved
    // without any input.
    const Vec2 opened = more->getPosition();
    stepSeconds(0.3f);
    EXPECT_TRUE(more->isVisible());
    EXPECT_TRUE(view->getIndicator()->isVisible());
    EXPECT_NE(more->getPosition(), opened) << "the arrow bobs until the column is scrolled";
    // The arrow's gold tip is drawn on the first screen, over the column's foot.
    const Vec2 tip = more->convertToWorldSpace(
        Vec2(more->getContentSize().width * 0.5f, more->getContentSize().height * (1.0f - 78.0f / 120.0f)));
    const engine::Rect viewBox(view->convertToWorldSpace(Vec2::zero()), view->getViewSize());
    EXPECT_TRUE(viewBox.containsPoint(tip));
    const engine::Color4B shown = stage().pixelAt(static_cast<int>(tip.x), static_cast<int>(tip.y));
    // The three limits together describe gold: a tip of about (240, 200, 90) passes, while white
    // fails on blue and a dark background on red.
    EXPECT_GT(shown.r, 200);
    EXPECT_GT(shown.g, 170);
    EXPECT_LT(shown.b, 170);

    engine::EventDispatcher& events = engine::Stage::sharedInstance().getEventDispatcher();
    const Vec2 inside(viewBox.getMidX(), viewBox.getMidY());
    // The opening offset is the base for every wheel check below and the place the column must
    // return to at the end.
    const float top = view->getContentOffset().y;
    events.handleScroll(inside, Vec2(0.0f, -1.0f));  // one notch towards the bottom
    // The first notch sets the measure for the others. It must be more than a tenth of the view,
    // so over 60 in a view 600 high.
    const float step = view->getContentOffset().y - top;
    EXPECT_GT(step, 0.1f * view->getViewSize().height);
    // The point lies in the corner of the screen, outside the column, so the offset must stay as
    // it was.
    events.handleScroll(Vec2(2.0f, 2.0f), Vec2(0.0f, -1.0f));  // over the page, not the column
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top + step);
    // The movement follows the size of the notch: if one notch moves 80, half a notch back leaves
    // the column 40 from where it began.
    events.handleScroll(inside, Vec2(0.0f, 0.5f));  // half a notch back, as a touchpad sends
    EXPECT_NEAR(view->getContentOffset().y, top + step * 0.5f, 0.01f);

    // At more than a tenth of the view each, forty notches ask for over four view heights, and the
    // offset must still end exactly at the maximum.
    for (int i = 0; i < 40; ++i) events.handleScroll(inside, Vec2(0.0f, -1.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, view->maxContainerOffset().y) << "the wheel stops at the end";
    EXPECT_TRUE(inView(info, info->getSiteButton()));
    // One frame is stepped before the arrow is looked at, so that it can follow the new offset.
    stage().step(1);
    EXPECT_FALSE(more->isVisible()) << "nothing more below";
    // Reads the same pixel as before, which shows that the arrow is gone from the picture and not
    // just marked hidden.
    EXPECT_NE(stage().pixelAt(static_cast<int>(tip.x), static_cast<int>(tip.y)), shown);
    for (int i = 0; i < 40; ++i) events.handleScroll(inside, Vec2(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, top);
    stage().step(1);
    EXPECT_TRUE(more->isVisible()) << "more below again";
    // The arrow is back, but the first scroll ended its bobbing, so two positions 0.3 s apart must
    // be equal, unlike at the opening.
    const Vec2 resting = more->getPosition();
    stepSeconds(0.3f);
    EXPECT_EQ(more->getPosition(), resting) << "scrolled once, the arrow stands still";
}

// A quick flick glides to the last row and stops there; a finger pulling past it gets only a
// short elastic way, and the column settles at its end.
TEST_F(InfoLayerTest, AFlingStopsAtTheLastRowAndAPullPastItStaysShort) {
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    engine::ScrollView* view = info->getScrollView();
    const engine::Size size = view->getViewSize();
    const float end = view->maxContainerOffset().y;
    // A view above the end, so that one flick has somewhere to glide and reaches it.
    const Vec2 inside = view->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    // Goes down in tenths of a notch and stops at the first offset within one view of the end.
    // With an end at 1500 and a view of 600, that is the first offset of 900 or more.
    while (view->getContentOffset().y < end - size.height)
        engine::Stage::sharedInstance().getEventDispatcher().handleScroll(inside, Vec2(0.0f, -0.1f));
    const Vec2 from = view->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.1f));
    touchDown(from);
    // Three moves of a quarter view, one per frame, make a fast finger: 450 units in three frames
    // in a view 600 high. It is let go while still moving, so the column has speed to glide with.
    for (int i = 1; i <= 3; ++i) {
        touchMove(from + Vec2(0.0f, size.height * 0.25f * static_cast<float>(i)));
        stage().step(1);
    }
    touchUp(from + Vec2(0.0f, size.height * 0.75f));
    ASSERT_LT(view->getContentOffset().y, end) << "let go before the end, so the column glides";
    // The largest offset of all 120 frames is kept, not just the last one, so going past the end
    // and springing back would be noticed too.
    float furthest = view->getContentOffset().y;
    for (int frame = 0; frame < 120; ++frame) {
        stage().step(1);
        furthest = std::max(furthest, view->getContentOffset().y);
    }
    EXPECT_FLOAT_EQ(furthest, end) << "the glide reaches the last row and goes no further";

    const Vec2 low = view->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.05f));
    // The finger travels two view heights in ten steps, and the limit is checked after each one:
    // with a view of 600 the finger goes 1200, but the column may pass its end by 90 at most.
    touchDown(low);
    for (int i = 1; i <= 10; ++i) {
        touchMove(low + Vec2(0.0f, size.height * 0.2f * static_cast<float>(i)));  // twice the view
        stage().step(1);
        EXPECT_LE(view->getContentOffset().y - end, 0.15f * size.height);
    }
    touchUp(low + Vec2(0.0f, size.height * 2.0f));
    // The time the column gets to come back from the elastic stretch before its end position is
    // checked.
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, end);
}

// A flick that starts on a button moves the column and presses nothing, even when the finger runs
// ahead of the button between two frames and the button comes back under it by the release.
TEST_F(InfoLayerTest, AFlickStartedOnAButtonScrollsAndOpensNothing) {
    // The panel is online here because the vote button opens no review page offline; an empty list
    // of links would then prove nothing.
    bridge()->setConnectionStatus(1);
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    engine::ScrollView* view = info->getScrollView();
    const float step = view->getViewSize().height * 0.25f;
    const float before = view->getContentOffset().y;
    const Vec2 from = centreOnScreen(info->getVoteButton());
    touchDown(from);
    // One move and one frame at a time, so the column lags behind the finger and the button is not
    // always under it.
    for (int i = 1; i <= 3; ++i) {
        touchMove(from + Vec2(0.0f, step * static_cast<float>(i)));
        stage().step(1);
    }
    touchUp(from + Vec2(0.0f, step * 3.0f));
    stepSeconds(0.5f);
    // Three steps of the finger must move the column by more than two, so the touch was taken as a
    // scroll and not merely ignored.
    EXPECT_GT(view->getContentOffset().y, before + step * 2.0f) << "the column moved with the finger";
    EXPECT_TRUE(openedLinks().empty()) << "no review page";
    EXPECT_FALSE(storedSetting(settings_keys::kIsVoted));
}

TEST_F(InfoLayerTest, MusicSwitchStopsAndRestartsTheThemeAndStoresIt) {
    KORVA_AudioEngine::sharedInstance()->playBackgroundMusic("maintheme.mp3", true);
    // The id of the theme now playing is kept, so that the check after the tap is about this very
    // voice.
    const int playing = musicId();
    ASSERT_TRUE(silent().isActive(playing));
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->getMusicSwitch()->getChecked()) << "music on by default";

    tapNode(info->getMusicSwitch());
    EXPECT_FALSE(silent().isActive(playing));
    EXPECT_FALSE(info->getMusicSwitch()->getChecked());
    // The setting is read back from the file, so the switch must have written it by now and not
    // only changed it in memory.
    EXPECT_TRUE(storedSetting(settings_keys::kMusicDisabled));

    // Empties the record, so that the calls counted below come from the restart alone.
    clearSounds();
    tapNode(info->getMusicSwitch());
    ASSERT_TRUE(silent().isActive(musicId()));
    std::vector<moonfable::test::SilentAudioCall> music;
    for (const auto& call : silent().callsOf(moonfable::test::SilentAudioOp::Start)) {
        // Effects start voices as well, so only music calls are counted; exactly one must remain.
        if (call.kind == engine::VoiceKind::Music) music.push_back(call);
    }
    ASSERT_EQ(music.size(), 1u);
    EXPECT_NE(music[0].file.find("maintheme.mp3"), std::string::npos);
    const auto loops = silent().callsOf(moonfable::test::SilentAudioOp::SetLoop);
    ASSERT_FALSE(loops.empty());
    // The last loop call must be for the new voice, or the restarted theme would play just once.
    EXPECT_EQ(loops.back().id, musicId());
    EXPECT_TRUE(loops.back().loop);
    // The expected value is what the engine makes of a level of 0.2, so the test compares the
    // volume as heard and not the raw level.
    EXPECT_FLOAT_EQ(silent().volumeOf(musicId()),
                    KORVA_AudioEngine::sharedInstance()->heardMusicVolume(0.2f));
    EXPECT_FALSE(storedSetting(settings_keys::kMusicDisabled));
}

TEST_F(InfoLayerTest, EffectsSwitchSilencesLaterEffectsAndStoresIt) {
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    tapNode(info->getEffectsSwitch());
    // The setting has the opposite sense of the switch: unchecked is stored as disabled = true.
    EXPECT_TRUE(storedSetting(settings_keys::kSfxDisabled));
    clearSounds();
    // A silenced effect shows in two ways: the call returns -1, and no voice is started.
    EXPECT_EQ(KORVA_AudioEngine::sharedInstance()->playEffect("boing.mp3"), -1);
    EXPECT_TRUE(effectsPlayed().empty());

    tapNode(info->getEffectsSwitch());
    EXPECT_FALSE(storedSetting(settings_keys::kSfxDisabled));
    EXPECT_NE(KORVA_AudioEngine::sharedInstance()->playEffect("boing.mp3"), -1);
}

TEST_F(InfoLayerTest, SwitchesStartAsTheStoredSettingsSay) {
    // Written before open(), because the test is about the state the switches are built with. The
    // effects setting is left alone and shows the default, which is on.
    settings_keys::writeSetting(settings_keys::kMusicDisabled, true);
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->getMusicSwitch()->getChecked());
    EXPECT_TRUE(info->getEffectsSwitch()->getChecked());
    EXPECT_EQ(info->getResetButton(), nullptr) << "no reset row unless it is switched on";
}

TEST_F(InfoLayerTest, ResetAsksFirstThenDeletesProgressAndTellsTheOwner) {
    // Has to be set before the panel opens, since the reset row is left out when the panel is
    // built without it.
    settings_keys::writeSetting(settings_keys::kInfoResetEnabled, true);
    const std::string progress = m_dir + "/" + KORVA_InfoLayer::kResetFile;
    std::ofstream(progress) << "<progress/>";
    engine::RefPtr<Recorder> owner(Recorder::create());
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    info->setSelectorButtonResetMapClicked(owner.get(), &Recorder::onYes);
    ASSERT_NE(info->getResetButton(), nullptr);
    scrollToBottom(info);

    // "No" is answered first, on the same panel. The second pass then finds the file still there
    // and the owner not yet called before it answers, which proves that "No" deleted and reported
    // nothing.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        tapNode(info->getResetButton());
        // Gives the box time to open before one of its buttons is tapped.
        stepSeconds(1.2f);
        auto* box = dynamic_cast<KORVA_MessageBox*>(info->getChildByTag(KORVA_MessageBox::kTag));
        ASSERT_NE(box, nullptr) << "the reset asks first";
        EXPECT_EQ(box->getLocalZOrder(), KORVA_Layer::kMessageBoxZOrder);
        EXPECT_TRUE(std::ifstream(progress).good());
        EXPECT_EQ(owner->count("yes"), 0);
        tapNode(confirm ? box->getYesButton() : box->getNoButton());
        stepSeconds(1.0f);
        EXPECT_EQ(info->getChildByTag(KORVA_MessageBox::kTag), nullptr);
    }
    EXPECT_FALSE(std::ifstream(progress).good());
    EXPECT_EQ(owner->count("yes"), 1);
    // The owner is handed the panel as the sender, not the button that was tapped.
    EXPECT_EQ(owner->lastSender(), info);
}

// The panel opened behind the gate: a link inside it opens at once, with no second gate.
TEST_F(InfoLayerTest, LinksOpenAtOnceWithNoSecondGate) {
    struct Case {
        const char* name;
        // A pointer to the getter, because the table is written before the panel exists; the loop
        // applies it to the open panel.
        KORVA_Button* (KORVA_InfoLayer::*button)() const;
        std::string opened;
    };
    // The first three must open exactly the configured address. The site address also gets the
    // app's identifier and a source, so for an app "a.b" it ends in "?appid=a.b&source=cfg".
    const Case cases[] = {
        {"instagram", &KORVA_InfoLayer::getInstagramButton, build_settings::kMakerInstagram},
        {"facebook", &KORVA_InfoLayer::getFacebookButton, build_settings::kMakerFacebook},
        {"privacy", &KORVA_InfoLayer::getPrivacyButton, build_settings::kMakerPrivacy},
        {"site", &KORVA_InfoLayer::getSiteButton,
         std::string(build_settings::kMakerSite) + "?appid=" + bridge()->getBundleIdentifier() +
             "&source=cfg"},
    };
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    scrollToBottom(info);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each link, so the list below must hold that one address and nothing from the
        // case before.
        bridge()->clearRequestRecord();
        KORVA_Button* button = (info->*c.button)();
        ASSERT_NE(button, nullptr);
        tapNode(button);
        // The wait comes before the checks, so a gate that opens with a delay would be seen as
        // well.
        stepSeconds(1.2f);
        EXPECT_EQ(gateOn(info), nullptr);
        EXPECT_EQ(openedLinks(), std::vector<std::string>{c.opened});
        EXPECT_NE(info->getParent(), nullptr) << "the panel stays open";
    }
}

TEST_F(InfoLayerTest, RatingOfflineOnlyTellsOnlineOpensTheReviewAndStoresTheVote) {
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    // SetUp() left the bridge offline, so this first tap must give only the notice: no link and no
    // stored vote.
    tapNode(info->getVoteButton());
    EXPECT_EQ(gateOn(info), nullptr);
    EXPECT_TRUE(openedLinks().empty());
    auto* notice = dynamic_cast<KORVA_MessageBox*>(info->getChildByTag(KORVA_MessageBox::kTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getLabel()->getString(), KORVA_LocalizedString("noconnessione", ""));
    EXPECT_FALSE(storedSetting(settings_keys::kIsVoted));
    stepSeconds(5.5f);
    EXPECT_EQ(info->getChildByTag(KORVA_MessageBox::kTag), nullptr) << "the notice closes by itself";

    bridge()->setConnectionStatus(1);
    // Read before the tap, because the panel adds its own delay to the clock when the vote is
    // stored.
    const int32_t now = engine::Clock::minuteClock();
    tapNode(info->getVoteButton());
    EXPECT_EQ(gateOn(info), nullptr);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{"review"});
    EXPECT_TRUE(storedSetting(settings_keys::kIsVoted));
    // The next request to vote is put off by 40320 minutes, which is 28 × 24 × 60 and so 28 days.
    EXPECT_EQ(settings_keys::readSetting(settings_keys::kMinutesNextPopupVote), now + 40320);
}

TEST_F(InfoLayerTest, BackKeyClosesThePanelAndGivesTheKeyBack) {
    // The host has the key first. The opened panel must take it away and, once closed, hand it
    // back, so that one press is never answered by both.
    m_host->setKeyBackButtonEnabled(true);
    KORVA_InfoLayer* info = open();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(m_host->isKeyBackButtonEnabled());
    stage().pressKey(engine::KeyCode::Back);
    stepSeconds(0.8f);
    EXPECT_EQ(m_host->getChildByTag(8314), nullptr);
    EXPECT_TRUE(m_host->isKeyBackButtonEnabled());
}

/// The sign-up through the e-mail field, with the real provider talking to the mock service.
class InfoLayerMailTest : public InfoLayerTest {
protected:
    // One service is started for the whole suite, and each case marks out its own part with
    // begin() and end(). s_server only points into s_service and is not deleted by itself.
    static void SetUpTestSuite() {
        s_service = new newsletter_test::NewsletterTestService();
        s_server = &s_service->server();
    }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
        s_server = nullptr;
    }
    void SetUp() override {
        InfoLayerTest::SetUp();
        // Without a running service the case stops here, before a provider is made from its
        // account.
        ASSERT_TRUE(s_service->ok()) << "python3 or openssl missing";
        s_service->begin();
        m_provider = KORVA_MailChimpProvider::create(s_service->account());
        // The base SetUp() has just put the bridge offline, so this must come after it; the
        // sign-up button is offered only online.
        bridge()->setConnectionStatus(1);
    }
    void TearDown() override {
        s_service->end();
        InfoLayerTest::TearDown();
    }
    KORVA_InfoLayer* openWithMockService() { return open(m_provider.get()); }
    /// Taps the sign-up button (no gate: the panel is behind one) and types `text` into the field;
    /// `send` presses Enter.
    void typeAddress(KORVA_InfoLayer* info, const std::string& text, bool send) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_NE(info->getSubscribeButton(), nullptr);
        tapNode(info->getSubscribeButton());
        EXPECT_EQ(gateOn(info), nullptr) << "no second gate inside the panel";
        ASSERT_TRUE(info->isEditingMail());
        // The text is handed to the stage and not to a field, so the field must already be in
        // editing when it is sent.
        ASSERT_TRUE(info->getMailField()->isEditing());
        engine::Stage::sharedInstance().handleTextInput(text);
        if (send) stage().pressKey(engine::KeyCode::Enter);
        stage().step(1);
    }
    /// Steps frames (real time passes for the server) until the panel heard the service.
    bool waitForAnswer(KORVA_InfoLayer* info) {
        // The limit is real time and not a number of frames, because the answer comes from another
        // process. A service that stays silent ends in false after 15 s and does not hang the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (info->isWaitingForAnswer()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            stage().step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::string noticeText(KORVA_InfoLayer* info) {
        auto* box = dynamic_cast<KORVA_MessageBox*>(info->getChildByTag(KORVA_MessageBox::kTag));
        // Without a box the text is empty, so a missing notice shows up as a failed comparison and
        // not as a crash.
        return box ? box->getLabel()->getString() : "";
    }

    static newsletter_test::NewsletterTestService* s_service;
    static RemoteTestServer* s_server;
    engine::RefPtr<KORVA_MailChimpProvider> m_provider;
};
newsletter_test::NewsletterTestService* InfoLayerMailTest::s_service = nullptr;
RemoteTestServer* InfoLayerMailTest::s_server = nullptr;

TEST_F(InfoLayerMailTest, BadAddressesShowTheErrorMarkAndSendNothing) {
    // In turn: nothing before the @, a domain without a dot, an address of five characters, and
    // one of 143 + 8 = 151 characters.
    const std::string cases[] = {"@example.org", "kid@exampleorg", "a@b.c",
                                 std::string(143, 'a') + "@bcde.fg"};
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    for (const std::string& address : cases) {
        SCOPED_TRACE(address);
        typeAddress(info, address, true);
        EXPECT_TRUE(info->getErrorMark()->isVisible());
        EXPECT_FALSE(info->getSuccessMark()->isVisible());
        EXPECT_FALSE(info->isWaitingForAnswer());
        // 1.9 s and then 0.2 s more stand on either side of the 2 s mark: the field must still be
        // open before it and closed after it.
        stepSeconds(1.9f);
        EXPECT_TRUE(info->isEditingMail()) << "the mark shows for 2 s first";
        stepSeconds(0.2f);
        EXPECT_FALSE(info->isEditingMail());
        EXPECT_FALSE(info->getMailField()->isVisible());
        EXPECT_EQ(noticeText(info), KORVA_LocalizedString("newsletter_ko", ""));
        // Gives the notice time before the next pass taps the sign-up button on the same panel.
        stepSeconds(4.0f);
    }
    // Give a request that should not exist the time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stage().step(2);
    EXPECT_TRUE(s_server->requests().empty());
}

TEST_F(InfoLayerMailTest, EmptyAddressClosesTheFieldAtOnceWithoutAWord) {
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    typeAddress(info, "", true);
    // typeAddress() steps a single frame after Enter, so this is checked at once: no mark is shown
    // for 2 s and no notice follows, unlike with a bad address.
    EXPECT_FALSE(info->isEditingMail());
    EXPECT_FALSE(info->getMailBackground()->isVisible());
    EXPECT_EQ(info->getChildByTag(KORVA_MessageBox::kTag), nullptr);
    EXPECT_TRUE(info->getScrollView()->isTouchEnabled());
}

TEST_F(InfoLayerMailTest, FieldFreezesTheColumnAndTheBackKeyClosesOnlyIt) {
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    typeAddress(info, "half.typed", false);
    // While the field is open, the column does not scroll and the buttons take no touches,
    // including the vote button in another section. The checks after the back key show that
    // closing the field undoes this.
    EXPECT_FALSE(info->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(info->getSubscribeButton()->getDisableDispatcher());
    EXPECT_TRUE(info->getVoteButton()->getDisableDispatcher());

    stage().pressKey(engine::KeyCode::Back);
    stage().step(1);
    EXPECT_FALSE(info->isEditingMail());
    // The half-typed text is dropped, so it cannot turn up again when the field is next opened.
    EXPECT_EQ(info->getMailField()->getText(), "");
    EXPECT_TRUE(info->getScrollView()->isTouchEnabled());
    EXPECT_FALSE(info->getSubscribeButton()->getDisableDispatcher());
    EXPECT_NE(info->getParent(), nullptr) << "the first back key closes only the field";

    // With the field gone, the same key now reaches the panel, which needs a moment to close and
    // leave the host.
    stage().pressKey(engine::KeyCode::Back);
    stepSeconds(0.8f);
    EXPECT_EQ(m_host->getChildByTag(8314), nullptr);
    EXPECT_TRUE(s_server->requests().empty()) << "nothing half-typed is sent";
}

TEST_F(InfoLayerMailTest, GoodAddressIsSignedUpAndThanked) {
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    typeAddress(info, "new.kid@example.org", true);
    // The request has gone out but its answer is taken in only in later frames, so the panel must
    // be waiting here, with the field locked.
    EXPECT_TRUE(info->isWaitingForAnswer());
    EXPECT_FALSE(info->getMailField()->isEnabled()) << "one sign-up at a time";
    ASSERT_TRUE(waitForAnswer(info));
    EXPECT_TRUE(info->getSuccessMark()->isVisible());
    EXPECT_FALSE(info->getErrorMark()->isVisible());
    stepSeconds(2.1f);
    EXPECT_FALSE(info->isEditingMail());
    EXPECT_EQ(noticeText(info), KORVA_LocalizedString("newsletter_ok", ""));
    const auto requests = s_server->requests();
    // One sign-up makes exactly two requests, a GET followed by a POST; a repeated or an extra one
    // would change the count.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
}

TEST_F(InfoLayerMailTest, RefusedAddressShowsTheErrorAndTheSorryNotice) {
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    typeAddress(info, "kid@example.invalid", true);  // the service refuses to add it
    // True means only that an answer came, not that it was a good one; the mark below tells which.
    ASSERT_TRUE(waitForAnswer(info));
    EXPECT_TRUE(info->getErrorMark()->isVisible());
    stepSeconds(2.1f);
    EXPECT_EQ(noticeText(info), KORVA_LocalizedString("newsletter_ko", ""));
}

TEST_F(InfoLayerMailTest, OfflineTheSectionSaysSoAtOnceAndOffersNoField) {
    // Must come before the panel opens, as the newsletter section is built either with its button
    // or with the offline text.
    bridge()->setConnectionStatus(0);
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    // With an account there are four sections, and the newsletter comes second, right after the
    // rating, which is why index 1 is used below.
    ASSERT_EQ(info->getSections().size(), 4u);
    ASSERT_NE(info->getOfflineLabel(), nullptr);
    EXPECT_EQ(info->getOfflineLabel()->getString(), KORVA_LocalizedString("noconnessione", ""));
    EXPECT_TRUE(info->getSections()[1]->isAncestorOf(info->getOfflineLabel()))
        << "inside the newsletter section";
    EXPECT_EQ(info->getSubscribeButton(), nullptr);
    EXPECT_EQ(info->getChildByTag(KORVA_MessageBox::kTag), nullptr) << "nothing to dismiss first";
}

TEST_F(InfoLayerMailTest, TheFieldAndItsSendButtonSitInTheNewsletterSection) {
    KORVA_InfoLayer* info = openWithMockService();
    ASSERT_NE(info, nullptr);
    typeAddress(info, "new.kid@example.org", false);
    // Built from two converted corners, so the size is the one on screen: a 100×40 node at half
    // scale gives a 50×20 box.
    const auto boxOf = [](engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 low = node->convertToWorldSpace(Vec2::zero());
        const Vec2 high = node->convertToWorldSpace(Vec2(size.width, size.height));
        return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const engine::Rect section = boxOf(info->getSections()[1]);
    // Both parts are cast to the base type because a braced list in a loop needs one common
    // element type.
    for (engine::Node* part : {static_cast<engine::Node*>(info->getMailBackground()),
                               static_cast<engine::Node*>(info->getSendButton())}) {
        const engine::Rect box = boxOf(part);
        EXPECT_GE(box.getMinX(), section.getMinX());
        EXPECT_LE(box.getMaxX(), section.getMaxX());
        EXPECT_GE(box.getMinY(), section.getMinY());
        EXPECT_LE(box.getMaxY(), section.getMaxY());
    }
    EXPECT_FALSE(info->getSubscribeButton()->isVisible()) << "the field takes the button's place";
    // Tapped directly and not through tapNode(), whose drags could not move the column while the
    // field freezes it.
    stage().tap(centreOnScreen(info->getSendButton()));
    stage().step(1);
    EXPECT_TRUE(info->isWaitingForAnswer()) << "the send button sends";
    ASSERT_TRUE(waitForAnswer(info));
    EXPECT_TRUE(info->getSuccessMark()->isVisible());
}

TEST_F(InfoLayerMailTest, ABuildWithoutANewsletterAccountOffersNoSignUp) {
    // Here a provider exists but its account is empty. The panel must treat it like no provider at
    // all and build the same three sections.
    engine::RefPtr<KORVA_MailChimpProvider> none(
        KORVA_MailChimpProvider::create(KORVA_MailChimpProvider::Account{}));
    KORVA_InfoLayer* info = open(none.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getSections().size(), 3u) << "rating, sound and links only";
    EXPECT_EQ(info->getSubscribeButton(), nullptr);
    EXPECT_EQ(info->getOfflineLabel(), nullptr);
    // There is no button to tap, so the handler is called directly; it must do nothing without an
    // account.
    info->buttonMailClick(nullptr);
    EXPECT_FALSE(info->isEditingMail());
}

}  // namespace
