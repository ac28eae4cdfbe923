/** @file KORVA_Button_test.cpp Buttons and check boxes under real touches: feedback sizes, sounds
 * from the silent backend's record, the pressed image on screen, switches, radio groups, labels. */
#include "KORVA/ui/KORVA_Button.h"

#include "KORVA/ui/KORVA_CheckBox.h"
#include "engine/render/Image.h"
#include "tests/KORVA/KORVA_KitTestSupport.h"

namespace {

using engine::Color4B;
using engine::Vec2;
using kit_test::Recorder;

// Puts buttons on a stepped stage and sends them real touches. The recorder receives the pressed
// and release selectors; the fixture holds it in a RefPtr because the buttons are given a plain
// pointer to it.
class ButtonSceneTest : public kit_test::KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        m_recorder = Recorder::create();
    }

    /// A file of `size`×`size` pixels of `color` in the test folder.
    std::string pictureFile(const std::string& name, const Color4B& color, int size = 100) {
        const std::string path = m_dir + "/" + name;
        // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
        // function that returns one.
        EXPECT_TRUE(moonfable::test::solidImage(color, size, size)->saveToFile(path));
        return path;
    }

    // The default picture is 100 by 100 points of red, so pixel checks and size limits can rely on
    // it. The scale is set before the button joins the scene, because the base scale for the
    // feedback is taken on entering. The returned pointer is owned by the scene and is valid while
    // the button stays there.
    KORVA_Button* addButton(const Vec2& at, float scale = 1.0f, const std::string& pressed = "",
                            const std::string& sound = "") {
        KORVA_Button* button =
            KORVA_Button::create(pictureFile("red.png", Color4B(255, 0, 0, 255)), pressed, sound);
        button->setScale(scale);
        button->setPosition(at);
        button->setSelectorPressed(m_recorder.get(), &Recorder::onPressed);
        button->setSelectorRelease(m_recorder.get(), &Recorder::onRelease);
        scene()->addChild(button);
        return button;
    }

    engine::RefPtr<Recorder> m_recorder;
};

TEST_F(ButtonSceneTest, LargeButtonsShrinkTo98Point5AndSmallOnesTo95Percent) {
    // 480 points wide: a quarter is 120; 100 points × 1.3 is above it, 100 × 1.1 below.
    struct Case {
        float scale;
        float factor;
    };
    // At scale 1.1 the button is 110 points wide, below 120, and shrinks to 1.1 × 0.95 = 1.045. At
    // 1.3 it is 130 points wide and shrinks to 1.3 × 0.985 = 1.2805. The factor multiplies the
    // base scale and does not replace it.
    for (const Case c : {Case{1.1f, 0.95f}, Case{1.3f, 0.985f}}) {
        SCOPED_TRACE(c.scale);
        KORVA_Button* button = addButton(Vec2(240, 160), c.scale);
        touchDown(Vec2(240, 160));
        stepSeconds(0.1f);
        EXPECT_FLOAT_EQ(button->getPercScale(), c.factor);
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scale * c.factor);
        EXPECT_FLOAT_EQ(button->getScaleY(), c.scale * c.factor);
        touchUp(Vec2(240, 160));
        stepSeconds(0.2f);
        EXPECT_FLOAT_EQ(button->getScaleX(), c.scale) << "released back to the base scale";
        // The next case puts its button on the same spot, so the old one must go or it could take
        // part in the touch.
        scene()->removeAllChildren();
    }
}

TEST_F(ButtonSceneTest, BaseScaleIsTakenAgainOnEveryEntrance) {
    KORVA_Button* button = addButton(Vec2(240, 160), 1.0f);
    // Leaving the scene gives up the scene's reference. This extra one keeps the button alive
    // until it is added again, and is returned right after that.
    button->retain();
    button->removeFromParent();
    button->setScale(0.5f);
    scene()->addChild(button);
    button->release();
    touchDown(Vec2(240, 160));
    stepSeconds(0.1f);
    // The scale changed while the button was off the scene, so the feedback now starts from 0.5
    // and gives 0.475. A base remembered from the first entrance would give 0.95.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f * 0.95f);
    touchUp(Vec2(240, 160));
}

TEST_F(ButtonSceneTest, TapPlaysPressThenReleaseSound) {
    addButton(Vec2(240, 160));
    stage().tap(Vec2(240, 160));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"tap2_fase1.mp3", "tap2_fase2.mp3"}));
    EXPECT_EQ(m_recorder->order(), (std::vector<std::string>{"pressed", "release"}));
}

// The first tap is split into touches so that the second one can begin while the button is still
// growing back. Selectors must fire for both taps, but sound and shrink belong to the feedback and
// are skipped while it runs.
TEST_F(ButtonSceneTest, SecondTapDuringFeedbackFiresSelectorsWithoutPressSoundOrShrink) {
    KORVA_Button* button = addButton(Vec2(240, 160));
    touchDown(Vec2(240, 160));
    stepSeconds(0.1f);
    touchUp(Vec2(240, 160));
    stage().step(2);  // 0.033 s into the 0.1 s release feedback
    // Clears the sounds of the first tap, so the empty list below speaks for the second press
    // alone.
    clearSounds();
    const float scaleBefore = button->getScaleX();
    touchDown(Vec2(240, 160));
    EXPECT_EQ(m_recorder->count("pressed"), 2);
    EXPECT_TRUE(effectsPlayed().empty()) << "no press sound while the feedback runs";
    stage().step(1);
    // The scale was between 0.95 and 1 when the second touch began. One more frame has to raise
    // it; a restarted shrink would lower it.
    EXPECT_GT(button->getScaleX(), scaleBefore) << "still growing back: no new shrink";
    touchUp(Vec2(240, 160));
    EXPECT_EQ(m_recorder->count("release"), 2);
}

TEST_F(ButtonSceneTest, CustomTapSoundOnPressOnlyAndNoSoundMeansSilence) {
    KORVA_Button* custom = addButton(Vec2(120, 160), 1.0f, "", "pop.mp3");
    KORVA_Button* mute = addButton(Vec2(360, 160));
    mute->setNoSound(true);
    stage().tap(Vec2(120, 160));
    // The list has a single entry, so a custom sound replaces the press sound and the release is
    // silent, unlike the default pair.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"pop.mp3"});
    clearSounds();
    stage().tap(Vec2(360, 160));
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(custom->getSoundTap(), "pop.mp3");
}

TEST_F(ButtonSceneTest, SlideOffStillPlaysReleaseSoundAndRestoresTheLook) {
    KORVA_Button* button = addButton(Vec2(240, 160));
    touchDown(Vec2(240, 160));
    stepSeconds(0.1f);
    // This point is far outside the 100-point button around (240, 160). Letting go there must not
    // count as a release for the selector, yet the visual and sound feedback has to end, or the
    // button would stay shrunk.
    touchMove(Vec2(450, 300));
    touchUp(Vec2(450, 300));
    stepSeconds(0.2f);
    EXPECT_EQ(m_recorder->count("release"), 0);
    EXPECT_EQ(effectsPlayed().back(), "tap2_fase2.mp3");
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

TEST_F(ButtonSceneTest, PressedImageIsWhatTheScreenShowsWhilePressed) {
    const std::string blue = pictureFile("blue.png", Color4B(0, 0, 255, 255));
    KORVA_Button* button = addButton(Vec2(240, 160), 1.0f, blue);
    // pixelAt reads what has been drawn, so a frame must be stepped after each change before its
    // colour can be checked.
    stage().step();
    EXPECT_EQ(stage().pixelAt(240, 160), Color4B(255, 0, 0, 255));
    touchDown(Vec2(240, 160));
    stage().step();
    EXPECT_EQ(stage().pixelAt(240, 160), Color4B(0, 0, 255, 255));
    // The button's own picture is hidden with opacity 0 while the blue one is visible, so the
    // button's opacity does not carry over to the pressed picture. Code that reads the opacity
    // during a press sees 0.
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f) << "a pressed image replaces the shrink";
    touchUp(Vec2(240, 160));
    stage().step();
    EXPECT_EQ(stage().pixelAt(240, 160), Color4B(255, 0, 0, 255));
}

TEST_F(ButtonSceneTest, TintEffectDarkensByAHundredAndBack) {
    KORVA_Button* button = addButton(Vec2(240, 160));
    // The effect is chosen before the touch. White is 255 per channel, and 255 − 100 = 155 is the
    // expected tint; the release brings back white.
    button->setEffect(effectTint);
    touchDown(Vec2(240, 160));
    stepSeconds(0.1f);
    EXPECT_EQ(button->getColor(), engine::Color3B(155, 155, 155));
    touchUp(Vec2(240, 160));
    stepSeconds(0.1f);
    EXPECT_EQ(button->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(ButtonSceneTest, SwitchTogglesOnEachPress) {
    KORVA_Button* button = addButton(Vec2(240, 160));
    button->setSwitchModality(true);
    stage().tap(Vec2(240, 160));
    stepSeconds(0.2f);
    EXPECT_TRUE(button->getSwitchState());
    // The look follows the switch state and not the finger: on keeps the shrunken size after the
    // release, and the second press brings back full size.
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.95f) << "an on switch stays pressed after the release";
    stage().tap(Vec2(240, 160));
    stepSeconds(0.2f);
    EXPECT_FALSE(button->getSwitchState());
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

// In a radio group the state is inverted: the chosen member is the one whose switch is off, shown
// at full size, while the others are on and stay shrunk at 0.95.
TEST_F(ButtonSceneTest, RadioGroupKeepsExactlyOneChosenMember) {
    KORVA_Button* a = addButton(Vec2(80, 160));
    KORVA_Button* b = addButton(Vec2(240, 160));
    KORVA_Button* c = addButton(Vec2(400, 160));
    const std::vector<KORVA_Button*> group{a, b, c};
    for (KORVA_Button* member : group) {
        member->setSwitchModality(true);
        // Every member gets the whole list, itself included, so whichever is tapped can update the
        // rest.
        member->setRadioButtons(group);
    }
    b->setSwitchState(true);
    c->setSwitchState(true);  // a is chosen: its state is off
    // Lets the feedback started by the state changes finish, since a tap during running feedback
    // is treated differently.
    stepSeconds(0.2f);

    stage().tap(Vec2(240, 160));
    stepSeconds(0.2f);
    // The tap moves the choice from a to b: a turns on and shrinks, b turns off and grows to full
    // size, and c keeps its state.
    EXPECT_TRUE(a->getSwitchState());
    EXPECT_FALSE(b->getSwitchState());
    EXPECT_TRUE(c->getSwitchState());
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(a->getScaleX(), 0.95f);

    // A plain switch would turn on here and leave the group with no chosen member. In a group,
    // tapping the chosen one keeps it chosen.
    stage().tap(Vec2(240, 160));  // the chosen one again: nothing changes
    stepSeconds(0.2f);
    EXPECT_TRUE(a->getSwitchState());
    EXPECT_FALSE(b->getSwitchState());
    EXPECT_TRUE(c->getSwitchState());
}

TEST_F(ButtonSceneTest, SettingALabelTwiceLeavesOnlyTheSecondInUpperCase) {
    KORVA_Button* button = addButton(Vec2(240, 160));
    // The colour is set before there is a label, so the button has to remember it for the label
    // made later. At the end of the test the same call recolours the existing label at once.
    button->setLabelColor(engine::Color3B(10, 20, 30));
    button->setText("first", csFontTitle, 24);
    button->setText("second", csFontTitle, 24);
    int labels = 0;
    // The comparison gives 0 or 1, so the sum counts the children with the label tag. A second
    // setText must remove the earlier label, or this would be 2.
    for (engine::Node* child : button->getChildren()) labels += child->getTag() == KORVA_Button::kLabelTag;
    EXPECT_EQ(labels, 1);
    KORVA_LabelTTF* label = button->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "SECOND");
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(label->getShadowColor(), Color4B(0, 0, 0, 100));
    EXPECT_EQ(label->getShadowOffset(), engine::Size(-2, -2));
    // Positions are in the button's own coordinates, where the middle of the 100-point picture is
    // (50, 50). The font's vertical offset is added to the height only.
    EXPECT_FLOAT_EQ(label->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 50.0f + label->getVerticalOffset());
    button->setLabelColor(engine::Color3B(200, 0, 0));
    EXPECT_EQ(label->getColor(), engine::Color3B(200, 0, 0));
}

TEST_F(ButtonSceneTest, MissingImageGivesNoButton) {
    // Creation gives a null pointer when the picture cannot be loaded, so callers must check
    // before using the result.
    EXPECT_EQ(KORVA_Button::create("no_such_button.png"), nullptr);
    EXPECT_EQ(KORVA_CheckBox::create("no_such_box.png", "btnok.png", true), nullptr);
}

TEST_F(ButtonSceneTest, CheckBoxTogglesMarkAndStateTogetherOnEachPress) {
    KORVA_CheckBox* box = KORVA_CheckBox::create(pictureFile("base.png", Color4B(255, 255, 255, 255)),
                                                 pictureFile("mark.png", Color4B(0, 200, 0, 255)), true);
    ASSERT_NE(box, nullptr);
    box->setPosition(Vec2(240, 160));
    scene()->addChild(box);
    stage().step();
    EXPECT_TRUE(box->getImageCheck()->isVisible());
    EXPECT_EQ(stage().pixelAt(240, 160), Color4B(0, 200, 0, 255));

    // The pressed selector sees the old state, the release selector the new one.
    class StateReader final : public engine::Ref {
    public:
        void onPressed(KORVA_CheckBox* sender) { seenOnPress.push_back(sender->getChecked()); }
        void onRelease(KORVA_CheckBox* sender) { seenOnRelease.push_back(sender->getChecked()); }
        std::vector<bool> seenOnPress, seenOnRelease;
    };
    engine::RefPtr<StateReader> reader(new StateReader());
    // The RefPtr holds its own reference, so the one that came with new is given back here.
    // Without this the reader would never be freed.
    reader->release();
    // These selectors pass the check box itself as sender, which lets the reader record the state
    // at the moment of each call. The state flips between the two calls.
    box->setSelectorPressed(reader.get(), &StateReader::onPressed);
    box->setSelectorRelease(reader.get(), &StateReader::onRelease);

    stage().tap(Vec2(240, 160));
    stage().step();
    EXPECT_FALSE(box->getChecked());
    EXPECT_FALSE(box->getImageCheck()->isVisible());
    EXPECT_EQ(stage().pixelAt(240, 160), Color4B(255, 255, 255, 255));
    stage().tap(Vec2(240, 160));
    EXPECT_TRUE(box->getChecked());
    // The box starts checked. The first tap reads true on press and false on release, the second
    // false and then true. Code that needs the new value must therefore use the release selector.
    EXPECT_EQ(reader->seenOnPress, (std::vector<bool>{true, false}));
    EXPECT_EQ(reader->seenOnRelease, (std::vector<bool>{false, true}));
    // Two taps give two press sounds and no release sound, unlike a plain button.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"tap2_fase1.mp3", "tap2_fase1.mp3"}));

    // The state is now false while the mark is still shown. A touch changes both together; this
    // call changes just the value that getChecked returns.
    box->setChecked(false);
    EXPECT_TRUE(box->getImageCheck()->isVisible()) << "setChecked changes the state only";
}

}  // namespace
