/** @file PopupScreens_test.cpp The rating pop-up and the promotion banner over the main menu, drawn
 * on a 1920×1080 and a 1024×768 screen in English and Japanese: nothing reaches past the screen,
 * the message stays on its picture clear of the vote button, and the pictures go to /tmp to look at.
 *
 * Each case gives the headless window its own size, so the cases also run together in one process. */
#include <gtest/gtest.h>

#include <string>

#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/popups/KORVA_PopupManager.h"
#include "KORVA/popups/KORVA_PromoBox.h"
#include "KORVA/popups/KORVA_VotePopup.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/ScreenCase.h"
#include "tests/harness/TestImages.h"

using engine::Rect;
using namespace moonfable::test;

namespace {

using moonfable::test::ScreenCase;
using moonfable::test::screenCaseName;
using moonfable::test::screenCaseTestName;

// Each case opens the main menu at its own window size and language, puts one pop-up over it, and
// compares the world boxes of the pop-up's parts with each other and with the screen.
class PopupScreensTest : public GamePageTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        // The size is set before the base class sets up, and the asserts after it confirm that the
        // stage took it; otherwise the boxes would be measured against the wrong screen.
        setWindowSize(GetParam().width, GetParam().height);
        GamePageTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        engine::Device::setLanguageOverride(GetParam().language);
        // Comes after the language change and before the menu is built, so that texts are looked
        // up for this case's language.
        clearLocalizedString();
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        m_menu = runPage<mainPageLayer>(SceneMainMenu);
        ASSERT_NE(m_menu, nullptr);
        stepSeconds(3.0f);  // the entrance is over
    }
    // Language, strings and banner state belong to the process, so they are reset here to keep
    // them out of the next case.
    void TearDown() override {
        engine::Device::setLanguageOverride("");
        clearLocalizedString();
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        GamePageTest::TearDown();
    }

    // Transforms the node's content rectangle to world space, so scales and positions of its
    // parents count and nodes with different parents can be compared. Children reaching past that
    // rectangle are not included.
    static Rect worldBox(engine::Node* node) {
        return node->getNodeToWorldTransform().applyToRect(
            Rect(engine::Vec2::zero(), node->getContentSize()));
    }
    // Touching edges count as inside, with half a unit allowed on each side: on a screen 1024
    // wide, a right edge at 1024.4 passes and one at 1024.6 fails.
    static bool inside(const Rect& inner, const Rect& outer) {
        constexpr float kSlack = 0.5f;  // rounding of scaled positions
        return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
               inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
    }
    Rect screen() {
        return Rect(0, 0, static_cast<float>(stage().width()), static_cast<float>(stage().height()));
    }
    static std::string describe(const Rect& r) {
        return std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " +
               std::to_string(r.size.width) + "x" + std::to_string(r.size.height);
    }
    void expectOnScreen(engine::Node* node, const char* what) {
        EXPECT_TRUE(inside(worldBox(node), screen())) << what << " at " << describe(worldBox(node));
    }
    // Runs the stage for 1.3 seconds before the screenshot. Both tests call it before measuring,
    // so the boxes describe the same moment as the picture.
    void save(const std::string& name) {
        stepSeconds(1.3f);
        const std::string path = "/tmp/popups_" + name + "_" + screenCaseName(GetParam());
        EXPECT_TRUE(stage().screenshot()->saveToFile(path + ".png"));
    }

    // Never null in a test body, since a failed assert in SetUp keeps the body from running.
    mainPageLayer* m_menu = nullptr;
};

TEST_P(PopupScreensTest, RatingPopupHoldsItsMessageAndButtons) {
    m_menu->showPopupVote();
    // The result is null both when no child has the tag and when the tagged child is of another
    // type.
    auto* popup = dynamic_cast<KORVA_VotePopup*>(m_menu->getChildByTag(KORVA_VotePopup::kTag));
    ASSERT_NE(popup, nullptr);
    save("vote");
    const Rect picture = worldBox(popup->getPanel());
    expectOnScreen(popup->getPanel(), "picture");
    expectOnScreen(popup->getVoteButton(), "vote button");
    expectOnScreen(popup->getCloseButton(), "close button");
    EXPECT_TRUE(inside(worldBox(popup->getCloseButton()), picture));
    KORVA_LabelTTF* message = popup->getMessageLabel();
    ASSERT_NE(message, nullptr);
    const Rect text = worldBox(message);
    EXPECT_TRUE(inside(text, picture)) << "message at " << describe(text);
    // World y grows upwards, so the message's lower edge has to lie above the button's upper edge,
    // with no slack.
    EXPECT_GT(text.getMinY(), worldBox(popup->getVoteButton()).getMaxY()) << "the message clears the button";
    KORVA_LabelTTF* label = popup->getVoteButton()->getLabel();
    ASSERT_NE(label, nullptr);
    // Guards against a translated label that grows wider or taller than its button.
    EXPECT_TRUE(inside(worldBox(label), worldBox(popup->getVoteButton()))) << label->getString();
}

TEST_P(PopupScreensTest, PromotionBannerAndItsCloseButtonStayOnScreen) {
    const KORVA_Banner banner(3, "vez.other", "https://c/l.png", "https://c/p.png", "https://store.example/o",
                              "null", "null", 24, 0, 0);
    KORVA_AdvManager::sharedInstance()->setCurrentBanner(&banner);
    // A checkerboard of 40-pixel squares: pixel (0,0) gives sum 0 and orange, (40,0) gives 1 and
    // purple, (40,40) gives 2 and orange again.
    engine::Image* picture = paintedImage(640, 320, [](int x, int y) {
        const bool stripe = ((x / 40) + (y / 40)) % 2 == 0;
        return stripe ? engine::Color4B(245, 130, 30, 255) : engine::Color4B(70, 30, 110, 255);
    });
    // The picture goes under the banner's own file name in the cache folder before the pop-up is
    // asked for, so the test brings its own image.
    ASSERT_TRUE(
        picture->saveToFile(KORVA_AdvManager::sharedInstance()->getCachePath() + banner.getFileName()));
    engine::KeyValueStore::sharedInstance().setBoolForKey("BANNER_DISABLED", false);
    ASSERT_TRUE(m_menu->showPopupPromoBanner());
    KORVA_PromoBox* box = nullptr;
    // Searches the menu's children by type; if several matched, the last one would be kept.
    for (engine::Node* child : m_menu->getChildren())
        if (auto* found = dynamic_cast<KORVA_PromoBox*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    save("banner");
    expectOnScreen(box->getBannerButton(), "banner");
    expectOnScreen(box->getCloseButton(), "close button");
}

// Two window shapes, 16:9 and 4:3, each in two languages: four cases, each run by both tests
// above.
INSTANTIATE_TEST_SUITE_P(Screens, PopupScreensTest,
                         testing::Values(ScreenCase{1920, 1080, "en"}, ScreenCase{1024, 768, "en"},
                                         ScreenCase{1920, 1080, "ja"}, ScreenCase{1024, 768, "ja"}),
                         screenCaseTestName);

}  // namespace
