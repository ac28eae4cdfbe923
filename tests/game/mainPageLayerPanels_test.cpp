/** @file mainPageLayerPanels_test.cpp The main menu's info, paper-toys and more-games buttons, tapped:
 * each asks the parental gate, then opens its panel once over the menu (the more-games one only
 * online), and the info panel knows whom to tell about the more-games switch. */
#include <gtest/gtest.h>

#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_Button.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/GateAnswer.h"

namespace {

using moonfable::test::GamePageTest;

// Half the content size is the middle in the node's own space, (100, 50) for a 200 x 100 node. The
// conversion to world space then takes in the node's place, scale and parents, so the point can be
// tapped as it is.
engine::Vec2 centreOnScreen(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

class MainPagePanelsTest : public GamePageTest {
protected:
    // The advert manager is shared by the whole process, so it is reset before the page is built;
    // otherwise one test's state could reach the next. Callers check the returned page for null.
    mainPageLayer* arrive() {
        KORVA_AdvManager::sharedInstance()->resetForTesting();
        mainPageLayer* page = runPage<mainPageLayer>(SceneMainMenu);
        stepSeconds(2.5f);  // the corner buttons have slid in
        return page;
    }
};

TEST_F(MainPagePanelsTest, InfoButtonOpensTheInfoPanelOnceThroughTheGate) {
    mainPageLayer* page = arrive();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getInfoButton(), nullptr);
    stage().tap(centreOnScreen(page->getInfoButton()));
    stepSeconds(1.2f);
    EXPECT_EQ(page->getChildByTag(KORVA_PageLayer::kInfoLayerTag), nullptr) << "not before the gate";
    // The cast gives null both when no child has the tag and when the child is of another type, so
    // the one assertion below covers both before the gate is answered.
    auto* gate =
        dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    ASSERT_NE(gate, nullptr);
    moonfable::test::tapGateAnswer(stage(), gate);
    stage().step(1);
    auto* info = dynamic_cast<KORVA_InfoLayer*>(page->getChildByTag(KORVA_PageLayer::kInfoLayerTag));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLocalZOrder(), KORVA_Layer::kPanelZOrder);
    // The panel reports a change of the more-games switch through this selector, so its target
    // must be this very page.
    EXPECT_EQ(info->getSelectorMoreGamesChanged().getTarget(), page);

    // The handler is called directly, with no sender and no new gate, so what is tested is its own
    // refusal to add a second panel.
    page->infoButtonPressed(nullptr);  // a second tap while it is open
    size_t panels = 0;
    // A lookup by tag yields a single child and would hide a duplicate, so all the children are
    // counted by type.
    for (engine::Node* child : page->getChildren()) panels += dynamic_cast<KORVA_InfoLayer*>(child) ? 1 : 0;
    EXPECT_EQ(panels, 1u);
}

TEST_F(MainPagePanelsTest, PaperToysAskTheGateFirst) {
    mainPageLayer* page = arrive();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getPaperToysButton(), nullptr);
    stage().tap(centreOnScreen(page->getPaperToysButton()));
    stepSeconds(1.2f);
    auto* gate =
        dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    ASSERT_NE(gate, nullptr) << "the toys open files outside the game, so a parent is asked";
    stepSeconds(3.0f);
    EXPECT_TRUE(page->isRunning()) << "unanswered, the menu stays";
}

// The brightest tile leads out of the game: behind the gate it opens the panel, or, offline, says
// there is no connection instead of opening a panel of links that lead nowhere.
TEST_F(MainPagePanelsTest, MoreGamesTileAsksTheGateThenOpensThePanelOrOfflineSaysSo) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // The status is set before the page is built and tapped, so the whole pass runs under one
        // connection state.
        KORVA_Bridge::sharedBridge()->setConnectionStatus(online ? 1 : 0);
        mainPageLayer* page = arrive();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getMoreGamesButton(), nullptr);
        stage().tap(centreOnScreen(page->getMoreGamesButton()));
        stepSeconds(1.2f);
        EXPECT_EQ(page->getChildByTag(KORVA_MoreGamesPanel::kTag), nullptr) << "not before the gate";
        auto* gate =
            dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
        ASSERT_NE(gate, nullptr);
        moonfable::test::tapGateAnswer(stage(), gate);
        stage().step(1);
        // Both lookups come before the branch, so each case can check that the other case's child
        // is absent as well as that its own is there.
        auto* panel = dynamic_cast<KORVA_MoreGamesPanel*>(page->getChildByTag(KORVA_MoreGamesPanel::kTag));
        auto* notice = dynamic_cast<KORVA_MessageBox*>(page->getChildByTag(KORVA_MessageBox::kTag));
        if (online) {
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getLocalZOrder(), KORVA_Layer::kMessageBoxZOrder);
            EXPECT_EQ(notice, nullptr);
            // The panel gets time to come in before the back key is pressed, and then 0.8 seconds
            // to leave the page.
            stepSeconds(1.3f);
            stage().pressKey(engine::KeyCode::Back);
            stepSeconds(0.8f);
            EXPECT_EQ(page->getChildByTag(KORVA_MoreGamesPanel::kTag), nullptr);
        } else {
            EXPECT_EQ(panel, nullptr);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getLabel()->getString(), KORVA_LocalizedString("noconnessione", ""));
            // No touch or key is sent during these five seconds, so if the notice is gone
            // afterwards, it went by its own timer.
            stepSeconds(5.0f);
            EXPECT_EQ(page->getChildByTag(KORVA_MessageBox::kTag), nullptr) << "the notice closes by itself";
        }
        EXPECT_TRUE(page->isKeyBackButtonEnabled()) << "the menu has its back key again";
    }
    // The bridge outlives the test, so it is left offline whatever order the passes above are
    // listed in.
    KORVA_Bridge::sharedBridge()->setConnectionStatus(0);
}

}  // namespace
