/** @file HostInput_test.cpp The hosts' one translation of pointer and keys: a mouse is finger 0, and
 * a shortcut means what its modifiers said when its key went down, whatever is let go first. */
#include "engine/event/HostInput.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/OneByOneTouchListener.h"
#include "engine/event/Touch.h"
#include "engine/stage/Stage.h"
#include "tests/harness/TestStage.h"

using engine::HostKey;
using engine::HostModifiers;
using engine::KeyCode;
using namespace moonfable::test;

namespace {

/// What the game heard: each key's code and whether it went down.
using Heard = std::vector<std::pair<KeyCode, bool>>;

// Puts a keyboard listener on the stage's dispatcher and notes what comes out of it. The tests
// feed host keys and pointer events into a HostInput on that same dispatcher, so they check what a
// game would receive, not what HostInput holds inside.
class HostInputTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        m_keys = engine::KeyboardListener::create();
        m_keys->onKeyPressed = [this](KeyCode code) { m_heard.emplace_back(code, true); };
        m_keys->onKeyReleased = [this](KeyCode code) { m_heard.emplace_back(code, false); };
        // Asserted, because with no listener registered the cases that expect silence would pass
        // without testing anything.
        ASSERT_TRUE(events().addListenerWithFixedPriority(m_keys.get(), -1));
    }
    // The callbacks write to m_heard through this fixture, while the dispatcher belongs to the
    // stage and outlives it, so the listener has to go first.
    void TearDown() override { events().removeListener(m_keys.get()); }
    static engine::EventDispatcher& events() { return engine::Stage::sharedInstance().getEventDispatcher(); }

    // Owned here as well as by the dispatcher, so the pointer is still good when TearDown removes
    // the listener.
    engine::RefPtr<engine::KeyboardListener> m_keys;
    Heard m_heard;
};

const HostModifiers kNone;
// The flags are positional: Control first, Shift second, Command last. The third stays false
// throughout these tests.
const HostModifiers kCtrl{true, false, false, false};
const HostModifiers kCtrlShift{true, true, false, false};
const HostModifiers kCmd{false, false, false, true};

}  // namespace

// Plays each row as a sequence of key steps and compares everything heard. In the first row Ctrl
// goes up before Z, yet the release of Z still arrives as Undo, because its meaning was fixed on
// the way down. Control and Shift produce no event of their own.
TEST_F(HostInputTest, AShortcutActsOnItsKeyDownWhateverIsReleasedFirst) {
    struct Step {
        bool down;
        HostKey key;
        HostModifiers modifiers;  // held as the key goes down
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Heard heard;
    };
    const std::vector<Case> cases = {
        {"Ctrl let go before Z",
         {{true, HostKey::Control, kCtrl},
          {true, HostKey::Z, kCtrl},
          {false, HostKey::Control, kNone},
          {false, HostKey::Z, kNone}},
         {{KeyCode::Undo, true}, {KeyCode::Undo, false}}},
        {"Z let go before Ctrl",
         {{true, HostKey::Control, kCtrl},
          {true, HostKey::Z, kCtrl},
          {false, HostKey::Z, kCtrl},
          {false, HostKey::Control, kNone}},
         {{KeyCode::Undo, true}, {KeyCode::Undo, false}}},
        {"Ctrl+Shift+Z, Shift let go first",
         {{true, HostKey::Z, kCtrlShift}, {false, HostKey::Shift, kCtrl}, {false, HostKey::Z, kCtrl}},
         {{KeyCode::Redo, true}, {KeyCode::Redo, false}}},
        {"Ctrl+Y",
         {{true, HostKey::Y, kCtrl}, {false, HostKey::Y, kNone}},
         {{KeyCode::Redo, true}, {KeyCode::Redo, false}}},
        {"Cmd+Z, as on a Mac keyboard in a browser",
         {{true, HostKey::Z, kCmd}, {false, HostKey::Z, kNone}},
         {{KeyCode::Undo, true}, {KeyCode::Undo, false}}},
        {"Z alone is no shortcut", {{true, HostKey::Z, kNone}, {false, HostKey::Z, kCtrl}}, {}},
        {"Ctrl pressed after Z changes nothing",
         {{true, HostKey::Z, kNone}, {true, HostKey::Control, kCtrl}, {false, HostKey::Z, kCtrl}},
         {}},
        {"Escape is the back key",
         {{true, HostKey::Escape, kNone}, {false, HostKey::Escape, kNone}},
         {{KeyCode::Back, true}, {KeyCode::Back, false}}},
        {"Enter, with Ctrl held",
         {{true, HostKey::Enter, kCtrl}, {false, HostKey::Enter, kNone}},
         {{KeyCode::Enter, true}, {KeyCode::Enter, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new translator for each row, so that a key remembered from one row can't colour the
        // next.
        engine::HostInput input(events());
        m_heard.clear();
        // A release passes on the key alone. The modifiers written in a release step just show
        // what is held at that moment and never reach the translator.
        for (const Step& step : c.steps) {
            if (step.down)
                input.keyPressed(step.key, step.modifiers);
            else
                input.keyReleased(step.key);
        }
        EXPECT_EQ(m_heard, c.heard);
    }
}

// Checks both the return values, which tell whether the pointer event was taken, and the touches
// that come out at the other end.
TEST_F(HostInputTest, ThePointerIsFingerZeroWhileItsButtonIsDown) {
    std::vector<std::pair<engine::TouchPhase, engine::Vec2>> touches;
    engine::RefPtr<engine::OneByOneTouchListener> finger(engine::OneByOneTouchListener::create());
    finger->onTouchBegan = [&](engine::Touch* t) {
        EXPECT_EQ(t->getId(), engine::HostInput::kPointerFinger);
        touches.emplace_back(engine::TouchPhase::Began, t->getLocation());
        // Claiming is what brings the later moved and ended to this listener.
        return true;
    };
    finger->onTouchMoved = [&](engine::Touch* t) {
        touches.emplace_back(engine::TouchPhase::Moved, t->getLocation());
    };
    finger->onTouchEnded = [&](engine::Touch* t) {
        touches.emplace_back(engine::TouchPhase::Ended, t->getLocation());
    };
    ASSERT_TRUE(events().addListenerWithFixedPriority(finger.get(), -1));

    engine::HostInput input(events());
    EXPECT_FALSE(input.pointerMoved(engine::Vec2(5, 5))) << "no button: no finger";
    EXPECT_FALSE(input.pointerReleased(engine::Vec2(5, 5)));
    EXPECT_TRUE(input.pointerPressed(engine::Vec2(10, 20)));
    // A second press before the release is refused. Its position (11, 21) is missing from the
    // expected list, so it neither restarts nor moves the finger.
    EXPECT_FALSE(input.pointerPressed(engine::Vec2(11, 21))) << "one finger at a time";
    EXPECT_TRUE(input.pointerMoved(engine::Vec2(15, 25)));
    EXPECT_TRUE(input.pointerReleased(engine::Vec2(20, 30)));
    EXPECT_FALSE(input.isPointerDown());
    // Six pointer calls leave three touches: the move and release before the press and the
    // repeated press add nothing.
    const std::vector<std::pair<engine::TouchPhase, engine::Vec2>> expected = {
        {engine::TouchPhase::Began, {10, 20}},
        {engine::TouchPhase::Moved, {15, 25}},
        {engine::TouchPhase::Ended, {20, 30}}};
    EXPECT_EQ(touches, expected);
    // The callbacks refer to the local list, so the listener must be gone before that list is.
    events().removeListener(finger.get());
}
