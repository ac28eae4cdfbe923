/** @file EditBox_test.cpp Opening, typing through the stage's text entry points, limits, the delegate and
 * what the host is told. */
#include "engine/scene/EditBox.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/stage/Stage.h"
#include "tests/engine/scene/Widgets.h"

using engine::EditBox;
using engine::EditBoxEndAction;
using engine::KeyCode;
using engine::TouchPhase;
using namespace widgets_test;

namespace {
/// Writes down every delegate call as one line.
class Recorder final : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
        // Anything but Return is logged as "end unknown", so the log can't tell the other endings
        // apart.
        calls.push_back(action == EditBoxEndAction::Return ? "end return" : "end unknown");
    }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed " + text);
    }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    // Kept in call order, so tests compare whole sequences and catch a missing, extra or swapped
    // call.
    std::vector<std::string> calls;
};

class EditBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto* background = engine::Scale9Sprite::createWithTexture(
            moonfable::test::exactTexture(moonfable::test::solidImage(kBlue, 9, 9)));
        m_box = EditBox::create(engine::Size(200.0f, 40.0f), background);
        // The position is the field's centre, half of 200 by 40 to either side.
        m_box->setPosition(240.0f, 160.0f);  // covers 140..340 × 140..180
        m_box->setDelegate(&m_recorder);
        m_box->setPlaceholder("email");
        scene()->addChild(m_box);
        stage().step();
    }
    void tapAt(float x, float y) { stage().tap(engine::Vec2(x, y)); }
    // Goes to the stage and not to the field, so it arrives only while the field is the one taking
    // text input.
    void type(const std::string& text) { engine::Stage::sharedInstance().handleTextInput(text); }
    // Not owned here: the scene graph holds the field once it is added, so a test that removes it
    // must stop using this pointer.
    EditBox* m_box = nullptr;
    // The field is given its address. As a member it lives until after TearDown, so calls made
    // while the test is taken down still find it.
    Recorder m_recorder;
};
}  // namespace

TEST_F(EditBoxTest, TapOpensTypingChangesTextReturnCloses) {
    EXPECT_FALSE(m_box->isEditing());
    type("ignored");  // nothing is open yet
    tapAt(240.0f, 160.0f);
    EXPECT_TRUE(m_box->isEditing());
    EXPECT_TRUE(m_box->isCaretVisible());
    type("ab");
    type("c");
    stage().pressKey(KeyCode::Backspace);
    stage().key(KeyCode::Enter, true);
    EXPECT_FALSE(m_box->isEditing());
    EXPECT_EQ(m_box->getText(), "ab");
    // One change is logged for each call to type, not for each character: "ab" arrives as a single
    // change. Text typed before the tap leaves no entry, and the end of editing is reported before
    // the return.
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"begin", "changed ab", "changed abc", "changed ab",
                                                          "end return", "return"}));
    // The stage must have let go of the field too, or later typing would still be sent to it.
    EXPECT_FALSE(engine::Stage::sharedInstance().hasTextInputHandler());
}

TEST_F(EditBoxTest, TapOutsideEndsEditingWithoutReturn) {
    m_box->openKeyboard();
    // Well outside 140..340 × 140..180. The log then has an end but no "return", which belongs to
    // the Enter key.
    tapAt(20.0f, 20.0f);
    EXPECT_FALSE(m_box->isEditing());
    EXPECT_EQ(m_recorder.calls, (std::vector<std::string>{"begin", "end unknown"}));
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    m_box->setMaxLength(5);
    m_box->openKeyboard();
    // Three characters in four bytes, which leaves room for two more under the limit of five.
    type("ab\xc3\xa4");  // ä is two bytes
    type("cdefg");
    // "cdefg" is cut to "cd" and not refused as a whole. The literal is split because a hex escape
    // takes in all hex digits that follow, so c and d would otherwise become part of \xa4.
    EXPECT_EQ(m_box->getText(),
              "ab\xc3\xa4"
              "cd");
    type("x");
    EXPECT_EQ(m_recorder.calls.size(), 3u);  // begin and two changes; the full field ignores more
    // Text set by the program obeys the same limit as typed text: ten digits become the first
    // five.
    m_box->setText("0123456789");
    EXPECT_EQ(m_box->getText(), "01234");
}

TEST_F(EditBoxTest, DisabledFieldNeitherOpensNorKeepsEditing) {
    m_box->setEnabled(false);
    tapAt(240.0f, 160.0f);
    EXPECT_FALSE(m_box->isEditing());
    m_box->setEnabled(true);
    m_box->openKeyboard();
    // Disabling an open field has to close it as well, not just block the next tap.
    m_box->setEnabled(false);
    EXPECT_FALSE(m_box->isEditing());
}

TEST_F(EditBoxTest, KeyboardHintsAreKept) {
    m_box->setInputMode(engine::EditBoxInputMode::EmailAddress);
    m_box->setInputFlag(engine::EditBoxInputFlag::Sensitive);
    m_box->setReturnType(engine::EditBoxReturnType::Send);
    EXPECT_EQ(m_box->getInputMode(), engine::EditBoxInputMode::EmailAddress);
    EXPECT_EQ(m_box->getInputFlag(), engine::EditBoxInputFlag::Sensitive);
    EXPECT_EQ(m_box->getReturnType(), engine::EditBoxReturnType::Send);
    // Comes from SetUp; the three hint setters must leave it alone.
    EXPECT_EQ(m_box->getPlaceholder(), "email");
}

TEST_F(EditBoxTest, CaretBlinksWhileEditing) {
    m_box->openKeyboard();
    int shown = 0, hidden = 0;
    // Both counters have to pass 20 of 90 frames, so a caret that stays on or stays off fails,
    // while the exact blink rate is left open.
    for (int i = 0; i < 90; ++i) {
        stage().step();
        (m_box->isCaretVisible() ? shown : hidden)++;
    }
    EXPECT_GT(shown, 20);
    EXPECT_GT(hidden, 20);
    // Closing hides the caret at whatever point of the blink it happens.
    m_box->closeKeyboard();
    EXPECT_FALSE(m_box->isCaretVisible());
}

TEST_F(EditBoxTest, TextIsDrawnInsideTheFieldAndThePlaceholderGoesWhenTyping) {
    // Counts bright-red-channel pixels within the field, which grey and white text have and the
    // blue background does not. The frame is stepped first so that the latest text is on screen.
    // Rows are flipped because y counts up here while getPixel counts from the top.
    auto inkOnField = [&] {
        stage().step();
        int ink = 0;
        const auto shot = stage().screenshot();
        for (int y = 141; y < 180; ++y)
            for (int x = 141; x < 340; ++x) ink += shot->getPixel(x, shot->getHeight() - 1 - y).r > 100;
        return ink;
    };
    // Measured while the field is still empty, so this ink is the placeholder alone.
    const int placeholderInk = inkOnField();
    EXPECT_GT(placeholderInk, 20);  // grey "email" over the blue field
    // Far wider than 200 points, to fill the field and test the cut at its edge.
    m_box->setText("WWWWWWWWWWWWWWWWWWWWWWWW");
    m_box->setFontColor(engine::Color4B(255, 255, 255, 255));
    EXPECT_GT(inkOnField(), placeholderInk);
    // Five pixels to the right of the field's edge at 340, at half its height.
    EXPECT_EQ(stage().pixelAt(345, 160), kBlack);  // long text is cut at the field's edge
}

namespace {
/// Stands in for the host's side of text input, writing down what it is told; the desktop host's own
/// hooks come back afterwards.
class HostTextInputTest : public EditBoxTest {
protected:
    void SetUp() override {
        EditBoxTest::SetUp();
        // Replaces the host's hooks with ones that only record, so opening a field here starts no
        // SDL text input. Both capture this fixture.
        engine::Stage::sharedInstance().setTextInputHost(
            [this](const engine::TextInputField& field) { started.push_back(field); }, [this] { ++stopped; });
    }
    void TearDown() override {
        // The stage is shared and outlives the fixture, so hooks that capture it must be replaced
        // before it is destroyed. Doing so ahead of the base TearDown also keeps them out of
        // whatever ends there.
        engine::Stage::sharedInstance().setTextInputHost(
            [](const engine::TextInputField&) { SDL_StartTextInput(); }, [] { SDL_StopTextInput(); });
        EditBoxTest::TearDown();
    }
    // Unlike type, which adds to the text, this hands over the whole new content.
    void replace(const std::string& text) { engine::Stage::sharedInstance().handleTextReplaced(text); }
    std::vector<engine::TextInputField> started;
    int stopped = 0;
};
}  // namespace

TEST_F(HostTextInputTest, OpeningTellsTheHostWhereTheFieldIsAndWhatItWants) {
    // Everything is set before the tap, because the host gets the field's description at the
    // moment of opening.
    m_box->setText("ab");
    m_box->setMaxLength(40);
    m_box->setInputMode(engine::EditBoxInputMode::EmailAddress);
    m_box->setInputFlag(engine::EditBoxInputFlag::Sensitive);
    m_box->setReturnType(engine::EditBoxReturnType::Send);
    tapAt(240.0f, 160.0f);
    ASSERT_EQ(started.size(), 1u);
    const engine::TextInputField& field = started.front();
    // The area is a corner and a size, in stage coordinates: 240 - 100 = 140 and 160 - 20 = 140.
    EXPECT_EQ(field.area, engine::Rect(140.0f, 140.0f, 200.0f, 40.0f));
    EXPECT_EQ(field.text, "ab");
    EXPECT_EQ(field.maxLength, 40);
    EXPECT_EQ(field.mode, engine::EditBoxInputMode::EmailAddress);
    EXPECT_EQ(field.flag, engine::EditBoxInputFlag::Sensitive);
    EXPECT_EQ(field.returnType, engine::EditBoxReturnType::Send);
    // Opening must not send a stop first.
    EXPECT_EQ(stopped, 0);
    m_box->openKeyboard();  // already editing: the host hears nothing twice
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(HostTextInputTest, EveryWayOfEndingTellsTheHostOnce) {
    // The endings share one field that is opened again in each round, so each must leave it ready
    // for reopening. The name only labels a failure.
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"enter", [&] { stage().pressKey(KeyCode::Enter); }},
        {"tap outside", [&] { tapAt(20.0f, 20.0f); }},
        {"closed by the caller", [&] { m_box->closeKeyboard(); }},
        {"disabled",
         [&] {
             m_box->setEnabled(false);
             // Enabled again so that the next round can open the field.
             m_box->setEnabled(true);
         }},
        {"the host's keyboard went away", [] { engine::Stage::sharedInstance().handleTextInputDismissed(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        stopped = 0;
        m_box->openKeyboard();
        end();
        EXPECT_FALSE(m_box->isEditing());
        // Exactly one: none would leave the host's keyboard up, and two would mean the ending was
        // reported twice.
        EXPECT_EQ(stopped, 1);
        EXPECT_FALSE(engine::Stage::sharedInstance().hasTextInputHandler());
    }
    // The field going away while it is edited takes the host's keyboard with it.
    stopped = 0;
    m_box->openKeyboard();
    m_box->removeFromParent();
    // Removal may have destroyed the field, so the pointer is dropped at once.
    m_box = nullptr;
    EXPECT_EQ(stopped, 1);
}

TEST_F(HostTextInputTest, TheHostsWholeTextReplacesTheFieldsOnOneLineWithinItsLength) {
    m_box->setMaxLength(12);
    m_box->openKeyboard();
    type("ab");
    // Host text and expected field text, run in order on the same open field, so each row replaces
    // what the row before left. The paste has 15 characters and keeps its first 12, "kid@example."
    // with the dot.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc@", "abc@"},                     // typed on the host's keyboard
        {"ab", "ab"},                         // two characters deleted there
        {"kid@example.org", "kid@example."},  // a paste longer than the field takes
        {"mum\n@x.org", "mum@x.org"},         // a pasted line break is dropped
        {"\xc3\xa4@b", "\xc3\xa4@b"},         // an IME's composed character
        {"", ""},
    };
    for (const auto& [hostText, expected] : cases) {
        replace(hostText);
        EXPECT_EQ(m_box->getText(), expected) << hostText;
    }
    // The last row left the field empty. Clearing the log drops the changes from the rows, so a
    // new entry could come only from the repeated empty text.
    m_recorder.calls.clear();
    replace("");  // the same text again is no change
    EXPECT_TRUE(m_recorder.calls.empty());
    m_box->closeKeyboard();
    // The closed field no longer takes input, so "late" must not show up in it.
    replace("late");  // nothing is being edited
    EXPECT_EQ(m_box->getText(), "");
}
