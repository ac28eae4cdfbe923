/** @file KORVA_PanelLayer_test.cpp Message boxes and the pause panel on a real layer: button
 * placement, the back key and its hand-over, automatic closes, ducking, and the interrupted click. */
#include "KORVA/layers/KORVA_PanelLayer.h"

#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/layers/KORVA_MessageBox.h"
#include "KORVA/layers/KORVA_PauseBox.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/ui/KORVA_Button.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"

namespace {

using engine::KeyCode;
using engine::Vec2;
using kit_test::Recorder;

/// A page-like layer that records what its pause panel and boxes report.
class HostLayer final : public KORVA_Layer {
public:
    // The new layer goes into the autorelease pool, so a caller has to retain it or add it to a
    // parent before the pool drains. The cast is there because autorelease() hands back a base
    // pointer.
    static HostLayer* create() {
        auto* layer = new HostLayer();
        layer->init();
        return static_cast<HostLayer*>(layer->autorelease());
    }
    // The overrides append to one shared list, so a test can compare which callbacks ran, how
    // often and in what order.
    void pauseBtnPlayClick(engine::Ref*) override { heard.push_back("play"); }
    void pauseBtnBackClick(engine::Ref*) override { heard.push_back("back"); }
    void eventTimeoutMessageBox(engine::Ref*) override { heard.push_back("timeout"); }
    // Only the back key is noted. An entry here means the key reached the page itself and was not
    // taken by an open box or panel, which is how the tests follow the hand-over.
    void onKeyReleased(KeyCode code) override {
        if (code == KeyCode::Back) heard.push_back("page back key");
    }
    std::vector<std::string> heard;
};

// Each test gets a fresh host layer in the scene and a fresh recorder. The host hears what the
// layer's own panels report, the recorder hears selectors set on single boxes and buttons.
class PanelSceneTest : public kit_test::KitSceneTest {
protected:
    // The base set-up runs first because the host is added to scene() at the end.
    void SetUp() override {
        KitSceneTest::SetUp();
        m_recorder = Recorder::create();
        m_host = HostLayer::create();
        scene()->addChild(m_host.get());
    }
    HostLayer& host() { return *m_host; }
    // Looks only among the host's direct children and only for kTag. Null means the box is gone,
    // so a box shown under another tag has to be found some other way.
    KORVA_MessageBox* shownBox() {
        return dynamic_cast<KORVA_MessageBox*>(host().getChildByTag(KORVA_MessageBox::kTag));
    }
    /// Where a child of the box sits on screen.
    static Vec2 onScreen(engine::Node* node) {
        // A node's position is given in its parent's space, so the parent does the conversion. The
        // node must therefore be attached to a parent when this is called.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    engine::RefPtr<Recorder> m_recorder;
    // This reference keeps the host alive after it leaves the scene, so a test may still ask it
    // for its parent.
    engine::RefPtr<HostLayer> m_host;
};

TEST_F(PanelSceneTest, BoxWithTwoButtonsPutsNoAt28AndYesAt72Percent) {
    KORVA_MessageBox* box =
        KORVA_MessageBox::create("Leave?", "popupmessage.png", 60, "btnok.png", "btncancel.png");
    ASSERT_NE(box, nullptr);
    // Button positions are measured in the box's own width. In a box 500 wide, No sits at 140 and
    // Yes at 360, each 140 from its edge.
    const float width = box->getBoxSize().width;
    EXPECT_FLOAT_EQ(box->getNoButton()->getPositionX(), 0.28f * width);
    EXPECT_FLOAT_EQ(box->getYesButton()->getPositionX(), 0.72f * width);
    EXPECT_FLOAT_EQ(box->getNoButton()->getPositionY(), box->getYesButton()->getPositionY());
    EXPECT_LT(box->getYesButton()->getPositionY(), box->getLabel()->getPositionY())
        << "buttons below the text";
    // The 60 passed to create() is a share of the stage width. With a stage of 1000 and a box of
    // 500 the scale is 0.6 * 2 = 1.2, so the box covers 600.
    EXPECT_FLOAT_EQ(box->getBoxPanel()->getScaleX(), 0.6f * (stage().width() / width));

    box->setYesButtonPressedSelector(m_recorder.get(), &Recorder::onYes);
    box->setNoButtonPressedSelector(m_recorder.get(), &Recorder::onNo);
    box->setClosePanelSelector(m_recorder.get(), &Recorder::onClose);
    host().addChild(box, KORVA_Layer::kMessageBoxZOrder);
    // The tap has to wait until the box has arrived. The back key test below shows that a box
    // still ignores input at 0.3 s and answers at 1.2 s.
    stepSeconds(1.2f);
    stage().tap(onScreen(box->getNoButton()));
    // The button's own selector comes before the close selector, and both have run before the exit
    // time is stepped.
    EXPECT_EQ(m_recorder->order(), (std::vector<std::string>{"no", "close"}));
    stepSeconds(0.5f);
    EXPECT_EQ(shownBox(), nullptr) << "removed after the exit move";
}

TEST_F(PanelSceneTest, BoxClaimsEveryTouch) {
    KORVA_Button* below = KORVA_Button::create("btnok.png");
    below->setPosition(Vec2(30, 30));
    below->setSelectorPressed(m_recorder.get(), &Recorder::onPressed);
    host().addChild(below);
    // After the text come the delay in seconds (0 for no automatic close), the timeout text,
    // whether closing takes the owner along, whether the timeout text waits for OK, and the tag.
    host().showMessageBox("Hello", 0, nullptr, false, false, KORVA_MessageBox::kTag);
    stepSeconds(1.2f);
    // The tap goes to the button's own position, so only the box above it can keep the press from
    // being recorded.
    stage().tap(Vec2(30, 30));
    EXPECT_EQ(m_recorder->count("pressed"), 0);
}

TEST_F(PanelSceneTest, BackKeyAnswersNoOnlyWhenAllowedAndTheBoxHasArrived) {
    struct Case {
        bool manageKeyBack;
        float waitSeconds;
        int noCalls;
    };
    // Each of the first two rows breaks one condition: in the first the key is not allowed, in the
    // second the box is still moving at 0.3 s. Only the third meets both and gets one No.
    for (const Case c : {Case{false, 1.2f, 0}, Case{true, 0.3f, 0}, Case{true, 1.2f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.manageKeyBack << " after " << c.waitSeconds);
        // The recorder lives through all rounds, so its counts start again here. The host's list
        // is not cleared, because it must stay empty until the loop is over.
        m_recorder->clear();
        KORVA_MessageBox* box =
            KORVA_MessageBox::create("Sure?", "popupmessage.png", 60, "btnok.png", "btncancel.png");
        box->setManageKeyBack(c.manageKeyBack);
        box->setNoButtonPressedSelector(m_recorder.get(), &Recorder::onNo);
        host().addChild(box, KORVA_Layer::kMessageBoxZOrder);
        stepSeconds(c.waitSeconds);
        stage().pressKey(KeyCode::Back);
        EXPECT_EQ(m_recorder->count("no"), c.noCalls);
        EXPECT_TRUE(host().heard.empty()) << "the page's back key is off while the box is open";
        // A box that ignored the key is still open, so it is taken away by hand. Its removal also
        // has to return the back key to the page, which the press after the loop checks.
        box->removeFromParent();
    }
    stage().pressKey(KeyCode::Back);
    EXPECT_EQ(host().heard, std::vector<std::string>{"page back key"}) << "given back when the box goes";
}

TEST_F(PanelSceneTest, AutomaticCloseWithoutTimeoutTextClosesAfterTheDelay) {
    host().showMessageBox("No network", 4, nullptr, false, false, KORVA_MessageBox::kTag);
    ASSERT_NE(shownBox(), nullptr);
    EXPECT_EQ(shownBox()->getYesButton(), nullptr) << "a box that closes itself has no button";
    // The steps stop just before and just after the 4 s delay: 3.9 s, then 4.1 s. The last 0.4 s
    // covers the exit move.
    stepSeconds(3.9f);
    EXPECT_NE(shownBox(), nullptr);
    // The two checks look at different things. getmbox() is the layer's own pointer and is cleared
    // when the exit starts, while shownBox() searches the children and finds the box until the
    // exit has ended.
    EXPECT_NE(host().getmbox(), nullptr);
    stepSeconds(0.2f);
    EXPECT_EQ(host().getmbox(), nullptr) << "the close selector ran at the start of the exit";
    stepSeconds(0.4f);
    EXPECT_EQ(shownBox(), nullptr);
    EXPECT_TRUE(host().heard.empty()) << "no timeout text, no timeout call";
}

TEST_F(PanelSceneTest, TimeoutTextShowsForFourSecondsThenTheBoxCloses) {
    host().showMessageBox("Waiting", 2, "Try later", false, false, KORVA_MessageBox::kTag);
    KORVA_MessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The 2 s delay has just passed at 2.1 s. The text then stays for 4 s, so the box is still
    // there at 5.9 s and gone at 6.5 s, after its exit.
    stepSeconds(2.1f);
    EXPECT_EQ(host().heard, std::vector<std::string>{"timeout"});
    EXPECT_EQ(box->getLabel()->getString(), "Try later");
    stepSeconds(3.8f);
    // Comparing with the first pointer shows that the same box changed its text and was not
    // replaced by a new one.
    EXPECT_EQ(shownBox(), box);
    stepSeconds(0.6f);
    EXPECT_EQ(shownBox(), nullptr);
}

TEST_F(PanelSceneTest, TimeoutTextWithOkWaitsForTheOkButton) {
    host().showMessageBox("Waiting", 1, "Done", false, true, KORVA_MessageBox::kTag);
    KORVA_MessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    stepSeconds(1.1f);
    ASSERT_NE(box->getYesButton(), nullptr);
    EXPECT_EQ(box->getYesButton()->getfilename(), "btnok.png");
    // Ten seconds is well past the four after which a timeout text without OK closes, so only the
    // button can end this box.
    stepSeconds(10.0f);
    EXPECT_EQ(shownBox(), box) << "stays until OK";
    stage().tap(onScreen(box->getYesButton()));
    stepSeconds(0.5f);
    EXPECT_EQ(shownBox(), nullptr);
}

// The boxes carry different tags, so the test counts by type over all children instead of asking
// shownBox(). No time is stepped, which means the first box must go at once.
TEST_F(PanelSceneTest, TwoMessageBoxesInARowLeaveOne) {
    host().showMessageBox("one", 0, nullptr, false, false, 1);
    host().showMessageBox("two", 0, nullptr, false, false, 2);
    int boxes = 0;
    for (engine::Node* child : host().getChildren())
        boxes += dynamic_cast<KORVA_MessageBox*>(child) != nullptr;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(host().getChildByTag(2), host().getmbox());
    EXPECT_EQ(host().getmbox()->getLocalZOrder(), KORVA_Layer::kMessageBoxZOrder);
}

TEST_F(PanelSceneTest, BoxClosingWithClosePanelNeededTakesItsOwnerAlong) {
    host().showMessageBox("Bye", 0, nullptr, true, false, KORVA_MessageBox::kTag);
    stepSeconds(1.2f);
    // The fourth argument was true, so closing the box also takes the host out of the scene. The
    // host is then checked through the fixture's own reference.
    stage().tap(onScreen(host().getmbox()->getYesButton()));
    EXPECT_EQ(host().getParent(), nullptr);
}

TEST_F(PanelSceneTest, MessageBoxOpeningMidTouchCancelsTheClick) {
    KORVA_Button* button = KORVA_Button::create("btnok.png");
    button->setPosition(Vec2(60, 60));
    button->setSelectorRelease(m_recorder.get(), &Recorder::onRelease);
    host().addChild(button);
    // The finger goes down on the button before the box opens and lifts on the same spot, which
    // would be a click without the box.
    touchDown(Vec2(60, 60));
    host().showMessageBox("Interrupted", 0, nullptr, false, false, KORVA_MessageBox::kTag);
    // Drops whatever sounds the press and the opening box made, so the check below sees only what
    // the lift causes.
    clearSounds();
    touchUp(Vec2(60, 60));
    EXPECT_EQ(m_recorder->count("release"), 0);
    EXPECT_TRUE(effectsPlayed().empty()) << "not even the release hook (its sound) runs";
    EXPECT_FALSE(button->getIsPressed());
    // -1 is the button's value for no touch. It must be back, or the button would still hold the
    // finger that was cancelled.
    EXPECT_EQ(button->getCurrTouchId(), -1);
}

TEST_F(PanelSceneTest, PauseBackKeyActsAsPlayOnceThePanelRests) {
    host().showPausePanel();
    auto* pause = dynamic_cast<KORVA_PauseBox*>(host().getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), KORVA_Layer::kPanelZOrder);
    // The first key press comes at 0.3 s, during the entry move, and the second at 1.3 s, when the
    // panel rests.
    stepSeconds(0.3f);
    stage().pressKey(KeyCode::Back);
    EXPECT_TRUE(host().heard.empty()) << "ignored while the panel still moves";
    stepSeconds(1.0f);
    stage().pressKey(KeyCode::Back);
    EXPECT_EQ(host().heard, std::vector<std::string>{"play"});
    stepSeconds(0.5f);
    EXPECT_EQ(host().getChildByTag(KORVA_Layer::kPausePanelTag), nullptr);
    stage().pressKey(KeyCode::Back);
    EXPECT_EQ(host().heard, (std::vector<std::string>{"play", "page back key"}))
        << "the page has its key back";
}

TEST_F(PanelSceneTest, PauseButtonsActOnPressAndOnlyOnce) {
    host().showPausePanel();
    auto* pause = dynamic_cast<KORVA_PauseBox*>(host().getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    stepSeconds(1.2f);
    const Vec2 back = onScreen(pause->getBackButton());
    touchDown(back);
    // Checked between touch down and touch up, so the report must come from the press and not from
    // the release.
    EXPECT_EQ(host().heard, std::vector<std::string>{"back"});
    touchUp(back);
    // The panel is already closing because of the first button. The second one must stay silent,
    // so that the page hears a single answer.
    stage().tap(onScreen(pause->getPlayButton()));
    EXPECT_EQ(host().heard, std::vector<std::string>{"back"});
}

TEST_F(PanelSceneTest, PausePanelDucksSoundAndRestoresItUnlessSwitchedOff) {
    struct Case {
        bool musicOff;
        float musicWhileOpen;
        float musicAfter;
    };
    // With music on, 0.2 drops to 0.1 and returns to 0.2. With music switched off, 0.5 stays
    // untouched throughout, while effects are lowered and restored in both rows.
    for (const Case c : {Case{false, 0.1f, 0.2f}, Case{true, 0.5f, 0.5f}}) {
        SCOPED_TRACE(c.musicOff);
        KORVA_AudioEngine* sound = KORVA_AudioEngine::sharedInstance();
        // The setting is written before the panel opens, because the volume is checked right after
        // opening.
        settings_keys::writeSetting(settings_keys::kMusicDisabled, c.musicOff);
        sound->setBackgroundMusicVolume(c.musicOff ? 0.5f : 0.2f);
        host().showPausePanel();
        EXPECT_FLOAT_EQ(sound->getMusicVolume(), c.musicWhileOpen);
        EXPECT_FLOAT_EQ(sound->getEffectsVolume(), 0.0001f);
        stepSeconds(1.2f);
        // The key closes the panel only once it rests, and the half second lets it leave, so the
        // next round can open a new one.
        stage().pressKey(KeyCode::Back);
        stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(sound->getMusicVolume(), c.musicAfter);
        EXPECT_FLOAT_EQ(sound->getEffectsVolume(), 1.0f);
    }
}

TEST_F(PanelSceneTest, PanelPlaysBoingOnBothMovesAndFadesTheVeil) {
    host().showPausePanel();
    auto* pause = dynamic_cast<KORVA_PauseBox*>(host().getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause->getGrayBackground(), nullptr);
    EXPECT_EQ(pause->getGrayBackground()->getOpacity(), 0);
    EXPECT_EQ(pause->getPanel()->getPosition(), pause->getPositionPanelOut());
    stepSeconds(1.2f);
    EXPECT_EQ(pause->getGrayBackground()->getOpacity(), 255);
    EXPECT_EQ(pause->getPanel()->getPosition(), pause->getPositionPanelIn());
    stage().pressKey(KeyCode::Back);
    // A tenth of a second into the exit is enough for the second sound. The count covers the whole
    // test, one for the entry and one for the exit.
    stepSeconds(0.1f);
    const std::vector<std::string> played = effectsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "boing.mp3"), 2);
}

}  // namespace

// Although it stands outside the unnamed namespace, this test can use the fixture, since those
// names stay visible for the rest of the file.
TEST_F(PanelSceneTest, BoxCentresItsTextAndButtonsWithEvenMarginsAboveAndBelow) {
    struct Case {
        const char* text;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {"Saved!", "", ""},
        {"No connection", "btnok.png", ""},
        {"Do you want to erase your drawing?", "btnok.png", "btncancel.png"},
        {"A much longer question that wraps over several lines of the box before its two buttons come",
         "btnok.png", "btncancel.png"},
    };
    for (const Case& c : cases) {
        KORVA_MessageBox* box = KORVA_MessageBox::create(c.text, "popupmessage.png", 40, c.yes, c.no);
        ASSERT_NE(box, nullptr) << c.text;
        const float height = box->getBoxSize().height;
        KORVA_LabelTTF* label = box->getLabel();
        // The label's position includes a vertical offset, which is taken out to get the true
        // middle. With position 210, offset 10 and height 40, the text runs from 180 to 220.
        const float labelCentre = label->getPositionY() - label->getVerticalOffset();
        const float top = labelCentre + label->getContentSize().height / 2.0f;
        float bottom = labelCentre - label->getContentSize().height / 2.0f;
        if (KORVA_Button* yes = box->getYesButton()) {
            // With a button the content ends at the button's lower edge instead of the text's.
            // Half the height is subtracted because the position is taken as the button's centre.
            bottom = yes->getPositionY() - yes->getContentSize().height / 2.0f;
            EXPECT_LT(yes->getPositionY() + yes->getContentSize().height / 2.0f,
                      top - label->getContentSize().height)
                << c.text << ": the buttons sit under the text";
        }
        // In a box 300 high with its content from 60 to 240, both margins are 60. One unit of
        // difference is allowed for rounding.
        EXPECT_NEAR(height - top, bottom, 1.0f) << c.text << ": as much room above the content as below";
        EXPECT_GT(bottom, 0.1f * height) << c.text << ": clear of the frame";
        EXPECT_LE(height, box->getBoxSize().width) << c.text;
    }
}

TEST_F(PanelSceneTest, PauseButtonsSitInsideThePanelsFrameOneAboveTheOther) {
    host().showPausePanel();
    auto* pause = dynamic_cast<KORVA_PauseBox*>(host().getChildByTag(KORVA_Layer::kPausePanelTag));
    ASSERT_NE(pause, nullptr);
    // The frame is worked out in the panel's own coordinates: for a panel of 400 by 600 it runs
    // from (20, 30) to (380, 570). Bounding boxes are in the parent's space, so the comparison
    // relies on the buttons being children of the panel.
    const engine::Size panel = pause->getPanel()->getContentSize();
    // The picture's inner frame runs about 5 % in from each edge.
    const engine::Rect frame(0.05f * panel.width, 0.05f * panel.height, 0.9f * panel.width,
                             0.9f * panel.height);
    const engine::Rect play = pause->getPlayButton()->getBoundingBox();
    const engine::Rect back = pause->getBackButton()->getBoundingBox();
    for (const engine::Rect& button : {play, back}) {
        EXPECT_GE(button.getMinY(), frame.getMinY());
        EXPECT_LE(button.getMaxY(), frame.getMaxY());
        EXPECT_GE(button.getMinX(), frame.getMinX());
        EXPECT_LE(button.getMaxX(), frame.getMaxX());
    }
    // The y axis points up, so the lower edge of play must lie above the upper edge of back.
    EXPECT_GT(play.getMinY(), back.getMaxY()) << "home under play, apart";
    EXPECT_NEAR(frame.getMaxY() - play.getMaxY(), back.getMinY() - frame.getMinY(), 0.02f * panel.height)
        << "even margins";
}
