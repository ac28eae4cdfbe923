/** @file PopupSchedule_test.cpp The rating and promotion pop-ups across simulated launches: the real
 * application delegate, real puzzle pages counting game actions, the real main menu asking the
 * scheduler, the minute clock stepped and the settings file read again at every launch. */
#include <gtest/gtest.h>

#include <string>

#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/popups/KORVA_PopupManager.h"
#include "KORVA/popups/KORVA_PromoBox.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/ui/KORVA_Button.h"
#include "engine/render/Image.h"
#include "game/AppDelegate.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/TestImages.h"

using engine::KeyValueStore;
using namespace moonfable::test;

namespace {

constexpr int kDay = 1440;

/// The real launch steps without the remote loads and the splash: the test opens the pages.
class QuietDelegate final : public AppDelegate {
protected:
    void loadRemoteContent() override {}
    void runFirstScene() override {}
};

enum class Shown { Nothing, Rating, Promotion };

const char* name(Shown shown) {
    switch (shown) {
        case Shown::Rating:
            return "rating";
        case Shown::Promotion:
            return "promotion";
        default:
            return "nothing";
    }
}

class PopupScheduleTest : public GamePageTest {
protected:
    void SetUp() override {
        GamePageTest::SetUp();
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        KORVA_PopupManager::sharedInstance()->setActionPending(false);
    }
    void TearDown() override {
        KORVA_PopupManager::sharedInstance()->setActionPending(false);
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        GamePageTest::TearDown();
    }
    static KeyValueStore& store() { return KeyValueStore::sharedInstance(); }

    /// A new process: the store is read again from its file and nothing of memory survives.
    void launch() {
        stage().runScene(engine::Scene::create());
        store().load(store().getFilePath());
        KORVA_PopupManager::sharedInstance()->setActionPending(false);
        QuietDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        m_menuVisits = 0;
    }
    void backgroundAndForeground() {
        QuietDelegate app;
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    /// The main menu after its entrance, and what it showed.
    Shown showMenu() {
        mainPageLayer* menu = runPage<mainPageLayer>(SceneMainMenu);
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr) return Shown::Nothing;
        ++m_menuVisits;
        stepSeconds(1.5f);
        for (engine::Node* child : menu->getChildren()) {
            if (dynamic_cast<KORVA_VotePopup*>(child)) return Shown::Rating;
            if (dynamic_cast<KORVA_PromoBox*>(child)) return Shown::Promotion;
        }
        return Shown::Nothing;
    }
    /// One puzzle opened from the menu, then back to the menu.
    Shown playOnce() {
        GameManager::sharedInstance()->setKey(1);
        EXPECT_NE(runPage<puzzlePageLayer>(ScenePuzzle), nullptr);
        return showMenu();
    }
    /// Plays `games` puzzles; fails on any pop-up.
    void playQuietly(int games) {
        for (int i = 0; i < games; ++i) ASSERT_EQ(playOnce(), Shown::Nothing) << "game " << i + 1;
    }
    void closeThePopup() {
        mainPageLayer* menu = current<mainPageLayer>();
        ASSERT_NE(menu, nullptr);
        for (engine::Node* child : menu->getChildren()) {
            if (auto* vote = dynamic_cast<KORVA_VotePopup*>(child)) vote->onBtnCloseClick(nullptr);
            if (auto* promo = dynamic_cast<KORVA_PromoBox*>(child)) promo->onBtnCloseClick(nullptr);
        }
        stepSeconds(0.6f);
    }
    void advanceMinutes(int minutes) { stage().clock().advanceMinutes(minutes); }
    static int32_t now() { return engine::Clock::minuteClock(); }

    /// Banners switched on and a current banner whose picture is already in the cache.
    void offerBanner(int repeatHours) {
        const KORVA_Banner banner(7, "vez.other", "https://c/l.png", "https://c/p.png",
                                  "https://store.example/o", "null", "null", repeatHours, 0, 0);
        KORVA_AdvManager::sharedInstance()->setCurrentBanner(&banner);
        engine::Image* image = solidImage(engine::Color4B(200, 80, 20, 255), 300, 100);
        ASSERT_TRUE(
            image->saveToFile(KORVA_AdvManager::sharedInstance()->getCachePath() + banner.getFileName()));
        store().setBoolForKey("BANNER_DISABLED", false);
        store().flush();
    }

    int m_menuVisits = 0;
};

TEST_F(PopupScheduleTest, RatingPopupAcrossTheFirstWeeks) {
    launch();  // a fresh install: the rating is due a day from now
    EXPECT_EQ(showMenu(), Shown::Nothing);
    playQuietly(8);  // both counters spent, but the rating is not due yet

    advanceMinutes(kDay - 1);
    launch();
    EXPECT_EQ(showMenu(), Shown::Nothing) << "no game page since this launch";
    EXPECT_EQ(playOnce(), Shown::Nothing) << "one minute before the rating is due";
    advanceMinutes(1);
    EXPECT_EQ(showMenu(), Shown::Nothing) << "the game played gave its one chance already";
    ASSERT_EQ(playOnce(), Shown::Rating);
    closeThePopup();
    const int32_t closed = now();
    EXPECT_EQ(KeyValueStore(store().getFilePath()).getIntegerForKey("MINUTES_NEXT_POPUP_VOTE"),
              closed + 10080);
    EXPECT_EQ(showMenu(), Shown::Nothing) << "a new menu without a game shows nothing";

    // A week of quiet: counters back to 8 and 2, then a quiet day, then the week itself.
    backgroundAndForeground();
    playQuietly(8);
    advanceMinutes(kDay + 1);
    launch();
    playQuietly(2);
    advanceMinutes(10080 - kDay - 2);
    launch();
    EXPECT_EQ(playOnce(), Shown::Nothing) << "a minute before the week is over";
    advanceMinutes(1);
    EXPECT_EQ(playOnce(), Shown::Rating);
}

TEST_F(PopupScheduleTest, SessionCounterHoldsThePopupUntilTwoGamesInThisSession) {
    launch();
    store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 0);
    store().setIntegerForKey("MINUTES_NEXT_POPUP_VOTE", now());
    store().flush();
    backgroundAndForeground();  // a new session: two games needed
    EXPECT_EQ(playOnce(), Shown::Nothing);
    EXPECT_EQ(playOnce(), Shown::Rating);
}

TEST_F(PopupScheduleTest, PromotionTakesItsTurnAndReturnsAfterItsRepeatTime) {
    for (const int repeatHours : {24, 0}) {
        SCOPED_TRACE(testing::Message() << "repeat time " << repeatHours << " h");
        store().load(KeyValueStore::defaultFilePath() + std::to_string(repeatHours));
        launch();
        offerBanner(repeatHours);
        store().setIntegerForKey("MINUTES_NEXT_POPUP_VOTE", now() + 100 * kDay);  // keep the rating out
        store().setIntegerForKey("MINUTES_NEXT_POPUP_PROMO", now());
        store().setIntegerForKey("ACTIONS_GAME_LEFT_TOTAL", 1);  // one game from a pop-up
        store().setIntegerForKey("ACTIONS_GAME_LEFT_SESSION", 1);
        store().flush();
        ASSERT_EQ(playOnce(), Shown::Promotion);
        closeThePopup();
        EXPECT_EQ(KeyValueStore(store().getFilePath()).getIntegerForKey("MINUTES_NEXT_POPUP_PROMO"),
                  now() + repeatHours * 60);

        playQuietly(8);
        advanceMinutes(kDay + 1);
        launch();
        offerBanner(repeatHours);
        const Shown expected = repeatHours > 0 ? Shown::Promotion : Shown::Nothing;
        EXPECT_EQ(playOnce(), expected) << name(expected) << ": a banner without a repeat time is shown once";
    }
}

}  // namespace
