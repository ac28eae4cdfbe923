/** @file KORVA_KidsControl_test.cpp The parental gate behind a gated button, answered with real
 * touches: one finger, two fingers, wrong answers, skipping, no layer above, and the order of the
 * action and the closing. */
#include "KORVA_Bridge.h"
#include "KORVA_KidsControlButton2.h"
#include "KORVA_KidsControlPopUp.h"
#include "KORVA_KitTestSupport.h"
#include "KORVA_LabelTTF.h"
#include "KORVA_Layer.h"

namespace {

using engine::Vec2;
using kit_test::Recorder;

// Stands in for a page of the app: a plain KORVA_Layer with nothing added, because the button
// needs a layer above it to hang its gate on.
class GateLayer final : public KORVA_Layer {
public:
    // The new object's first reference goes to the autorelease pool, so a caller that wants to
    // keep the layer must retain it. The fixture does so through m_layer.
    static GateLayer* create() {
        auto* layer = new GateLayer();
        layer->init();
        return static_cast<GateLayer*>(layer->autorelease());
    }
};

/// Checks, when the action runs, that the gate is still on screen and not yet leaving.
class OrderProbe final : public engine::Ref {
public:
    // Runs inside the button's release selector and looks the gate up by tag at that very moment.
    // A missing child or one of another type gives nullptr from the cast, and a gate already
    // sliding out reports a moving panel, so either case leaves the flag false.
    void onAction(engine::Ref*) {
        auto* gate =
            dynamic_cast<KORVA_KidsControlPopUp*>(layer->getChildByTag(KORVA_KidsControlButton2::kGateTag));
        gateStillOpenAtAction = gate != nullptr && !gate->isPanelMoving();
        order.push_back("action");
    }
    void onClosed(engine::Ref*) {
        order.push_back("closed");
        gateGoneAtClose = true;
    }
    // Not owned. It must be set before the button is tapped, as onAction uses it without a null
    // check; the fixture's m_layer keeps the layer alive meanwhile.
    KORVA_Layer* layer = nullptr;
    bool gateStillOpenAtAction = false;
    bool gateGoneAtClose = false;
    // Both selectors append here, so one comparison proves the sequence as well as the number of
    // calls.
    std::vector<std::string> order;
};

// Puts one gated button at (40, 40) on a page and records its two outcomes under different names:
// "unlock" when the action runs, "close" when the gate has gone.
class KidsControlSceneTest : public kit_test::KitSceneTest {
protected:
    // The base set-up comes first because it creates the scene the layer is added to. A failed
    // ASSERT here keeps the test body from running, so the tests can use m_button without checking
    // it.
    void SetUp() override {
        KitSceneTest::SetUp();
        m_recorder = Recorder::create();
        m_layer = GateLayer::create();
        scene()->addChild(m_layer.get());
        m_button = KORVA_KidsControlButton2::create("main_btn_settings.png");
        ASSERT_NE(m_button, nullptr);
        m_button->setPosition(Vec2(40, 40));
        m_button->setSelectorRelease(m_recorder.get(), &Recorder::onUnlock);
        m_button->setSelectorClosePopup(m_recorder.get(), &Recorder::onClose);
        m_layer->addChild(m_button);
    }
    // Searches the layer again on each call, so it turns to nullptr once the gate has left. After
    // a closing, ask here instead of using an older pointer.
    KORVA_KidsControlPopUp* gate() {
        return dynamic_cast<KORVA_KidsControlPopUp*>(
            m_layer->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    /// Taps the button and waits for the gate to come to rest.
    KORVA_KidsControlPopUp* openGate() {
        // The tap starts the gate's entrance, and 1.2 s lets it finish. Keys tapped during the
        // movement are ignored, so a shorter wait would make the tests that answer fail.
        stage().tap(Vec2(40, 40));
        stepSeconds(1.2f);
        return gate();
    }
    // A key's position is relative to its parent, while touches are given in screen coordinates,
    // so the parent converts it. The result holds for the moment of the call; a moving panel
    // carries the key away from it.
    static Vec2 keyOnScreen(KORVA_KidsControlPopUp* gate, int number) {
        KORVA_Button* key = gate->getKey(number);
        return key->getParent()->convertToWorldSpace(key->getPosition());
    }
    // Gives 2 for any answer but 2, and 3 for that one: answer 5 gives 2, answer 2 gives 3. Both
    // are keys the gate has.
    static int wrongNumber(KORVA_KidsControlPopUp* gate) { return gate->getAnswer() == 2 ? 3 : 2; }

    // Recorder and layer arrive autoreleased; these references keep them alive for the whole test.
    engine::RefPtr<Recorder> m_recorder;
    engine::RefPtr<GateLayer> m_layer;
    // Not retained here: the layer holds the button as its child.
    KORVA_KidsControlButton2* m_button = nullptr;
};

TEST_F(KidsControlSceneTest, TapOpensTheNormalGateOnTheLayerAbove) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), KORVA_KidsControlButton2::kGateZOrder);
    EXPECT_FALSE(shown->getSimplified()) << "the remote configuration did not select the simplified gate";
    EXPECT_EQ(shown->getAttemptsLeft(), 3);
    EXPECT_GE(shown->getAnswer(), 2);
    EXPECT_LE(shown->getAnswer(), 8);
    for (int number = 1; number <= 9; ++number) EXPECT_NE(shown->getKey(number), nullptr) << number;
    EXPECT_EQ(m_recorder->count("unlock"), 0) << "nothing runs before the answer";
    // The text must end with the equals sign, which shows that the sum stands there without its
    // result.
    const std::string sum = shown->getSumLabel()->getString();
    EXPECT_EQ(sum.substr(sum.size() - 1), "=");
}

TEST_F(KidsControlSceneTest, RightAnswerRunsTheActionBeforeTheGateCloses) {
    engine::RefPtr<OrderProbe> probe(new OrderProbe());
    // The RefPtr took a reference of its own, so this gives back the one from new and leaves the
    // RefPtr as the owner.
    probe->release();
    probe->layer = m_layer.get();
    // Replaces the recorder's selectors from SetUp, so this test counts on the probe alone.
    m_button->setSelectorRelease(probe.get(), &OrderProbe::onAction);
    m_button->setSelectorClosePopup(probe.get(), &OrderProbe::onClosed);
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    stage().tap(keyOnScreen(shown, shown->getAnswer()));
    // Checked straight after the tap, with no waiting between: the action must have run by now,
    // while "closed" must still be absent. It follows within the next half second.
    EXPECT_TRUE(probe->gateStillOpenAtAction);
    EXPECT_EQ(probe->order, std::vector<std::string>{"action"});
    stepSeconds(0.5f);
    EXPECT_EQ(probe->order, (std::vector<std::string>{"action", "closed"}));
    EXPECT_EQ(gate(), nullptr);
}

TEST_F(KidsControlSceneTest, SecondFingerMakesTheRightAnswerWrong) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    // Read before any touch, so that the second finger taps the number that was right when the
    // first one came down.
    const int right = shown->getAnswer();
    touchDown(keyOnScreen(shown, wrongNumber(shown)), 0);  // a finger resting on another key
    stage().tap(keyOnScreen(shown, right), 1);
    EXPECT_EQ(m_recorder->count("unlock"), 0);
    EXPECT_TRUE(shown->isPanelMoving()) << "it shakes";
    stepSeconds(1.0f);
    // The right number still cost an attempt, 3 down to 2, because another finger was on the
    // screen.
    EXPECT_EQ(shown->getAttemptsLeft(), 2);
    touchUp(keyOnScreen(shown, wrongNumber(shown)), 0);
}

TEST_F(KidsControlSceneTest, ThreeWrongAnswersCloseWithoutAction) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    // The wrong key is worked out anew for each attempt, as the question may have changed. The
    // shake takes 0.58 s, so after 1.0 s the panel rests and the next tap counts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        stage().tap(keyOnScreen(shown, wrongNumber(shown)));
        stepSeconds(1.0f);  // the shake: 6 × 0.08 s + 0.1 s
    }
    // Time for the gate to slide out after the third wrong answer. The close selector is heard
    // once even though the action did not run.
    stepSeconds(0.5f);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(m_recorder->count("unlock"), 0);
    EXPECT_EQ(m_recorder->count("close"), 1);
}

TEST_F(KidsControlSceneTest, KeysAreIgnoredWhileTheGateStillMoves) {
    stage().tap(Vec2(40, 40));
    stepSeconds(0.2f);
    KORVA_KidsControlPopUp* shown = gate();
    ASSERT_NE(shown, nullptr);
    // A wrong key on purpose: had the tap counted, it would have spent an attempt. Three attempts
    // left at the end therefore prove that it was ignored.
    stage().tap(keyOnScreen(shown, wrongNumber(shown)));
    stepSeconds(1.2f);
    EXPECT_EQ(shown->getAttemptsLeft(), 3);
}

TEST_F(KidsControlSceneTest, CloseButtonAndBackKeyCloseWithoutAction) {
    for (const bool useBackKey : {false, true}) {
        SCOPED_TRACE(useBackKey);
        // The recorder is shared by both rounds; without clearing it, the second round would count
        // two closings where it expects one.
        m_recorder->clear();
        KORVA_KidsControlPopUp* shown = openGate();
        ASSERT_NE(shown, nullptr);
        if (useBackKey) {
            stage().pressKey(engine::KeyCode::Back);
        } else {
            KORVA_Button* close = shown->getCloseButton();
            stage().tap(close->getParent()->convertToWorldSpace(close->getPosition()));
        }
        stepSeconds(0.5f);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(m_recorder->count("unlock"), 0);
        EXPECT_EQ(m_recorder->count("close"), 1);
        EXPECT_TRUE(m_layer->isKeyBackButtonEnabled()) << "the layer has its back key again";
    }
}

TEST_F(KidsControlSceneTest, SkipFlagActsAtOnceWithoutTheGate) {
    // Registers the same selector again with the skip flag as third argument, which overrides the
    // registration from SetUp.
    m_button->setSelectorRelease(m_recorder.get(), &Recorder::onUnlock, true);
    EXPECT_TRUE(m_button->getSkipGate());
    stage().tap(Vec2(40, 40));
    EXPECT_EQ(m_recorder->count("unlock"), 1);
    EXPECT_EQ(gate(), nullptr);
}

TEST_F(KidsControlSceneTest, GatedButtonOutsideAnyLayerRunsItsActionAtOnce) {
    KORVA_KidsControlButton2* loose = KORVA_KidsControlButton2::create("main_btn_papertoys.png");
    loose->setPosition(Vec2(400, 260));
    loose->setSelectorRelease(m_recorder.get(), &Recorder::onYes);
    loose->setSelectorPreOpenKids(m_recorder.get(), &Recorder::onShown);
    // Added to the scene itself, so no KORVA_Layer lies above the button and there is nowhere to
    // show a gate. The pre-open selector is still heard, and it comes before the action.
    scene()->addChild(loose, 5);
    stage().tap(Vec2(400, 260));
    EXPECT_EQ(m_recorder->order(), (std::vector<std::string>{"shown", "yes"}));
    EXPECT_EQ(scene()->getChildByTag(KORVA_KidsControlButton2::kGateTag), nullptr);
}

/// The device side's analytics, heard instead of sent: it records every event.
class EventBridge final : public KORVA_Bridge {
public:
    /// Becomes the shared bridge; nullptr once another one has been handed out in this process.
    static EventBridge* install() {
        auto* bridge = new EventBridge();
        return installSharedBridge(bridge) ? bridge : nullptr;
    }
    // Joins the four values with slashes, so a test compares one string: "Error", "KidsControl",
    // "eventReleasedInternal" and 0 become "Error/KidsControl/eventReleasedInternal/0".
    void trackEvent(const char* category, const char* action, const char* label, int value) override {
        events.push_back(std::string(category) + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    std::vector<std::string> events;
};

class KidsControlReportTest : public KidsControlSceneTest {
protected:
    void SetUp() override {
        // Installed ahead of the base set-up, because installing fails once a shared bridge has
        // been handed out. The skip comes after the base set-up, since TearDown runs for a skipped
        // test too and expects that set-up to be done.
        m_bridge = EventBridge::install();
        KidsControlSceneTest::SetUp();
        if (!m_bridge)
            GTEST_SKIP() << "the bridge is already in use in this process; run this test on its own";
    }
    EventBridge* m_bridge = nullptr;  // lives until the process ends, as the shared bridge does
};

TEST_F(KidsControlReportTest, GatedButtonOutsideAnyLayerReportsTheMissingLayer) {
    KORVA_KidsControlButton2* loose = KORVA_KidsControlButton2::create("main_btn_papertoys.png");
    loose->setPosition(Vec2(400, 260));
    loose->setSelectorRelease(m_recorder.get(), &Recorder::onYes);
    scene()->addChild(loose, 5);
    stage().tap(Vec2(400, 260));
    EXPECT_EQ(m_recorder->count("yes"), 1);
    // Compares the whole list, so an extra event from the set-up or the tap would fail the test as
    // well.
    EXPECT_EQ(m_bridge->events, std::vector<std::string>{"Error/KidsControl/eventReleasedInternal/0"});

    // Second half, the counterpart: with the list emptied, the fixture's button on the page must
    // open its gate without adding an event.
    m_bridge->events.clear();
    stage().tap(Vec2(40, 40));
    EXPECT_NE(gate(), nullptr);
    EXPECT_TRUE(m_bridge->events.empty()) << "a button on a page opens its gate and reports nothing";
}

TEST_F(KidsControlSceneTest, SlidingOffTheButtonOpensNoGate) {
    // The finger goes down on the button but lifts far from it, so the touch does not count as a
    // release on the button.
    touchDown(Vec2(40, 40));
    touchMove(Vec2(300, 300));
    touchUp(Vec2(300, 300));
    EXPECT_EQ(gate(), nullptr);
}

}  // namespace
