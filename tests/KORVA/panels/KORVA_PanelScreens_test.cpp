/** @file KORVA_PanelScreens_test.cpp Every panel of the kit drawn on a 1920×1080 and a 1024×768
 * screen: nothing on a panel reaches past its edges, and the picture is written to /tmp to look at.
 *
 * Each case gives the headless window its own size, so the cases also run together in one process. */
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PauseBox.h"
#include "KORVA/ui/KORVA_Button.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/ScreenCase.h"

namespace {

using moonfable::test::ScreenCase;
using moonfable::test::screenCaseTestName;

using engine::Rect;

// Each case sizes the window, puts one panel on the host, calls save() and then measures. save()
// comes first because it also lets stage time pass; measuring earlier would catch the panel as it
// stood on its first frame.
class PanelScreensTest : public kit_test::KitSceneTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        // The size is set before the base set-up, and the assertions after it stop the case if the
        // stage did not take that size.
        setWindowSize(GetParam().width, GetParam().height);
        KitSceneTest::SetUp();
        ASSERT_EQ(stage().width(), GetParam().width);
        ASSERT_EQ(stage().height(), GetParam().height);
        m_host = KORVA_Layer::create();
        scene()->addChild(m_host.get());
    }

    static Rect worldBox(engine::Node* node) {
        // Measured through the full transform, so the scale of the node and its parents counts:
        // content 200 wide drawn at half scale gives a box 100 wide.
        return node->getNodeToWorldTransform().applyToRect(
            Rect(engine::Vec2::zero(), node->getContentSize()));
    }
    static bool inside(const Rect& inner, const Rect& outer) {
        // An edge 0.3 outside still passes, one 0.6 outside fails.
        constexpr float kSlack = 0.5f;  // rounding of scaled positions
        return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
               inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
    }
    /// Every visible child of `panel` (but `except`) lies within it, and the panel within the screen.
    void expectNothingOverflows(engine::Node* panel, const engine::Node* except = nullptr) {
        // Only direct children are measured, not what lies deeper in them. The checks are
        // expectations rather than assertions, so one run reports every child that sticks out,
        // with its tag and box.
        const Rect outer = worldBox(panel);
        const Rect screen(0, 0, static_cast<float>(stage().width()), static_cast<float>(stage().height()));
        EXPECT_TRUE(inside(outer, screen)) << "panel " << outer.origin.x << "," << outer.origin.y << " "
                                           << outer.size.width << "x" << outer.size.height;
        for (engine::Node* child : panel->getChildren()) {
            if (child == except || !child->isVisible()) continue;
            const Rect box = worldBox(child);
            EXPECT_TRUE(inside(box, outer))
                << "child tag " << child->getTag() << " at " << box.origin.x << "," << box.origin.y << " "
                << box.size.width << "x" << box.size.height;
        }
    }
    void save(const std::string& name) {
        stepSeconds(1.3f);
        // The size is part of the name, as in /tmp/kit_pause_1024x768.png, so the two screens do
        // not overwrite each other's picture.
        const std::string path = "/tmp/kit_" + name + "_" + std::to_string(stage().width()) + "x" +
                                 std::to_string(stage().height()) + ".png";
        EXPECT_TRUE(stage().screenshot()->saveToFile(path));
    }

    engine::RefPtr<KORVA_Layer> m_host;
};

TEST_P(PanelScreensTest, PausePanelFitsTheScreen) {
    m_host->showPausePanel();
    // The layer builds the box itself, so the test finds it by tag. The cast gives null if the
    // child is missing or of another type.
    auto* pause = dynamic_cast<KORVA_PauseBox*>(m_host->getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    save("pause");
    expectNothingOverflows(pause->getPanel());
}

TEST_P(PanelScreensTest, ConfirmationBoxHoldsItsTextAndButtons) {
    // A long question together with two buttons puts text and buttons in competition for the same
    // panel.
    KORVA_MessageBox* box =
        KORVA_MessageBox::create("Do you really want to leave the game and open the web site of the maker?",
                                 "popupmessage.png", 40, "btnok.png", "btncancel.png");
    ASSERT_NE(box, nullptr);
    m_host->addChild(box, KORVA_Layer::kMessageBoxZOrder);
    save("confirm");
    expectNothingOverflows(box->getBoxPanel());
}

TEST_P(PanelScreensTest, NoticeBoxHoldsItsText) {
    m_host->showMessageBox("No internet connection. Try again later.", 4, nullptr, false, false,
                           KORVA_MessageBox::kTag);
    // The layer keeps the notice it made, and the test reaches it through getmbox().
    ASSERT_NE(m_host->getmbox(), nullptr);
    save("notice");
    expectNothingOverflows(m_host->getmbox()->getBoxPanel());
}

TEST_P(PanelScreensTest, ParentalGateHoldsKeypadQuestionAndTitle) {
    KORVA_KidsControlPopUp* gate = KORVA_KidsControlPopUp::create(false);
    ASSERT_NE(gate, nullptr);
    m_host->addChild(gate, 101);
    save("gate");
    // The close button sits on the panel's corner by design.
    expectNothingOverflows(gate->getPanel(), gate->getCloseButton());
}

// Four tests on two sizes make eight cases. The sizes differ in shape as well, about 1.78 to 1
// against 1.33 to 1, so a layout that fits only the wide screen fails on the other.
INSTANTIATE_TEST_SUITE_P(Screens, PanelScreensTest,
                         testing::Values(ScreenCase{1920, 1080}, ScreenCase{1024, 768}), screenCaseTestName);

}  // namespace
