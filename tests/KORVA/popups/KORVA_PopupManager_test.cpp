/** @file KORVA_PopupManager_test.cpp The pop-up scheduler's decisions on a real page, the rating and
 * promotion pop-ups answered with real taps through the parental gate, and what each way out
 * writes to the settings file on disk. */
#include "KORVA/popups/KORVA_PopupManager.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/pages/KORVA_PageLayer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/popups/KORVA_PromoBox.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_FingerSize.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/render/Image.h"
#include "generated/BuildSettings.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/GateAnswer.h"

namespace {

namespace keys = settings_keys;
using engine::KeyValueStore;
using engine::Vec2;

// Minutes in a day: the times kept in the settings are counts from minuteClock().
constexpr int kDay = 1440;
constexpr const char* kBannerLink = "https://store.example/vez.other";

/// The smallest page: the scheduler only needs one in the running scene.
class HostPage final : public KORVA_PageLayer {
public:
    // A page whose init() fails is released at once. Otherwise the caller gets an autoreleased
    // page and must add it to a parent to keep it.
    static HostPage* create() {
        auto* page = new HostPage();
        if (!page->init()) {
            page->release();
            return nullptr;
        }
        page->setEnablePageLayerAnimationOnEnter(false);
        return static_cast<HostPage*>(page->autorelease());
    }

private:
    // Keeps this page out of the count of game actions, so the counters move only through the
    // tests' own actionEvent() calls.
    HostPage() { countsAsGameAction = false; }
};

std::vector<std::string> record() {
    const auto& r = KORVA_Bridge::sharedBridge()->getRequestRecord();
    return std::vector<std::string>(r.begin(), r.end());
}
// Compares the whole request, name and arguments joined by '|', so a different last field is
// enough for no match.
bool recorded(const std::string& request) {
    for (const std::string& r : record())
        if (r == request) return true;
    return false;
}

// Drives the scheduler through the state it shares with the game: the settings store, the current
// banner, the cache folder, the bridge's request record and the pending flag. A test arranges that
// state, calls the scheduler or opens a pop-up itself, taps through the stage and then compares
// what is on the page, in the record and in the settings file.
class PopupTest : public kit_test::KitSceneTest {
protected:
    // The base goes first because newPage() needs its scene. The connection starts at 0, which is
    // offline, so a test that expects the reviews page to open must set it to 1 itself.
    void SetUp() override {
        KitSceneTest::SetUp();
        advManager().resetForTesting();
        manager().setActionPending(false);
        bridge()->clearRequestRecord();
        bridge()->setConnectionStatus(0);
        newPage();
    }
    // The manager, the banner and the bridge are shared instances that outlast the test, so their
    // state is put back before the base takes the scene down.
    void TearDown() override {
        bridge()->setConnectionStatus(0);
        manager().setActionPending(false);
        advManager().resetForTesting();
        KitSceneTest::TearDown();
    }
    static KORVA_PopupManager& manager() { return *KORVA_PopupManager::sharedInstance(); }
    static KORVA_AdvManager& advManager() { return *KORVA_AdvManager::sharedInstance(); }
    static KORVA_Bridge* bridge() { return KORVA_Bridge::sharedBridge(); }
    static KeyValueStore& store() { return KeyValueStore::sharedInstance(); }
    /// What the next process would read: the file as flushed.
    static KeyValueStore onDisk() { return KeyValueStore(store().getFilePath()); }
    static int32_t now() { return engine::Clock::minuteClock(); }

    /// A fresh page as the only child of the running scene.
    void newPage() {
        // Pop-ups are children of the page and leave with it. A rating pop-up that goes this way
        // still writes its keys to whichever settings file is loaded at that moment.
        scene()->removeAllChildren();
        m_page = HostPage::create();
        ASSERT_NE(m_page, nullptr);
        scene()->addChild(m_page);
    }
    /// Everything a pop-up needs: counters spent, no pop-up for two days, rating due, a game played.
    void makeDue() {
        // Counters at 0 no longer hold a pop-up back. The last pop-up lies 2880 minutes in the
        // past, where more than 1440 are needed, and a due time equal to now already counts as
        // due.
        store().setIntegerForKey("ACTIONS_GAME_LEFT_SESSION", 0);
        store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 0);
        store().setIntegerForKey("TIME_LAST_POPUP", now() - 2 * kDay);
        store().setIntegerForKey("MINUTES_NEXT_POPUP_VOTE", now());
        store().flush();
        manager().setActionPending(true);
    }
    /// A current banner whose picture (width × height, or `bytes` when given) is in the cache, with
    /// banners switched on.
    KORVA_Banner makeBanner(int repeatHours, const std::string& name = "vez.other", int discount = 0) {
        KORVA_Banner banner(1, name.c_str(), "https://c/l.png", "https://c/p.png", kBannerLink, "null",
                            "null", repeatHours, 0, discount);
        advManager().setCurrentBanner(&banner);
        // Has to be written out, because a missing BANNER_DISABLED counts as disabled.
        store().setBoolForKey("BANNER_DISABLED", false);
        store().setIntegerForKey("MINUTES_NEXT_POPUP_PROMO", now());
        store().flush();
        return banner;
    }
    void cachePicture(const KORVA_Banner& banner, int width, int height) {
        engine::Image* image = moonfable::test::solidImage(engine::Color4B(30, 120, 200, 255), width, height);
        // Saved under the name the banner itself gives, which is where the pop-up looks for it.
        ASSERT_TRUE(image->saveToFile(advManager().getCachePath() + banner.getFileName()));
    }
    KORVA_VotePopup* votePopup() const {
        return dynamic_cast<KORVA_VotePopup*>(m_page->getChildByTag(KORVA_VotePopup::kTag));
    }
    KORVA_PromoBox* promoBox() const {
        // Found by type among the page's children; null when none is open.
        for (engine::Node* child : m_page->getChildren())
            if (auto* box = dynamic_cast<KORVA_PromoBox*>(child)) return box;
        return nullptr;
    }
    // The gate is a child of the pop-up that asked for it and not of the page, so the layer passed
    // in must be that pop-up.
    static KORVA_KidsControlPopUp* gateOn(engine::Node* layer) {
        return dynamic_cast<KORVA_KidsControlPopUp*>(
            layer->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    static Vec2 onScreen(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    /// The middle of a node whatever its anchor, in window points.
    static Vec2 middleOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
    }
    /// Taps `button` and waits for the gate to come to rest on `layer`.
    KORVA_KidsControlPopUp* openGate(engine::Node* button, engine::Node* layer) {
        stage().tap(middleOf(button));
        stepSeconds(1.2f);
        return gateOn(layer);
    }
    void answer(KORVA_KidsControlPopUp* gate, bool right) {
        if (right)
            moonfable::test::tapGateAnswer(stage(), gate);
        else
            moonfable::test::tapWrongGateKey(stage(), gate);
        // Gives the gate time to react before the next tap or check.
        stepSeconds(1.0f);
    }
    /// Three wrong answers: the gate closes without letting anything through. Then the minute in
    /// which every gate stays shut is waited out.
    void failGate(KORVA_KidsControlPopUp* gate) {
        for (int attempt = 0; attempt < 3; ++attempt) answer(gate, false);
        stepSeconds(0.5f);
        // Only the clock is moved on here. Without this, a second openGate() in the same test
        // would come while gates are still shut and would find none.
        stage().clock().advanceSeconds(KORVA_KidsControlPopUp::kLockSeconds);
    }

    // Held by the scene and not by the fixture. It has to be cleared or replaced whenever the
    // scene is emptied, or the finders above would use a page that is gone.
    HostPage* m_page = nullptr;
};

// ---- counting and choosing

TEST_F(PopupTest, GameActionsCountDownBelowZeroOnDisk) {
    // Fresh counters start at 2 and 8, so one action leaves 1 and 7. Nine more make ten in all,
    // giving 2 - 10 = -8 and 8 - 10 = -2. The default of -99 would show a key that never reached
    // the file, so actionEvent() has to flush by itself.
    manager().actionEvent();
    EXPECT_TRUE(manager().getActionPending());
    EXPECT_EQ(onDisk().getIntegerForKey("ACTIONS_GAME_LEFT_SESSION", -99), 1);
    EXPECT_EQ(onDisk().getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", -99), 7);
    for (int i = 0; i < 9; ++i) manager().actionEvent();
    EXPECT_EQ(onDisk().getIntegerForKey("ACTIONS_GAME_LEFT_SESSION", -99), -8);
    EXPECT_EQ(onDisk().getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", -99), -2);
}

// The rows change one condition or a pair of counters at a time, with no banner set, so the rating
// pop-up is the only one that can appear. It needs a pending action, both counters at 0 or below,
// more than a day since the last pop-up, a due time not after now and the stored turn 0.
TEST_F(PopupTest, RatingPopupFollowsTheCountersAndDueTimes) {
    struct Case {
        const char* what;
        bool pending;
        int session, total;  // kUnset: never written
        int lastPopupAgo;    // minutes before now; kUnset: never written
        int voteDueIn;       // minutes after now
        int turn;            // "ID_NEXT_POPUP"
        bool shown;
    };
    // Outside the values the rows use, and also below zero, so the counter checks in "decided"
    // treat a counter that was never written as spent, just as the scheduler does.
    constexpr int kUnset = -1000;
    const Case cases[] = {
        {"no game page since the last look", false, 0, 0, 2 * kDay, 0, 0, false},
        {"session counter left", true, 1, 0, 2 * kDay, 0, 0, false},
        {"total counter left", true, 0, 1, 2 * kDay, 0, 0, false},
        {"counters below zero", true, -3, -5, 2 * kDay, 0, 0, true},
        {"counters never written", true, kUnset, kUnset, kUnset, 0, 0, true},
        {"last pop-up exactly a day ago", true, 0, 0, kDay, 0, 0, false},
        {"last pop-up a day and a minute ago", true, 0, 0, kDay + 1, 0, 0, true},
        {"rating due now", true, 0, 0, 2 * kDay, 0, 0, true},
        {"rating due in a minute", true, 0, 0, 2 * kDay, 1, 0, false},
        {"another turn stored", true, 0, 0, 2 * kDay, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newPage();  // first: a rating pop-up leaving with the old page writes its keys
        // The row's index names its settings file: 0.kvs, 1.kvs and so on. A new file for each row
        // makes the keys marked kUnset truly absent and not left over from the row before.
        store().load(m_dir + "/" + std::to_string(&c - cases) + ".kvs");
        if (c.session != kUnset) store().setIntegerForKey("ACTIONS_GAME_LEFT_SESSION", c.session);
        if (c.total != kUnset) store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", c.total);
        if (c.lastPopupAgo != kUnset) store().setIntegerForKey("TIME_LAST_POPUP", now() - c.lastPopupAgo);
        store().setIntegerForKey("MINUTES_NEXT_POPUP_VOTE", now() + c.voteDueIn);
        store().setIntegerForKey("ID_NEXT_POPUP", c.turn);
        store().flush();
        manager().setActionPending(c.pending);

        manager().chooseAndShowPopup();
        EXPECT_FALSE(manager().getActionPending()) << "each run of game actions gives one chance";
        EXPECT_EQ(votePopup() != nullptr, c.shown);
        EXPECT_EQ(promoBox(), nullptr);
        // Repeats the scheduler's first checks, those made before a pop-up is chosen. The test for
        // exactly kDay is enough for the ages in this table; a row with a smaller age, such as 100
        // minutes, would need a real comparison.
        const bool decided = c.pending && c.session <= 0 && c.total <= 0 && c.lastPopupAgo != kDay;
        if (decided) {
            // The turn is back at 0 even where nothing was shown: the row that stores turn 1 uses
            // up its chance, and the rating pop-up can come next time.
            EXPECT_EQ(onDisk().getIntegerForKey("ID_NEXT_POPUP", -1), 0);
        }
        // Showing the rating pop-up changes nothing by itself: its keys are written when it closes.
        EXPECT_EQ(store().getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), now() + c.voteDueIn);
    }
}

TEST_F(PopupTest, NothingHappensWithoutAPageInTheRunningScene) {
    makeDue();
    scene()->removeAllChildren();
    // The page went with the scene's children, so the pointer must not be used again.
    m_page = nullptr;
    manager().chooseAndShowPopup();
    EXPECT_TRUE(manager().getActionPending()) << "the chance is kept for the next page";
}

TEST_F(PopupTest, DuePromotionGoesFirstAndRestartsTheSchedule) {
    // This makes the rating pop-up due as well, so the checks below show that the promotion is
    // preferred and not merely the only candidate.
    makeDue();
    const KORVA_Banner banner = makeBanner(24);
    cachePicture(banner, 300, 100);
    manager().chooseAndShowPopup();
    ASSERT_NE(promoBox(), nullptr);
    EXPECT_EQ(promoBox()->getLocalZOrder(), KORVA_Layer::kPanelZOrder);
    EXPECT_EQ(votePopup(), nullptr) << "never both at once";
    const KeyValueStore disk = onDisk();
    // A promotion writes its schedule when it is shown, while the rating pop-up writes its own
    // when it closes. With a repeat time of 24 hours the next one is due in 24 * 60 = 1440
    // minutes, and the counters start again from 8 and 2.
    EXPECT_EQ(disk.getIntegerForKey("TIME_LAST_POPUP"), now());
    EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL"), 8);
    EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_SESSION"), 2);
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_PROMO"), now() + 24 * 60);
    EXPECT_TRUE(disk.getBoolForKey("BANNER_SHOWED"));
    EXPECT_TRUE(recorded("trackScreen|Promo Banner"));
    EXPECT_TRUE(recorded("trackEvent|Banner|View|vez.other|0"));
    EXPECT_FALSE(recorded("openURL|" + std::string(kBannerLink))) << "nothing leaves before a tap";
}

// The rating pop-up is due in every row, so exactly one of the two must appear: the promotion, or
// the rating pop-up when something withholds it.
TEST_F(PopupTest, WithheldPromotionGivesWayToTheRatingPopup) {
    struct Case {
        const char* what;
        // Takes the banner by reference, so a row can replace it before the picture is stored
        // under its name.
        std::function<void(KORVA_Banner&)> arrange;
        bool promotion;
    };
    const auto cached = [this](KORVA_Banner& b) { cachePicture(b, 200, 200); };
    const Case cases[] = {
        {"due now", cached, true},
        {"banners never switched on",
         [&](KORVA_Banner& b) {
             cached(b);
             store().removeKey("BANNER_DISABLED");
         },
         false},
        {"already tapped",
         [&](KORVA_Banner& b) {
             cached(b);
             store().setBoolForKey("BANNER_CLICKED", true);
         },
         false},
        {"due in a minute",
         [&](KORVA_Banner& b) {
             cached(b);
             store().setIntegerForKey("MINUTES_NEXT_POPUP_PROMO", now() + 1);
         },
         false},
        {"shown once without a repeat time",
         [&](KORVA_Banner& b) {
             // With a repeat time of 0 the banner is for one showing only. The next row differs
             // just in its 24 hours and is shown again.
             b = makeBanner(0);
             cached(b);
             store().setBoolForKey("BANNER_SHOWED", true);
         },
         false},
        {"shown once with a repeat time",
         [&](KORVA_Banner& b) {
             cached(b);
             store().setBoolForKey("BANNER_SHOWED", true);
         },
         true},
        {"the game's own discount",
         [&](KORVA_Banner& b) {
             // Both the game's own package name and a discount are needed to withhold the banner;
             // the next row has the same name without a discount and goes through.
             b = makeBanner(24, build_settings::kAppPackage, 1);
             cached(b);
         },
         false},
        {"the game itself without a discount",
         [&](KORVA_Banner& b) {
             b = makeBanner(24, build_settings::kAppPackage, 0);
             cached(b);
         },
         true},
        {"picture not downloaded yet", [](KORVA_Banner&) {}, false},
        {"picture unreadable",
         [&](KORVA_Banner& b) {
             // The file is there but does not decode, so finding it in the cache is not enough.
             // The picture has to load before the promotion is chosen, or neither pop-up would
             // appear.
             std::ofstream(advManager().getCachePath() + b.getFileName()) << "<html>not a picture";
         },
         false},
        {"no banner list", [](KORVA_Banner&) { advManager().setCurrentBanner(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old page goes before the new settings file is loaded, so a rating pop-up closing
        // with it cannot write its keys into this row's file.
        newPage();
        store().load(m_dir + "/promo" + std::to_string(&c - cases) + ".kvs");
        // Settings are separate for each row but the cache folder is shared, and a picture left by
        // an earlier row would spoil "picture not downloaded yet". This makeBanner() call serves
        // only to get the file name; the banner and its keys are set again below.
        std::remove((advManager().getCachePath() + makeBanner(24).getFileName()).c_str());
        makeDue();
        KORVA_Banner banner = makeBanner(24);
        c.arrange(banner);
        store().flush();
        manager().chooseAndShowPopup();
        EXPECT_EQ(promoBox() != nullptr, c.promotion);
        EXPECT_EQ(votePopup() != nullptr, !c.promotion);
    }
}

TEST_F(PopupTest, RepeatTimeFarInTheFutureDoesNotWrapIntoThePast) {
    makeDue();
    // 2147483647 hours times 60 is far beyond 32 bits. The due time must stop at the largest
    // int32_t, because a wrapped value could lie in the past and make the banner due again at
    // once.
    const KORVA_Banner banner = makeBanner(std::numeric_limits<int>::max());
    cachePicture(banner, 200, 100);
    manager().chooseAndShowPopup();
    ASSERT_NE(promoBox(), nullptr);
    EXPECT_EQ(onDisk().getIntegerForKey("MINUTES_NEXT_POPUP_PROMO"), std::numeric_limits<int32_t>::max());
}

// ---- the rating pop-up

TEST_F(PopupTest, RatingPopupIsBuiltFromOneOfItsTwoPictures) {
    m_page->showPopupVote();
    KORVA_VotePopup* popup = votePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), KORVA_Layer::kPanelZOrder);
    const std::string image = popup->getImageFile();
    ASSERT_TRUE(image == "popup_voto_img1.png" || image == "popup_voto_img2.png") << image;
    // "popup_voto_img" has 14 characters, so index 14 holds the '1' or '2'. Either picture may be
    // chosen, but its text must carry the same digit: img2 goes with popup_voto_msg2.
    const char variant = image[std::string("popup_voto_img").size()];
    EXPECT_EQ(popup->getMessage(),
              KORVA_LocalizedString((std::string("popup_voto_msg") + variant).c_str(), ""));
    // rfind() with position 0 looks only at the start of the text, so this fails if the key itself
    // is shown in place of its translation.
    EXPECT_NE(popup->getMessage().rfind("popup_voto_msg", 0), 0u) << "the text is in the table";
    EXPECT_TRUE(recorded("trackEvent|Vote|Popup|Open|0"));
    stepSeconds(1.2f);
    // 60 % of the window, or wider where its buttons would be smaller than a finger.
    const float shownWidth = popup->getPanel()->getContentSize().width * popup->getPanel()->getScaleX();
    EXPECT_GE(shownWidth, 0.6f * stage().width() - 0.5f);
    EXPECT_LE(shownWidth, stage().width());
    const KORVA_Button* buttons[] = {popup->getCloseButton(), popup->getVoteButton()};
    for (const KORVA_Button* button : buttons) {
        ASSERT_NE(button, nullptr);
        // The button is drawn inside the panel, so its own scale and the panel's both apply: a
        // height of 100 at 0.5 in a panel at 0.8 shows as 40.
        const float side =
            button->getContentSize().height * button->getScale() * popup->getPanel()->getScaleY();
        EXPECT_GE(side, KORVA_FingerSize::kSmallestDip) << button->getfilename();
    }
    // Asking again while a pop-up is open must not stack a second one on the page.
    m_page->showPopupVote();
    int popups = 0;
    for (engine::Node* child : m_page->getChildren())
        popups += dynamic_cast<KORVA_VotePopup*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
}

// Both ways of closing must write the same keys and flush them, and neither counts as a vote.
TEST_F(PopupTest, ClosingTheRatingPopupSchedulesTheNextOne) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        newPage();
        stepSeconds(0.1f);
        m_page->showPopupVote();
        stepSeconds(1.2f);
        ASSERT_NE(votePopup(), nullptr);
        // Moves the time on between opening and closing, so a schedule counted from the opening
        // would be three minutes off below.
        stage().clock().advanceMinutes(3);
        if (backKey) {
            stage().pressKey(engine::KeyCode::Back);
        } else {
            stage().tap(middleOf(votePopup()->getCloseButton()));
        }
        stepSeconds(0.6f);
        EXPECT_EQ(votePopup(), nullptr);
        const KeyValueStore disk = onDisk();
        EXPECT_EQ(disk.getIntegerForKey("TIME_LAST_POPUP"), now());
        // 10080 minutes are 7 * 1440, so a pop-up closed without a vote comes back after a week.
        EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), now() + 10080);
        EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_TOTAL"), 8);
        EXPECT_EQ(disk.getIntegerForKey("ACTIONS_GAME_LEFT_SESSION"), 2);
        EXPECT_FALSE(disk.getBoolForKey("ISVOTED"));
    }
    EXPECT_FALSE(recorded("openReviewsPage"));
}

// Goes through the gate twice on the same pop-up, first failing and then answering correctly, so
// the request must come from the right answer and not from the tap on the vote button.
TEST_F(PopupTest, RatingLeavesTheAppOnlyAfterTheRightAnswer) {
    bridge()->setConnectionStatus(1);
    m_page->showPopupVote();
    stepSeconds(1.2f);
    KORVA_VotePopup* popup = votePopup();
    ASSERT_NE(popup, nullptr);

    KORVA_KidsControlPopUp* gate = openGate(popup->getVoteButton(), popup);
    ASSERT_NE(gate, nullptr) << "the vote button asks the parental gate first";
    EXPECT_FALSE(recorded("openReviewsPage"));
    failGate(gate);
    EXPECT_EQ(gateOn(popup), nullptr);
    EXPECT_FALSE(recorded("openReviewsPage")) << "wrong answers let nothing out";
    EXPECT_FALSE(onDisk().getBoolForKey("ISVOTED"));
    ASSERT_EQ(votePopup(), popup) << "the pop-up stays for another try";

    // Possible only because failGate() has already waited out the time in which gates stay shut.
    gate = openGate(popup->getVoteButton(), popup);
    ASSERT_NE(gate, nullptr);
    answer(gate, true);
    EXPECT_TRUE(recorded("openReviewsPage"));
    EXPECT_TRUE(recorded("trackEvent|Vote|Popup|Vote Click|0"));
    stepSeconds(0.5f);
    EXPECT_EQ(votePopup(), nullptr);
    const KeyValueStore disk = onDisk();
    EXPECT_TRUE(disk.getBoolForKey("ISVOTED"));
    // 40320 minutes are 28 * 1440: after a vote the next date lies four weeks ahead instead of
    // one.
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), now() + 40320);
}

// The connection is still at the 0 from SetUp(). The right answer closes the pop-up, but without a
// connection no vote is recorded.
TEST_F(PopupTest, OfflineVoteShowsTheNoConnectionNoticeAndWritesNothing) {
    m_page->showPopupVote();
    stepSeconds(1.2f);
    KORVA_VotePopup* popup = votePopup();
    ASSERT_NE(popup, nullptr);
    KORVA_KidsControlPopUp* gate = openGate(popup->getVoteButton(), popup);
    ASSERT_NE(gate, nullptr);
    answer(gate, true);
    stepSeconds(0.5f);
    EXPECT_FALSE(recorded("openReviewsPage"));
    // The notice is looked up on the page and not on the pop-up, so it stays visible after the
    // pop-up has gone.
    auto* notice = dynamic_cast<KORVA_MessageBox*>(m_page->getChildByTag(8416));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(votePopup(), nullptr) << "the pop-up still closes";
    const KeyValueStore disk = onDisk();
    EXPECT_FALSE(disk.getBoolForKey("ISVOTED"));
    // The date is the one a plain close gives, a week ahead and not four, so the player is asked
    // again soon.
    EXPECT_EQ(disk.getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"), now() + 10080);
    stepSeconds(4.5f);
    EXPECT_EQ(m_page->getChildByTag(8416), nullptr) << "the notice closes by itself";
}

TEST_F(PopupTest, BackKeyReturnsToThePageOnceTheVoteIsDone) {
    bridge()->setConnectionStatus(1);
    stepSeconds(0.1f);
    m_page->showPopupVote();
    stepSeconds(1.2f);
    KORVA_VotePopup* popup = votePopup();
    ASSERT_NE(popup, nullptr);
    KORVA_KidsControlPopUp* gate = openGate(popup->getVoteButton(), popup);
    ASSERT_NE(gate, nullptr);
    // Here the pop-up ends through the gate's answer and not through its close button or the back
    // key, so the page must get its back key returned on this way out too.
    answer(gate, true);
    stepSeconds(0.5f);
    ASSERT_EQ(votePopup(), nullptr);
    EXPECT_TRUE(m_page->isKeyBackButtonEnabled()) << "the page has its back key again";
}

// ---- the promotion pop-up

TEST_F(PopupTest, BannerLeavesTheAppOnlyAfterTheRightAnswer) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        newPage();
        // Each round needs its own settings file: the online round stores BANNER_CLICKED, which
        // would withhold the banner in the offline round.
        store().load(m_dir + (online ? "/on.kvs" : "/off.kvs"));
        bridge()->setConnectionStatus(online ? 1 : 0);
        // Otherwise the link opened in the first round would still be in the record, and the check
        // after the wrong answers would fail in the second.
        bridge()->clearRequestRecord();
        makeDue();
        const KORVA_Banner banner = makeBanner(24);
        cachePicture(banner, 600, 200);
        manager().chooseAndShowPopup();
        stepSeconds(1.2f);
        KORVA_PromoBox* box = promoBox();
        ASSERT_NE(box, nullptr);
        const std::string opened = "openURL|" + std::string(kBannerLink);

        KORVA_KidsControlPopUp* gate = openGate(box->getBannerButton(), box);
        ASSERT_NE(gate, nullptr) << "the banner asks the parental gate first";
        // Three wrong answers leave the same box open, with no link requested, no tap counted and
        // nothing marked as clicked.
        failGate(gate);
        EXPECT_EQ(gateOn(box), nullptr);
        EXPECT_FALSE(recorded(opened)) << "wrong answers let nothing out";
        EXPECT_FALSE(recorded("trackEvent|Banner|Tap|vez.other|0"));
        EXPECT_FALSE(onDisk().getBoolForKey("BANNER_CLICKED"));
        ASSERT_EQ(promoBox(), box);

        gate = openGate(box->getBannerButton(), box);
        ASSERT_NE(gate, nullptr);
        answer(gate, true);
        // The link is requested in both rounds. Only the stored mark differs, set online and left
        // unset offline.
        EXPECT_TRUE(recorded(opened));
        EXPECT_TRUE(recorded("trackEvent|Banner|Tap|vez.other|0"));
        stepSeconds(0.5f);
        EXPECT_EQ(promoBox(), nullptr);
        // Offline the store cannot open, so the banner may be offered again.
        EXPECT_EQ(onDisk().getBoolForKey("BANNER_CLICKED"), online);
    }
}

// Closing needs no answer at the gate. It requests no link and does not mark the banner as tapped,
// so a banner with a repeat time can come back later.
TEST_F(PopupTest, BannerCloseButtonLetsNothingOut) {
    makeDue();
    const KORVA_Banner banner = makeBanner(24);
    cachePicture(banner, 600, 200);
    manager().chooseAndShowPopup();
    stepSeconds(1.2f);
    ASSERT_NE(promoBox(), nullptr);
    stage().tap(middleOf(promoBox()->getCloseButton()));
    stepSeconds(0.6f);
    EXPECT_EQ(promoBox(), nullptr);
    EXPECT_EQ(gateOn(m_page), nullptr);
    EXPECT_FALSE(recorded("openURL|" + std::string(kBannerLink)));
    EXPECT_FALSE(onDisk().getBoolForKey("BANNER_CLICKED"));
}

// Builds the box directly and not through the scheduler, so each row can choose its own percentage
// of the window.
TEST_F(PopupTest, BannerFitsTheWindowAndKeepsItsCloseButtonOnScreen) {
    struct Case {
        int width, height;
        float percent;
        float shownWidth, shownHeight;  // in window points
    };
    const float w = static_cast<float>(stage().width());
    const float h = static_cast<float>(stage().height());
    // The picture keeps its proportions, and the side that reaches the percentage first sets the
    // size. In a window of 1000 by 600 at 80 percent, a 300x100 picture becomes 800 by about 267,
    // while a 200x200 one becomes 480 by 480.
    const Case cases[] = {
        {300, 100, 80.0f, 0.8f * w, 0.8f * w / 3.0f},  // wider than the window: the width limits
        {200, 200, 80.0f, 0.8f * h, 0.8f * h},         // narrower: the height limits
        {300, 100, 100.0f, w, w / 3.0f},               // full width: the close button moves in
        {100, 300, 100.0f, h / 3.0f, h},               // full height: the close button moves down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.percent));
        KORVA_Banner banner = makeBanner(24);
        cachePicture(banner, c.width, c.height);
        KORVA_PromoBox* box =
            KORVA_PromoBox::create(advManager().getCachePath() + banner.getFileName(), c.percent);
        ASSERT_NE(box, nullptr);
        m_page->addChild(box, KORVA_Layer::kPanelZOrder);
        stepSeconds(1.2f);
        EXPECT_NEAR(box->getPanel()->getContentSize().width, c.shownWidth, 0.5f);
        EXPECT_NEAR(box->getPanel()->getContentSize().height, c.shownHeight, 0.5f);
        KORVA_Button* close = box->getCloseButton();
        ASSERT_NE(close, nullptr);
        // Carries the button's own rectangle through all its parents' transforms, giving its place
        // in the window with every scale included.
        const engine::Rect closeBox =
            close->getNodeToWorldTransform().applyToRect(engine::Rect(Vec2::zero(), close->getContentSize()));
        EXPECT_NEAR(closeBox.size.height, 0.1f * h, 0.5f) << "a tenth of a landscape window's height";
        // At 100 percent the picture reaches the window's edge, so a button kept at its usual
        // place on the corner could stick out to the right or at the top.
        EXPECT_LE(closeBox.getMaxX(), w + 0.5f);
        EXPECT_LE(closeBox.getMaxY(), h + 0.5f);
        // The rows share one page, so the box is taken away before the next one is added.
        m_page->removeChild(box, true);
    }
}

TEST_F(PopupTest, PromoBoxWithoutAReadablePictureIsNotBuilt) {
    EXPECT_EQ(KORVA_PromoBox::create(m_dir + "/missing.png", 80.0f), nullptr);
    // The file begins like a picture and then breaks off, so looking at its first bytes is not
    // enough; create() must give null when decoding fails.
    std::ofstream(m_dir + "/broken.png") << "\x89PNG truncated";
    EXPECT_EQ(KORVA_PromoBox::create(m_dir + "/broken.png", 80.0f), nullptr);
    // The rating pop-up follows the same rule: without its picture there is no pop-up, so callers
    // of either create() have to check for null.
    EXPECT_EQ(KORVA_VotePopup::create("text", "no_such_picture.png", 60.0f), nullptr);
}

}  // namespace
