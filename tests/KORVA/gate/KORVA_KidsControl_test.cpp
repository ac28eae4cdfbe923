/** @file KORVA_KidsControl_test.cpp The parental gate behind a gated button, answered with real
 * touches: the number words in order, one finger, two fingers, wrong answers shown in red, the lock
 * after the last attempt, skipping, no layer above, and the order of the action and the closing. */
#include "KORVA/gate/KORVA_KidsControlButton2.h"
#include "KORVA/gate/KORVA_KidsControlPopUp.h"
#include "KORVA/layers/KORVA_Layer.h"
#include "KORVA/platform/KORVA_Bridge.h"
#include "KORVA/platform/KORVA_SettingsKeys.h"
#include "KORVA/text/KORVA_LocalizedString.h"
#include "KORVA/ui/KORVA_LabelTTF.h"
#include "engine/platform/Device.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"
#include "tests/harness/GateAnswer.h"

namespace {

using engine::Vec2;
using kit_test::Recorder;

// The page the gate opens on. It adds nothing to KORVA_Layer, so what the tests see comes from the
// button, the gate and the layer class itself.
class GateLayer final : public KORVA_Layer {
public:
    // Returns an autoreleased layer: whoever keeps it beyond the current pool must hold a
    // reference, as m_layer does.
    static GateLayer* create() {
        auto* layer = new GateLayer();
        layer->init();
        return static_cast<GateLayer*>(layer->autorelease());
    }
};

/// Checks, when the action runs, that the gate is still on screen and not yet leaving.
class OrderProbe final : public engine::Ref {
public:
    // Takes its snapshot while the action is running, which a check made after the tap could not
    // do. The flag becomes true only if the gate is found under its tag and its panel is at rest.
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
    // A borrowed pointer, to be set before the first tap because onAction follows it unchecked.
    KORVA_Layer* layer = nullptr;
    bool gateStillOpenAtAction = false;
    bool gateGoneAtClose = false;
    // Filled by both selectors in the order they are heard, "action" and "closed".
    std::vector<std::string> order;
};

// Base of the gate tests: a running scene, a page on it and a gated button at (40, 40). The
// helpers open the gate, find its keys and fail it.
class KidsControlSceneTest : public kit_test::KitSceneTest {
protected:
    // The scene must exist before the layer can be added, so the base set-up goes first. The
    // selectors are set to "unlock" for the action and "close" for the closing, so a test can tell
    // a passed gate from one that merely closed.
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
    // Looks the gate up on each call and gives nullptr when none is open, which is how the tests
    // notice that it has closed.
    KORVA_KidsControlPopUp* gate() {
        return dynamic_cast<KORVA_KidsControlPopUp*>(
            m_layer->getChildByTag(KORVA_KidsControlButton2::kGateTag));
    }
    /// Taps the button and waits for the gate to come to rest.
    KORVA_KidsControlPopUp* openGate() {
        // The keys ignore taps until the panel has arrived, so the gate is handed out only after
        // 1.2 s. The result is nullptr if the tap opened nothing.
        stage().tap(Vec2(40, 40));
        stepSeconds(1.2f);
        return gate();
    }
    static Vec2 keyOnScreen(KORVA_KidsControlPopUp* gate, int number) {
        return moonfable::test::gateKeyOnScreen(gate, number);
    }
    static int wrongNumber(KORVA_KidsControlPopUp* gate) { return moonfable::test::wrongGateKey(gate); }
    /// Three wrong answers, each shaken out: the gate closes.
    void failThreeTimes(KORVA_KidsControlPopUp* shown) {
        // The wrong key is chosen again before each tap because a wrong answer brings a new
        // question. The second of waiting outlasts the 0.58 s shake, during which a tap would be
        // ignored. Once the last half second is over the gate has left the layer, so a caller
        // should go back to gate() and not use its old pointer.
        for (int attempt = 0; attempt < 3; ++attempt) {
            stage().tap(keyOnScreen(shown, wrongNumber(shown)));
            stepSeconds(1.0f);  // the shake: 6 × 0.08 s + 0.1 s
        }
        stepSeconds(0.5f);
    }

    engine::RefPtr<Recorder> m_recorder;
    engine::RefPtr<GateLayer> m_layer;
    // Owned by the layer as its child, so it is valid as long as m_layer holds the layer.
    KORVA_KidsControlButton2* m_button = nullptr;
};

TEST_F(KidsControlSceneTest, TapOpensTheNormalGateOnTheLayerAbove) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), KORVA_KidsControlButton2::kGateZOrder);
    EXPECT_FALSE(shown->getSimplified()) << "the remote configuration did not select the simplified gate";
    EXPECT_EQ(shown->getAttemptsLeft(), 3);
    EXPECT_FALSE(shown->isLocked());
    ASSERT_EQ(shown->getAnswer().size(), 3u);
    for (int number = 1; number <= 9; ++number) EXPECT_NE(shown->getKey(number), nullptr) << number;
    EXPECT_EQ(m_recorder->count("unlock"), 0) << "nothing runs before the answer";
    const std::string question = shown->getSumLabel()->getString();
    // The label must match the words made from the same three numbers that getAnswer() returns, so
    // the question shown and the answer expected cannot drift apart.
    EXPECT_EQ(question, KORVA_KidsControlPopUp::wordsFor(shown->getAnswer()));
    EXPECT_EQ(question.find_first_of("0123456789"), std::string::npos) << "words, never digits: " << question;
}

TEST_F(KidsControlSceneTest, NumbersAreWrittenInThePlayersLanguage) {
    // The same row, 7, 2, 5, in each language. The separator is part of the expectation too:
    // Japanese joins the words with its own comma and no space.
    const std::pair<const char*, const char*> kCases[] = {
        {"en_US", "seven, two, five"}, {"fr_FR", "sept, deux, cinq"}, {"de_DE", "sieben, zwei, fünf"},
        {"ru_RU", "семь, два, пять"},  {"ja_JP", "七、二、五"},       {"ko_KR", "일곱, 둘, 다섯"}};
    for (const auto& [locale, words] : kCases) {
        engine::Device::setLanguageOverride(locale);
        // The strings are cleared after each change of language, so that the words are looked up
        // for the new one.
        clearLocalizedString();
        EXPECT_EQ(KORVA_KidsControlPopUp::wordsFor({7, 2, 5}), words) << locale;
    }
    // The override is static and would reach later tests in the same process, so it is undone
    // here. The loop uses EXPECT, which does not leave the test, so this point is reached even if
    // a language fails.
    engine::Device::setLanguageOverride("");
    clearLocalizedString();
}

TEST_F(KidsControlSceneTest, RightWordsInOrderRunTheActionBeforeTheGateCloses) {
    engine::RefPtr<OrderProbe> probe(new OrderProbe());
    probe->release();
    probe->layer = m_layer.get();
    // The probe takes over both selectors from the recorder, so the recorder hears nothing in this
    // test.
    m_button->setSelectorRelease(probe.get(), &OrderProbe::onAction);
    m_button->setSelectorClosePopup(probe.get(), &OrderProbe::onClosed);
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    // A copy, so the expected numbers stay fixed while the taps work through the row.
    const std::vector<int> answer = shown->getAnswer();
    stage().tap(keyOnScreen(shown, answer[0]));
    stage().tap(keyOnScreen(shown, answer[1]));
    EXPECT_TRUE(probe->order.empty()) << "two of three numbers open nothing";
    // Entered numbers appear as digits with a dash for each one still due, two spaces apart: for
    // the row 7, 2, 5 the label reads "7  2  -" at this point.
    EXPECT_EQ(shown->getProgressLabel()->getString(),
              std::to_string(answer[0]) + "  " + std::to_string(answer[1]) + "  -");
    stage().tap(keyOnScreen(shown, answer[2]));
    // No waiting between the last tap and these checks: the action has run by now with the gate
    // still standing, and the closing is heard during the half second that follows.
    EXPECT_TRUE(probe->gateStillOpenAtAction);
    EXPECT_EQ(probe->order, std::vector<std::string>{"action"});
    stepSeconds(0.5f);
    EXPECT_EQ(probe->order, (std::vector<std::string>{"action", "closed"}));
    EXPECT_EQ(gate(), nullptr);
}

TEST_F(KidsControlSceneTest, SecondFingerMakesTheRightAnswerWrong) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    // The first number of the row is the one that is due, so a tap on it with one finger would
    // have counted.
    const int right = shown->getAnswer().front();
    touchDown(keyOnScreen(shown, wrongNumber(shown)), 0);  // a finger resting on another key
    stage().tap(keyOnScreen(shown, right), 1);
    EXPECT_EQ(m_recorder->count("unlock"), 0);
    EXPECT_TRUE(shown->isPanelMoving()) << "it shakes";
    stepSeconds(1.0f);
    // Read after the shake: the tap cost one of the three attempts, although its number was right.
    EXPECT_EQ(shown->getAttemptsLeft(), 2);
    touchUp(keyOnScreen(shown, wrongNumber(shown)), 0);
}

TEST_F(KidsControlSceneTest, AWrongTapInTheRowSpendsAnAttemptAndAsksAgain) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    const std::vector<int> first = shown->getAnswer();
    stage().tap(keyOnScreen(shown, first[0]));
    // A number that belongs to the row, but in another place. This shows that the order is judged
    // and not just whether the number occurs.
    stage().tap(keyOnScreen(shown, first[2]));  // the third number where the second belongs
    // The mark is visible during the shake; the three dashes come back with the next question.
    EXPECT_EQ(shown->getProgressLabel()->getString(), "X");
    stepSeconds(1.0f);
    EXPECT_EQ(shown->getAttemptsLeft(), 2);
    EXPECT_EQ(shown->getProgressLabel()->getString(), "-  -  -") << "the row starts again";
    EXPECT_EQ(shown->getSumLabel()->getString(), KORVA_KidsControlPopUp::wordsFor(shown->getAnswer()));
    // Answers the new question, not the row stored in first, and so proves that the gate still
    // works after a mistake.
    moonfable::test::tapGateAnswer(stage(), shown);
    EXPECT_EQ(m_recorder->count("unlock"), 1) << "the new words open it";
}

TEST_F(KidsControlSceneTest, AWrongAnswerIsShownInRed) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    // Red on screen: strong red, little green or blue. The gate has none until an answer is wrong.
    const auto redPixels = [this] {
        engine::RefPtr<engine::Image> shot = stage().screenshot();
        const unsigned char* p = shot->getData();
        int red = 0;
        for (int i = 0; i < shot->getWidth() * shot->getHeight(); ++i, p += 4)
            red += (p[0] > 180 && p[1] < 90 && p[2] < 90) ? 1 : 0;
        return red;
    };
    KORVA_Button* close = shown->getCloseButton();
    close->setVisible(false);  // the close button is red by design
    // Draws a frame without the close button before the first count; otherwise its red could still
    // be in the picture.
    stage().step();
    const int before = redPixels();
    stage().tap(keyOnScreen(shown, wrongNumber(shown)));
    // Well inside the 0.58 s shake, so the picture is taken while the wrong answer is marked.
    stepSeconds(0.1f);
    const int during = redPixels();
    EXPECT_TRUE(stage().screenshot()->saveToFile("/tmp/kit_gate-wrong.png"));
    // Compared with the count before the tap, so red elsewhere on screen does not matter. With 10
    // red pixels before, there must be more than 210 now and fewer than 60 after the shake.
    EXPECT_GT(during, before + 200) << "the question, the mark and the key turn red";
    stepSeconds(1.0f);
    EXPECT_LT(redPixels(), before + 50) << "and back once the next question is asked";
}

TEST_F(KidsControlSceneTest, AfterTheLastAttemptTheGateStaysShutForAMinute) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    failThreeTimes(shown);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(m_recorder->count("unlock"), 0);
    EXPECT_EQ(m_recorder->count("close"), 1);
    // The full lock time is still left after the closing, and it is asked of the class, not of a
    // gate: the lock outlives the popup that caused it.
    EXPECT_EQ(KORVA_KidsControlPopUp::secondsLocked(), KORVA_KidsControlPopUp::kLockSeconds);

    // Moves the clock on by 20 s of the minute. The gate opened next must find the lock and show
    // the time left, 60 - 20 = 40 s, as "0:40".
    stage().clock().advanceSeconds(20.0);
    shown = openGate();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isLocked());
    stepSeconds(0.5f);
    EXPECT_EQ(shown->getSumLabel()->getString(), "0:40");
    EXPECT_TRUE(stage().screenshot()->saveToFile("/tmp/kit_gate-locked.png"));
    EXPECT_EQ(shown->getTitleLabel()->getString(), KORVA_LocalizedString("kidscontrol_locked", ""));
    // The right keys, tapped on a locked gate. Neither the action nor the attempts may change, and
    // the new gate still has its full three.
    moonfable::test::tapGateAnswer(stage(), shown);
    stepSeconds(1.0f);
    EXPECT_EQ(m_recorder->count("unlock"), 0) << "not even the right words open it while locked";
    EXPECT_EQ(shown->getAttemptsLeft(), 3) << "and taps spend nothing";

    // 20 s and 41 s make 61 s, just past the minute. The half second of steps afterwards lets the
    // gate that is already open notice this and show its question without being opened again.
    stage().clock().advanceSeconds(41.0);
    stepSeconds(0.5f);
    EXPECT_FALSE(shown->isLocked()) << "the open gate asks its question once the minute is over";
    EXPECT_EQ(shown->getSumLabel()->getString(), KORVA_KidsControlPopUp::wordsFor(shown->getAnswer()));
    moonfable::test::tapGateAnswer(stage(), shown);
    EXPECT_EQ(m_recorder->count("unlock"), 1);
}

TEST_F(KidsControlSceneTest, ALockFromAClockSetBackLastsNoLongerThanAMinute) {
    // A stored end of the lock that lies far ahead, as happens when the clock is set back after
    // the lock began. The time left is cut to kLockSeconds, so the gate cannot stay shut for
    // longer than one lock.
    settings_keys::writeSetting(settings_keys::kKidsControlLockedUntil, "9999999999");
    EXPECT_EQ(KORVA_KidsControlPopUp::secondsLocked(), KORVA_KidsControlPopUp::kLockSeconds);
    // Text that is no proper time means no lock. "12x" must not pass as 12, and a negative number
    // does not count either.
    for (const char* unreadable : {"", "soon", "12x", "-5"}) {
        settings_keys::writeSetting(settings_keys::kKidsControlLockedUntil, unreadable);
        EXPECT_EQ(KORVA_KidsControlPopUp::secondsLocked(), 0) << unreadable;
    }
}

TEST_F(KidsControlSceneTest, TitleKeysAndQuestionSitInsideThePanelsFrame) {
    KORVA_KidsControlPopUp* shown = openGate();
    ASSERT_NE(shown, nullptr);
    engine::Node* panel = shown->getPanel();
    const engine::Size size = panel->getContentSize();
    // The frame's inner edge runs at 5 % of the panel's height and width from its border.
    const engine::Rect inner(0.05f * size.width, 0.05f * size.height, 0.9f * size.width, 0.9f * size.height);
    std::vector<std::pair<std::string, engine::Node*>> parts = {{"title", shown->getTitleLabel()},
                                                                {"question", shown->getSumLabel()},
                                                                {"progress", shown->getProgressLabel()}};
    // The keys join the labels in one list, each with a name, so a failure says which part sticks
    // out.
    for (int number = 1; number <= 9; ++number)
        parts.emplace_back("key " + std::to_string(number), shown->getKey(number));
    for (const auto& [name, node] : parts) {
        const engine::Rect box = node->getBoundingBox();
        EXPECT_GE(box.getMinX(), inner.getMinX()) << name;
        EXPECT_LE(box.getMaxX(), inner.getMaxX()) << name;
        EXPECT_GE(box.getMinY(), inner.getMinY()) << name;
        EXPECT_LE(box.getMaxY(), inner.getMaxY()) << name;
    }
}

TEST_F(KidsControlSceneTest, KeysAreIgnoredWhileTheGateStillMoves) {
    stage().tap(Vec2(40, 40));
    // 0.2 s after the tap the gate is already on the layer but its panel is still on the way in.
    stepSeconds(0.2f);
    KORVA_KidsControlPopUp* shown = gate();
    ASSERT_NE(shown, nullptr);
    // A wrong key makes the result visible: if the tap counted, two attempts would be left at the
    // end instead of three.
    stage().tap(keyOnScreen(shown, wrongNumber(shown)));
    stepSeconds(1.2f);
    EXPECT_EQ(shown->getAttemptsLeft(), 3);
}

TEST_F(KidsControlSceneTest, CloseButtonAndBackKeyCloseWithoutAction) {
    for (const bool useBackKey : {false, true}) {
        SCOPED_TRACE(useBackKey);
        // Both rounds use the same recorder, so the closing from the first must be forgotten
        // before the second is counted.
        m_recorder->clear();
        KORVA_KidsControlPopUp* shown = openGate();
        ASSERT_NE(shown, nullptr);
        if (useBackKey) {
            stage().pressKey(engine::KeyCode::Back);
        } else {
            KORVA_Button* close = shown->getCloseButton();
            // The button's position is relative to its parent, which turns it into the screen
            // position a touch needs.
            stage().tap(close->getParent()->convertToWorldSpace(close->getPosition()));
        }
        stepSeconds(0.5f);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(m_recorder->count("unlock"), 0);
        EXPECT_EQ(m_recorder->count("close"), 1);
        // The back key must work for the layer again after either way of closing; a gate that kept
        // it would leave the page deaf to it.
        EXPECT_TRUE(m_layer->isKeyBackButtonEnabled()) << "the layer has its back key again";
    }
}

TEST_F(KidsControlSceneTest, SkipFlagActsAtOnceWithoutTheGate) {
    // The third argument sets the skip flag, so the action runs with the tap and no gate is
    // created.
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
    // A child of the scene, not of a layer. With nowhere to put the gate, the button runs its
    // action at once, after the pre-open selector has been heard.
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
        // A refused installation gives nullptr, which the fixture turns into a skipped test.
        return installSharedBridge(bridge) ? bridge : nullptr;
    }
    // Keeps an event as one string with slashes between category, action, label and value, so a
    // test can compare a whole list at once.
    void trackEvent(const char* category, const char* action, const char* label, int value) override {
        events.push_back(std::string(category) + "/" + action + "/" + label + "/" + std::to_string(value));
    }
    std::vector<std::string> events;
};

// Adds a listening bridge to the gate tests. The bridge is shared by the whole process and can be
// installed just once, so these checks depend on nothing having asked for it before.
class KidsControlReportTest : public KidsControlSceneTest {
protected:
    // The bridge goes in before the base set-up, where other code might ask for the shared one.
    // Skipping waits until the base set-up is complete, because TearDown follows a skipped test as
    // well.
    void SetUp() override {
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
    // Exactly one event: the missing layer is reported, and nothing else was tracked since the
    // bridge was installed.
    EXPECT_EQ(m_bridge->events, std::vector<std::string>{"Error/KidsControl/eventReleasedInternal/0"});

    // The same tap on a button that does have a layer, starting from an empty list, shows that the
    // report belongs to the missing layer and not to each gated button.
    m_bridge->events.clear();
    stage().tap(Vec2(40, 40));
    EXPECT_NE(gate(), nullptr);
    EXPECT_TRUE(m_bridge->events.empty()) << "a button on a page opens its gate and reports nothing";
}

TEST_F(KidsControlSceneTest, SlidingOffTheButtonOpensNoGate) {
    touchDown(Vec2(40, 40));
    // Lifting the finger far from the button cancels the tap, so the gate must not appear.
    touchMove(Vec2(300, 300));
    touchUp(Vec2(300, 300));
    EXPECT_EQ(gate(), nullptr);
}

}  // namespace
