/** @file mainPageLayerPanels_test.cpp The main menu's info and more-games buttons, tapped: each opens
 * its panel once, over the menu, and the info panel knows whom to tell about the more-games switch. */
#include <gtest/gtest.h>

#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/panels/KORVA_InfoLayer.h"
#include "KORVA/panels/KORVA_MoreGamesPanel.h"
#include "KORVA/remote/KORVA_AdvManager.h"
#include "KORVA/ui/KORVA_Button.h"
#include "game/mainPageLayer.h"
#include "tests/game/GamePageTest.h"
#include "tests/harness/GateAnswer.h"

namespace {

using moonfable::test::GamePageTest;

engine::Vec2 centreOnScreen(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

class MainPagePanelsTest : public GamePageTest {
protected:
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
    auto* gate =
        dynamic_cast<KORVA_KidsControlPopUp*>(page->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    ASSERT_NE(gate, nullptr);
    moonfable::test::tapGateAnswer(stage(), gate);
    stage().step(1);
    auto* info = dynamic_cast<KORVA_InfoLayer*>(page->getChildByTag(KORVA_PageLayer::kInfoLayerTag));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getLocalZOrder(), KORVA_Layer::kPanelZOrder);
    EXPECT_EQ(info->getSelectorMoreGamesChanged().getTarget(), page);

    page->infoButtonPressed(nullptr);  // a second tap while it is open
    size_t panels = 0;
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

TEST_F(MainPagePanelsTest, MoreGamesButtonOpensTheMoreGamesPanel) {
    mainPageLayer* page = arrive();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getMoreGamesButton(), nullptr);
    stage().tap(centreOnScreen(page->getMoreGamesButton()));
    stage().step(1);
    auto* panel = dynamic_cast<KORVA_MoreGamesPanel*>(page->getChildByTag(KORVA_MoreGamesPanel::kTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), KORVA_Layer::kMessageBoxZOrder);
    EXPECT_NE(panel->getEmptyMessage(), nullptr) << "nothing is cached in a fresh folder";
    stepSeconds(1.3f);
    stage().pressKey(engine::KeyCode::Back);
    stepSeconds(0.8f);
    EXPECT_EQ(page->getChildByTag(KORVA_MoreGamesPanel::kTag), nullptr);
    EXPECT_TRUE(page->isKeyBackButtonEnabled()) << "the menu has its back key again";
}

}  // namespace
